#pragma once

#include "CoreMinimal.h"
#include "Vector2D.h"
#include "YorlBuilding.h"

// One city: its tile map, buildings and what the road passes made of them. Cell (x, y) is element y * W + x of
// every per-cell array; a tile is 32 map units square.
struct FYorlCity
{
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
	// The junctions; a junction's index here is its id.
	TArray<FJunction> Junctions;
	// The index in Junctions of the junction covering each cell, or -1; W * H cells.
	TArray<int16> JunctionOf;
	// Spots where people hang out, map units; added when a level of the city is dressed.
	TArray<FVector2D> Hangouts;
};
