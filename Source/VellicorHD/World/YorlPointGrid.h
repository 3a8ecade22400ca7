#pragma once

#include "CoreMinimal.h"
#include "Vector2D.h"

// The indices of a set of points bucketed into square cells, so that the points inside a box are found without
// visiting every point. Built afresh whenever the points move; its storage is kept, so a rebuild allocates only
// when the points outgrow it.
class FYorlPointGrid
{
public:
	// Buckets Points into cells of CellSize map units (above zero); cells grow when the points spread so far that
	// there would be many more cells than points.
	void Build(const TArray<FVector2D>& Points, double CellSize);

	// Calls Visit(Index) for every point that lies in the box from Min to Max, and for some others near it, each
	// once; callers test the points they are given. A box with a coordinate that is not a number visits none.
	template <typename FunctionType>
	void ForEachInBox(FVector2D Min, FVector2D Max, FunctionType&& Visit) const
	{
		int32 FirstColumn = 0;
		int32 LastColumn = 0;
		int32 FirstRow = 0;
		int32 LastRow = 0;
		if (!CellSpan(Min.X, Max.X, OriginX, Columns, FirstColumn, LastColumn) ||
		    !CellSpan(Min.Y, Max.Y, OriginY, Rows, FirstRow, LastRow))
		{
			return;
		}
		for (int32 Row = FirstRow; Row <= LastRow; ++Row)
		{
			const int32 RowStart = Row * Columns;
			for (int32 Slot = CellStarts[RowStart + FirstColumn]; Slot < CellStarts[RowStart + LastColumn + 1]; ++Slot)
			{
				Visit(Members[Slot]);
			}
		}
	}

private:
	// The cell a coordinate falls in along one axis, clamped to the grid; a coordinate that is no number joins
	// the first cell, as no box holds it.
	int32 CellAlong(double Coordinate, double Origin, int32 Count) const
	{
		const double Offset = (Coordinate - Origin) * CellsPerUnit;
		if (!(Offset >= 0.0))
		{
			return 0;
		}
		return Offset >= Count ? Count - 1 : static_cast<int32>(Offset);
	}

	// The cells from Low to High along one axis; false when the span is empty or not a number.
	bool CellSpan(double Low, double High, double Origin, int32 Count, int32& OutFirst, int32& OutLast) const
	{
		OutFirst = CellAlong(Low, Origin, Count);
		OutLast = CellAlong(High, Origin, Count);
		return Low <= High;
	}

	double CellsPerUnit = 1.0;
	double OriginX = 0.0;
	double OriginY = 0.0;
	int32 Columns = 0;
	int32 Rows = 0;
	// Cell C holds Members[CellStarts[C]] up to Members[CellStarts[C + 1]]; cells run row by row.
	TArray<int32> CellStarts;
	TArray<int32> Members;
	TArray<int32> CellOfPoint;
};
