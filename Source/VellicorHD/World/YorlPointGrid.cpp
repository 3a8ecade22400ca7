#include "YorlPointGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The grid never has many more cells than points, so clearing it costs no more than filling it.
constexpr double CellsPerPoint = 4.0;
constexpr double FewestCells = 64.0;
} // namespace

void FYorlPointGrid::Build(const TArray<FVector2D>& Points, double CellSize)
{
	double MinX = std::numeric_limits<double>::infinity();
	double MinY = MinX;
	double MaxX = -MinX;
	double MaxY = -MinX;
	for (const FVector2D& Point : Points)
	{
		MinX = std::min(MinX, Point.X);
		MinY = std::min(MinY, Point.Y);
		MaxX = std::max(MaxX, Point.X);
		MaxY = std::max(MaxY, Point.Y);
	}
	const double SpanX = MaxX - MinX;
	const double SpanY = MaxY - MinY;
	Columns = Rows = 1;
	OriginX = OriginY = 0.0;
	CellsPerUnit = 1.0 / CellSize;
	// No points, or points so far out that the span is no number: one cell holds them all.
	if (std::isfinite(SpanX) && std::isfinite(SpanY))
	{
		OriginX = MinX;
		OriginY = MinY;
		const double MostCells = std::max(FewestCells, CellsPerPoint * Points.Num());
		while ((SpanX * CellsPerUnit + 1.0) * (SpanY * CellsPerUnit + 1.0) > MostCells)
		{
			CellsPerUnit *= 0.5;
		}
		Columns = static_cast<int32>(SpanX * CellsPerUnit) + 1;
		Rows = static_cast<int32>(SpanY * CellsPerUnit) + 1;
	}

	// A counting sort of the point indices by cell, row by row.
	CellStarts.Init(0, Columns * Rows + 1);
	CellOfPoint.SetNum(Points.Num());
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		const int32 Of =
		    CellAlong(Points[Index].X, OriginX, Columns) + Columns * CellAlong(Points[Index].Y, OriginY, Rows);
		CellOfPoint[Index] = Of;
		++CellStarts[Of + 1];
	}
	for (int32 Of = 0; Of < Columns * Rows; ++Of)
	{
		CellStarts[Of + 1] += CellStarts[Of];
	}
	Members.SetNum(Points.Num());
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		// CellStarts[C] serves as the fill cursor of cell C and ends at the start of the next cell.
		Members[CellStarts[CellOfPoint[Index]]++] = Index;
	}
	// Every cursor moved one cell on: shift them back.
	for (int32 Of = Columns * Rows; Of > 0; --Of)
	{
		CellStarts[Of] = CellStarts[Of - 1];
	}
	CellStarts[0] = 0;
}
