#pragma once

#include "CoreMinimal.h"

// The codes of a city's tile map, one byte per cell (so plain byte constants, which mix with the bytes of
// FYorlCity::Tiles without casts), and what each part of the game makes of them. The road
// passes read the road classes; cars, walkers and beasts read the codes through the predicates below, never
// through numbers of their own. The content generator (Tools/contentgen/tiles.py) uses the same names.
namespace YorlTile
{
inline constexpr uint8 Grass = 0;
inline constexpr uint8 Road = 1;
inline constexpr uint8 Sidewalk = 2;
inline constexpr uint8 Crossing = 3; // road with a crossing marking
inline constexpr uint8 Pavement = 4; // lot or plaza pavement
inline constexpr uint8 Water = 5;
inline constexpr uint8 Sand = 6;
inline constexpr uint8 Paved = 7;
inline constexpr uint8 FirstFurtherRoad = 8; // 8 to 12 are further road kinds
inline constexpr uint8 LastFurtherRoad = 12;
inline constexpr uint8 Meadow = 13;           // grass of the second kind
inline constexpr uint8 Apron = 14;            // paved ground of the second kind
inline constexpr uint8 FirstOtherGround = 15; // 15 to 254 are other ground
inline constexpr uint8 Outside = 255;         // outside the city

// The road class of the road passes: 1, 3 and 8 to 12.
bool IsRoad(uint8 Code);
// Ground that straightening may pave where a road band runs: 0, 2, 4, 6, 7, 13 and 14.
bool MayBecomeRoad(uint8 Code);
// Cells that never take a sidewalk, lot or block fill: roads, water and outside.
bool IsBlocked(uint8 Code);
// Codes of which junctions are built: 1 and 3.
bool IsJunctionCode(uint8 Code);
// Road for cars (traffic and cruisers spawn and drive there): 1 and 3, the codes with (Code & 0xFD) == 1.
bool IsDriveRoad(uint8 Code);
// Where walkers spawn and walk: sidewalk and lot or plaza pavement, 2 and 4.
bool IsWalkway(uint8 Code);
// Where a fleeing civilian may step: 0, 2, 3, 4 and 6.
bool IsFleeGround(uint8 Code);
// Where beasts may spawn: everything but road (1), water and outside.
bool IsBeastGround(uint8 Code);
} // namespace YorlTile
