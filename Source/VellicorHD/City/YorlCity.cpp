/*
 * Answers questions about single cells and points of a city from its per-cell arrays. Points
 * become cells in CellAt and are bounds-tested by InGrid before an array is read, so the other
 * queries build on these two.
 */
#include "YorlCity.h"

#include "YorlTile.h"

#include <cmath>

bool FYorlCity::HasGrid() const
{
	// The product is taken in 64 bits, since 65536 by 65536 would wrap to 0 in 32 bits and match
	// an empty Tiles.
	return W >= 1 && H >= 1 && static_cast<int64>(W) * H == Tiles.Num();
}

bool FYorlCity::InGrid(int32 I, int32 J) const
{
	return I >= 0 && I < W && J >= 0 && J < H;
}

bool FYorlCity::IsDriveRoadAt(int32 I, int32 J) const
{
	return InGrid(I, J) && YorlTile::IsDriveRoad(CodeAt(I, J));
}

int32 FYorlCity::StraightRoadRun(int32 I, int32 J, int32 DI, int32 DJ) const
{
	int32 Run = 0;
	// Swapping DI and DJ gives the step across: going (1, 0), the cells at J - 1 and J + 1 must be
	// road too. The step must not be (0, 0), because the loop ends only by leaving such cells.
	while (IsDriveRoadAt(I, J) && IsDriveRoadAt(I - DJ, J - DI) && IsDriveRoadAt(I + DJ, J + DI))
	{
		++Run;
		I += DI;
		J += DJ;
	}
	return Run;
}

bool FYorlCity::IsWalkwayAt(int32 I, int32 J) const
{
	return InGrid(I, J) && YorlTile::IsWalkway(CodeAt(I, J)) && !IsOnLot(I, J);
}

bool FYorlCity::IsOnLot(int32 I, int32 J) const
{
	return InGrid(I, J) && LotMask.IsValidIndex(I + W * J) && LotMask[I + W * J] != 0;
}

bool FYorlCity::IsUnderBuilding(int32 I, int32 J) const
{
	return InGrid(I, J) && BuildingMask.IsValidIndex(I + W * J) && BuildingMask[I + W * J] != 0;
}

bool FYorlCity::AddHangout(FVector2D Spot)
{
	int32 I = 0;
	int32 J = 0;
	// A spot outside the grid has no cell and is therefore appended; duplicates are not looked
	// for.
	if (CellOf(Spot, I, J) && IsOnLot(I, J))
	{
		return false;
	}
	Hangouts.Add(Spot);
	return true;
}

bool FYorlCity::CellAt(FVector2D Point, int32& OutI, int32& OutJ)
{
	const double Column = Point.X / TileSize;
	const double Row = Point.Y / TileSize;
	// Points so far out cannot lie on any grid; keep them clear of the integer conversion's range.
	if (!(std::abs(Column) < 1e9 && std::abs(Row) < 1e9))
	{
		// The negated test also catches NaN, and the outputs are left untouched.
		return false;
	}
	OutI = static_cast<int32>(Column);
	OutJ = static_cast<int32>(Row);
	return true;
}

bool FYorlCity::CellOf(FVector2D Point, int32& OutI, int32& OutJ) const
{
	return CellAt(Point, OutI, OutJ) && InGrid(OutI, OutJ);
}

int32 FYorlCity::JunctionAt(FVector2D Point) const
{
	// The column and row are checked apart, so a point past the east edge never reads the next row.
	int32 I = 0;
	int32 J = 0;
	if (!CellOf(Point, I, J) || !JunctionOf.IsValidIndex(I + W * J))
	{
		return -1;
	}
	const int32 Junction = JunctionOf[I + W * J];
	return Junctions.IsValidIndex(Junction) ? Junction : -1;
}
