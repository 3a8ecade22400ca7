#pragma once

#include "CoreMinimal.h"
#include "Vector2D.h"
#include "YorlBuilding.h"

// One city: its tile map, buildings and what the road passes made of them. Cell (x, y) is element y * W + x of
// every per-cell array; a tile is 32 map units square. The queries below answer for any point or cell: a cell
// outside the grid is no road and no walkway and lies in no junction.
struct FYorlCity
{
	static constexpr double TileSize = 32.0;

	// A building lot laid along a road, in cells.
	struct FLot
	{
		// The corner with the smallest x and y.
		int32 X = 0;
		int32 Y = 0;
		// Extent along x and y: Depth and Width for a road to the left or right, Width and Depth for one above
		// or below.
		int32 SizeX = 0;
		int32 SizeY = 0;
		// Unit step from the lot toward its road.
		int32 DirX = 0;
		int32 DirY = 0;
		// Cells along the road: 4, 3 or 2.
		int32 Width = 0;
		// Cells away from the road: the city's lot depth.
		int32 Depth = 0;
	};

	// A signalled road crossing.
	struct FJunction
	{
		// The smallest box of cells holding the junction, bounds included.
		int32 MinX = 0;
		int32 MinY = 0;
		int32 MaxX = 0;
		int32 MaxY = 0;
		// Offset of the junction's signal cycle, a whole number of seconds from 0 to 19.
		float Phase = 0.f;
	};

	// The map id.
	FString Id;
	FString Name;
	// Spawn point, map units.
	FVector2D Spawn;
	// Grid width and height in tiles.
	int32 W = 0;
	int32 H = 0;
	// One tile code per cell (see YorlTile), exactly W * H of them.
	TArray<uint8> Tiles;
	TArray<FYorlBuilding> Buildings;
	// 1 on cells of diagonal stretches of road, 0 elsewhere; W * H cells.
	TArray<uint8> DiagonalMask;
	// The lots, in the order laid.
	TArray<FLot> Lots;
	// 1 on the cells the lots cover, where the lot buildings stand; W * H cells in lot cities, else empty. Lot
	// cells carry the plaza code, so people and hangouts tell them apart by this mask.
	TArray<uint8> LotMask;
	// 1 on the cells a building covers (the exact cover); W * H cells once the road passes ran.
	TArray<uint8> BuildingMask;
	// The junctions; a junction's index here is its id.
	TArray<FJunction> Junctions;
	// The index in Junctions of the junction covering each cell, or -1; W * H cells.
	TArray<int16> JunctionOf;
	// Spots where people hang out, map units; added through AddHangout when a level of the city is dressed.
	TArray<FVector2D> Hangouts;

	// W and H are positive and Tiles holds W * H cells.
	bool HasGrid() const;
	bool InGrid(int32 I, int32 J) const;
	// The code of cell (I, J), which must be in the grid.
	uint8 CodeAt(int32 I, int32 J) const { return Tiles[I + W * J]; }
	// Cell (I, J) is in the grid and road for cars.
	bool IsDriveRoadAt(int32 I, int32 J) const;
	// How many road cells run from (I, J) along (DI, DJ) with road on both sides across them: a straight stretch
	// a car can drive; 0 when (I, J) itself is not such a cell.
	int32 StraightRoadRun(int32 I, int32 J, int32 DI, int32 DJ) const;
	// Cell (I, J) is in the grid and a walkway where people may walk: not on a lot.
	bool IsWalkwayAt(int32 I, int32 J) const;
	// Cell (I, J) is in the grid and covered by a lot, or by a building.
	bool IsOnLot(int32 I, int32 J) const;
	bool IsUnderBuilding(int32 I, int32 J) const;
	// Appends a hangout spot unless it lies on a lot, where a lot building will stand; true when appended.
	bool AddHangout(FVector2D Spot);
	// The cell of a point, truncated toward zero (so -32 < X < 0 falls in column 0), in the grid or not; false only
	// for points too far out to lie on any grid.
	static bool CellAt(FVector2D Point, int32& OutI, int32& OutJ);
	// The cell of a point, as CellAt; false when it lies outside the grid.
	bool CellOf(FVector2D Point, int32& OutI, int32& OutJ) const;
	static FVector2D CellCentre(int32 I, int32 J) { return FVector2D((I + 0.5) * TileSize, (J + 0.5) * TileSize); }
	// The index in Junctions of the junction covering the cell of a point, or -1.
	int32 JunctionAt(FVector2D Point) const;
};
