#pragma once

#include "CoreMinimal.h"
#include "IntRect.h"
#include "YorlTile.h"

struct FYorlBuilding;
struct FYorlCity;

// The road passes that turn a city's raw tile map into straight roads, sidewalks, building lots and
// signalled junctions, and the signal each junction shows. The passes are deterministic and run once per
// city, in the order Straighten, LayBlocks, FindJunctions, before the city is published.
namespace YorlRoads
{
// Signal states.
constexpr int32 Red = 0;
constexpr int32 Amber = 1;
constexpr int32 Green = 2;

// Rebuilds the roads as bands with median-straightened edges: road outside the bands becomes sidewalk,
// gaps inside a band are paved (never under a building, on water or on codes 15 and up). Leaves the city
// untouched unless W and H are positive and Tiles holds W times H cells. Diagonal stretches of road never enter
// a band; DiagonalMask is sized W times H and comes out clear.
void Straighten(FYorlCity& City);

// In the lot cities of FYorlCityRules: lays sidewalks along every road, cuts the blocks behind them into lots of width
// 4, 3 or 2 at the city's depth, and fills the depths of each block with grass or plaza. Other map ids
// (compared without regard to case) are left as they are. Needs Tiles and DiagonalMask of W times H cells.
void LayBlocks(FYorlCity& City);

// Finds the road crossings (components of at most 16 cells whose cells and side neighbours are all road
// or crossing), appends them to Junctions with their signal phase and sets JunctionOf (W times H entries,
// -1 where no junction). Needs Tiles and DiagonalMask of W times H cells.
void FindJunctions(FYorlCity& City);

// The cells a building covers, grown by Margin cells on every side and held inside the city: columns
// floor(X / 32) to ceil((X + W) / 32) - 1 and the rows likewise. Empty (Min above Max) when none is inside.
FIntRect BuildingCover(const FYorlCity& City, const FYorlBuilding& Building, int32 Margin);

// 1 on the cells of BuildingCover of every building of the city, 0 elsewhere; W times H cells.
TArray<uint8> BuildingMask(const FYorlCity& City, int32 Margin);

// The light junction JunctionIndex shows at platform time Time for traffic along x (bAlongX) or along y:
// Green, Amber or Red in a 20 s cycle (8 s, 2 s, 10 s), the cross direction shifted by 10 s. An index that
// names no junction answers Green.
int32 Signal(const FYorlCity& City, int32 JunctionIndex, bool bAlongX, double Time);
} // namespace YorlRoads
