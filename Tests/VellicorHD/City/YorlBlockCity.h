#pragma once

#include "City/YorlCity.h"
#include "City/YorlRoads.h"

// A 160 x 160 city of blocks 14 tiles apart: two-lane roads with signalled junctions, sidewalks along them, and
// plazas or lawns inside. Shared by the local world's soak test and its benchmark.
inline FYorlCity MakeBlockCity()
{
	FYorlCity City;
	City.Id = "zaziroradoz";
	City.W = City.H = 160;
	for (int32 Y = 0; Y < City.H; ++Y)
	{
		for (int32 X = 0; X < City.W; ++X)
		{
			const int32 BX = X % 14;
			const int32 BY = Y % 14;
			const bool bRoad = BX < 2 || BY < 2;
			const bool bSidewalk = BX == 2 || BX == 13 || BY == 2 || BY == 13;
			const bool bPlaza = (X / 14 + Y / 14) % 3 == 0;
			City.Tiles.Add(bRoad ? YorlTile::Road
			                     : (bSidewalk ? YorlTile::Sidewalk : (bPlaza ? YorlTile::Pavement : YorlTile::Grass)));
		}
	}
	City.DiagonalMask.Init(0, City.W * City.H);
	YorlRoads::FindJunctions(City);
	return City;
}
