/*
 * Chooses the mesh, size, facing and spot of the infill buildings from the city's data and integer
 * hashes, without touching the world. Plan picks a kit by map id, then takes one of two paths:
 * FillLots when the city has lots, otherwise FFreeCellFill, which scans the tile map. Both draw a
 * kit row by weight from a cell hash, ask the caller's BoundsOf for the mesh's box and leave scale
 * and offset to Place.
 */
#include "YorlInfillPlan.h"

#include "Crc.h"
#include "Quat.h"
#include "UnrealMathUtility.h"
#include "YorlCity.h"
#include "YorlRoads.h"

#include <algorithm>
#include <cmath>

namespace
{
// A cell is 200 cm wide in the world and 32 units wide in the coordinates of City.Buildings.
constexpr float CellCm = 200.f;
constexpr float TileSize = 32.f;
constexpr float RadiansToDegrees = 57.295776f;
// A lot building fills this share of its lot; a free-cell building of its footprint.
constexpr float LotFill = 0.97f;
constexpr float FreeCellFill = 0.9f;
// A street this many cells away or farther counts as none.
constexpr int32 NoStreet = 99;
// Must stay below NoStreet, or a street found that far out would read as none.
constexpr int32 StreetSearchCells = 3;
// A building with no street in reach is placed only when the cell hash has one of these bits.
constexpr uint32 LonelyBuildingBits = 0x30;

// One candidate building of a kit: its mesh, the least lot it needs (cells along and away from the road), and
// its share in the weighted pick.
struct FLot
{
	const char* Mesh;
	int32 MinWidth;
	int32 MinDepth;
	int32 Weight;
};

// Row order matters in the kits: the weighted pick walks the rows in turn, so moving a row changes
// which buildings a city gets. The weights here add up to 45, so townhouse__0 is the first choice
// for 5 of 45 remainders when all rows take part.
constexpr FLot HarbourKit[] = {
    {"skyscraper_glass__0", 5, 5, 3},
    {"skyscraper_glass__1", 5, 5, 3},
    {"skyscraper_brick__0", 5, 5, 3},
    {"skyscraper_brick__1", 5, 5, 2},
    {"skyscraper_deco__0", 5, 5, 2},
    {"skyscraper_spire__0", 5, 5, 1},
    {"apartment_block__0", 4, 4, 4},
    {"apartment_block__1", 4, 4, 4},
    {"townhouse__0", 2, 3, 5},
    {"townhouse__1", 2, 3, 5},
    {"townhouse__2", 2, 3, 5},
    {"hotel_grand__0", 5, 4, 1},
    {"inn__0", 3, 3, 2},
    {"bakery__0", 3, 3, 2},
    {"theater__0", 4, 4, 1},
    {"strap_boutique__0", 3, 3, 2},
};
constexpr FLot BurbsKit[] = {
    {"house__0", 3, 3, 4},           {"house__1", 3, 3, 4},         {"house__2", 3, 3, 4},
    {"house_basic__0", 3, 3, 3},     {"house_basic__1", 3, 3, 3},   {"victorian_house__0", 3, 3, 3},
    {"victorian_house__1", 3, 3, 3}, {"mansion_white__0", 4, 4, 1}, {"mansion_red__0", 4, 4, 1},
    {"townhouse__0", 2, 3, 2},
};
constexpr FLot FlatsKit[] = {
    {"house_derelict__0", 3, 3, 4}, {"house_derelict__1", 3, 3, 4},   {"trailer_home__0", 2, 3, 4},
    {"trailer_home__1", 2, 3, 4},   {"desert_warehouse__0", 4, 4, 2}, {"apartment_block__0", 4, 4, 2},
    {"house_basic__0", 3, 3, 2},
};
constexpr FLot VegasKit[] = {
    {"casino_palace__0", 6, 5, 2},    {"oldvegas_casino__0", 5, 4, 3}, {"oldvegas_casino__1", 5, 4, 3},
    {"hotel_grand__0", 5, 4, 3},      {"hotel_grand__1", 5, 4, 2},     {"vegas_motel__0", 4, 3, 3},
    {"skyscraper_glass__0", 5, 5, 2}, {"theater__0", 4, 4, 1},
};
constexpr FLot DesertRoadKit[] = {
    {"desert_warehouse__0", 4, 4, 3}, {"desert_warehouse__1", 4, 4, 3},
    {"vegas_motel__0", 4, 3, 3},      {"vegas_motel__1", 4, 3, 3},
    {"trailer_home__0", 2, 3, 4},     {"house_basic__1", 3, 3, 2},
    {"car_shop__0", 4, 3, 1},         {"inn__1", 3, 3, 2},
};
constexpr FLot CoastKit[] = {
    {"hotel_grand__0", 5, 4, 3},     {"hotel_grand__1", 5, 4, 2}, {"house__1", 3, 3, 4},
    {"victorian_house__1", 3, 3, 3}, {"inn__0", 3, 3, 3},         {"apartment_block__1", 4, 4, 3},
    {"mansion_white__0", 4, 4, 1},
};

// A view of one of the tables above: it owns nothing and is cheap to copy. The default, with no
// rows, stands for a city that gets no infill.
struct FKit
{
	const FLot* Rows = nullptr;
	int32 Num = 0;

	const FLot* begin() const { return Rows; }
	const FLot* end() const { return Rows + Num; }
	int32 TotalWeight() const
	{
		int32 Total = 0;
		for (const FLot& Row : *this)
		{
			Total += Row.Weight;
		}
		return Total;
	}
};

template <int32 N>
FKit KitOf(const FLot (&Rows)[N])
{
	return FKit{Rows, N};
}

// The kit of a city's group, or an empty kit for a city outside the groups.
FKit KitFor(const FString& MapId)
{
	// FString's == ignores case, so "Yorlwood" finds this kit too.
	if (MapId == "zaziroradoz" || MapId == "yorlwood")
	{
		return KitOf(HarbourKit);
	}
	if (MapId == "burbs")
	{
		return KitOf(BurbsKit);
	}
	if (MapId == "theflats")
	{
		return KitOf(FlatsKit);
	}
	if (MapId == "vegas" || MapId == "oldvegas")
	{
		return KitOf(VegasKit);
	}
	if (MapId == "route66" || MapId == "vegas_outskirts")
	{
		return KitOf(DesertRoadKit);
	}
	if (MapId == "florida" || MapId == "oceana")
	{
		return KitOf(CoastKit);
	}
	return FKit();
}

// The yaw that turns a mesh whose front faces +Y toward the step (DirX, DirY) of the map.
float FacingYaw(float Sy, int32 DirX, int32 DirY)
{
	// Subtracting the angle of the step (0, 1) makes that step yaw 0. With Sy 1, (1, 0) gives -90
	// and (-1, 0) gives 90.
	return (std::atan2(Sy * static_cast<float>(DirY), static_cast<float>(DirX)) - std::atan2(Sy, 0.f)) *
	       RadiansToDegrees;
}

// The placement of Mesh with box Bounds at Target, turned by Yaw and scaled so that it fits Width by Depth cm.
FYorlKitPlacement Place(const FLot& Row, int32 Paint, float Yaw, float Width, float Depth, float Fill,
                        const FBox& Bounds, FVector2D Target)
{
	const FVector Size = Bounds.GetSize();
	// The floor of 1 cm keeps the divisions below from dividing by zero on a flat box.
	const float SizeX = std::max(static_cast<float>(Size.X), 1.f);
	const float SizeY = std::max(static_cast<float>(Size.Y), 1.f);
	FYorlKitPlacement Placement;
	Placement.Mesh = Row.Mesh;
	Placement.Paint = Paint;
	Placement.Yaw = Yaw;
	// One scale serves all axes, so the tighter side decides. A box of 1000 by 800 cm on 600 by
	// 600 cm has ratios 0.6 and 0.75; with a fill of 0.97 the scale is 0.582.
	Placement.Scale = std::min(Width / SizeX, Depth / SizeY) * Fill;
	Placement.Target = Target;
	const FVector Centre = Bounds.GetCenter();
	// A mesh's origin need not be the centre of its box, so the centre is scaled and turned as the
	// mesh will be, then subtracted. The Z part lifts the box's bottom to the ground: a Min.Z of
	// -50 at scale 0.5 raises it by 25 cm.
	const FVector Turned =
	    FQuat(FRotator(0.0, Yaw, 0.0)).RotateVector(FVector(Centre.X, Centre.Y, 0.0) * Placement.Scale);
	Placement.Offset = FVector(-Turned.X, -Turned.Y, -Bounds.Min.Z * Placement.Scale);
	return Placement;
}

// The lot fill: one building per lot.
void FillLots(const FYorlCity& City, float Sy, const FKit& Kit, const YorlInfillPlan::FMeshBounds& BoundsOf,
              uint32 CityHashValue, TArray<FYorlKitPlacement>& Out)
{
	for (const FYorlCity::FLot& Lot : City.Lots)
	{
		const uint32 H = YorlInfillPlan::CellHash(Lot.X, Lot.Y, CityHashValue);
		TArray<TPair<const FLot*, int32>> Candidates;
		int32 Shares = 0;
		for (const FLot& Row : Kit)
		{
			// A row may ask for one cell more depth than the lot has, since Place shrinks it to
			// fit: a 3 by 3 row is a candidate on a lot 3 wide and 2 deep.
			if (Row.MinWidth <= Lot.Width && Row.MinDepth <= Lot.Depth + 1)
			{
				// A row that needs exactly the lot's width counts three times, which favours
				// buildings that fill the road front. On a lot 3 wide, a weight of 4 becomes 12
				// for a 3-wide row and stays 4 for a 2-wide one.
				const int32 Share = Row.Weight * (Row.MinWidth == Lot.Width ? 3 : 1);
				Candidates.Add({&Row, Share});
				Shares += Share;
			}
		}
		if (Candidates.IsEmpty())
		{
			continue;
		}
		// The remainder falls into one candidate's share. With shares 12 and 2, remainder 11 picks
		// the first and 12 the second. It is signed so that it can drop below zero.
		int64 Remaining = H % static_cast<uint32>(Shares < 2 ? 1 : Shares);
		const FLot* Pick = Candidates[0].Key;
		for (const TPair<const FLot*, int32>& Candidate : Candidates)
		{
			Remaining -= Candidate.Value;
			if (Remaining < 0)
			{
				Pick = Candidate.Key;
				break;
			}
		}
		const TOptional<FBox> Bounds = BoundsOf(Pick->Mesh);
		if (!Bounds.IsSet())
		{
			continue;
		}
		const float Depth = Lot.Depth * CellCm;
		const float Yaw = FacingYaw(Sy, Lot.DirX, Lot.DirY);
		// The paint runs from 1 to 7, so lot buildings do not use the untinted 0: a hash of 5120
		// gives 10 % 7 + 1 = 4. The target is left blank because its shift needs the scale worked
		// out here.
		FYorlKitPlacement Placement = Place(*Pick, static_cast<int32>((H >> 9) % 7 + 1), Yaw, Lot.Width * CellCm, Depth,
		                                    LotFill, Bounds.GetValue(), FVector2D());
		// The front stands on the lot's road edge and any spare depth lies behind it.
		const float Spare = (Depth - Placement.Scale * std::max(static_cast<float>(Bounds->GetSize().Y), 1.f)) / 2.f;
		// The building moves from the lot's centre toward the road by half the spare depth. On a
		// lot 800 cm deep, a building 600 cm deep moves 100 cm, which brings its front to the
		// edge. Sy is applied after the shift, so both parts are mirrored together.
		Placement.Target = FVector2D((Lot.SizeX / 2.f + Lot.X) * CellCm + Lot.DirX * Spare,
		                             ((Lot.SizeY / 2.f + Lot.Y) * CellCm + Lot.DirY * Spare) * Sy);
		Out.Add(Placement);
	}
}

// The free-cell fill of a kit city without lots: a greedy scan that sets kit footprints on free ground.
class FFreeCellFill
{
public:
	// City, kit and callback are held by reference and must outlive the object; Plan uses it as a
	// temporary within one statement.
	FFreeCellFill(const FYorlCity& InCity, float InSy, const FKit& InKit, const YorlInfillPlan::FMeshBounds& InBoundsOf,
	              uint32 InCityHash)
	    : City(InCity), Sy(InSy), Kit(InKit), BoundsOf(InBoundsOf), CityHashValue(InCityHash)
	{
		MarkFreeCells();
	}

	// Goes row by row from the top left inner cell. Each building clears its cells in Free, so
	// earlier cells take precedence and the scan order is part of the result.
	void Run(TArray<FYorlKitPlacement>& Out)
	{
		const int32 Total = Kit.TotalWeight();
		for (int32 Y = 1; Y <= City.H - 2; ++Y)
		{
			for (int32 X = 1; X <= City.W - 2; ++X)
			{
				if (Free[Y * City.W + X])
				{
					TryCell(X, Y, Total, Out);
				}
			}
		}
	}

private:
	const FYorlCity& City;
	float Sy;
	const FKit& Kit;
	const YorlInfillPlan::FMeshBounds& BoundsOf;
	uint32 CityHashValue;
	// One byte per tile, row by row: nonzero while a building may still cover the cell.
	TArray<uint8> Free;

	bool IsInside(int32 X, int32 Y) const { return X >= 0 && Y >= 0 && X < City.W && Y < City.H; }
	// Does no range check, so callers must pass a cell inside the map.
	uint8 CodeAt(int32 X, int32 Y) const { return City.Tiles[Y * City.W + X]; }
	bool IsStreet(int32 X, int32 Y) const
	{
		return IsInside(X, Y) && (CodeAt(X, Y) == YorlTile::Road || CodeAt(X, Y) == YorlTile::Sidewalk ||
		                          CodeAt(X, Y) == YorlTile::Crossing);
	}
	// Unlike IsStreet, this leaves sidewalks out, so a plaza cell next to a sidewalk can still
	// count as open.
	bool IsRoad(int32 X, int32 Y) const
	{
		return IsInside(X, Y) && (CodeAt(X, Y) == YorlTile::Road || CodeAt(X, Y) == YorlTile::Crossing);
	}

	// A pavement cell is open when the 5 by 5 block round it holds no road or crossing. The margin
	// of two cells at the map's edge keeps that block inside the map.
	bool IsOpenPlaza(int32 X, int32 Y) const
	{
		if (CodeAt(X, Y) != YorlTile::Pavement || X < 2 || Y < 2 || X > City.W - 3 || Y > City.H - 3)
		{
			return false;
		}
		for (int32 DY = -2; DY <= 2; ++DY)
		{
			for (int32 DX = -2; DX <= 2; ++DX)
			{
				if (IsRoad(X + DX, Y + DY))
				{
					return false;
				}
			}
		}
		return true;
	}

	void MarkFreeCells()
	{
		const bool bSandIsFree = City.Id == "theflats" || City.Id == "route66" || City.Id == "vegas_outskirts";
		const bool bPlazaIsFree =
		    (City.Id == "zaziroradoz" || City.Id == "yorlwood" || City.Id == "vegas" || City.Id == "oldvegas") &&
		    City.W > 4 && City.H > 4;
		Free.SetNumZeroed(City.W * City.H);
		for (int32 Y = 0; Y < City.H; ++Y)
		{
			for (int32 X = 0; X < City.W; ++X)
			{
				const uint8 Code = CodeAt(X, Y);
				Free[Y * City.W + X] = Code == YorlTile::Grass || (bSandIsFree && Code == YorlTile::Sand) ||
				                       (bPlazaIsFree && IsOpenPlaza(X, Y));
			}
		}
		for (const FYorlBuilding& Building : City.Buildings)
		{
			// Blocks the building's cells and a margin round them. With X 64 and W 96 the columns
			// run from 2 - 1 = 1 to 5 + 1 = 6. The loops clamp this to the map, since a building
			// near the edge gives cells outside it.
			const int32 MinX = FMath::FloorToInt(Building.X / TileSize) - 1;
			const int32 MinY = FMath::FloorToInt(Building.Y / TileSize) - 1;
			const int32 MaxX = FMath::FloorToInt((Building.X + Building.W) / TileSize) + 1;
			const int32 MaxY = FMath::FloorToInt((Building.Y + Building.H) / TileSize) + 1;
			for (int32 Y = std::max(MinY, 0); Y <= std::min(MaxY, City.H - 1); ++Y)
			{
				for (int32 X = std::max(MinX, 0); X <= std::min(MaxX, City.W - 1); ++X)
				{
					Free[Y * City.W + X] = 0;
				}
			}
		}
	}

	bool Fits(const FLot& Row, int32 X, int32 Y) const
	{
		// Using >= keeps the last column and row clear: on a map 20 wide, a 3-wide row may start
		// at 16 but not at 17.
		if (X + Row.MinWidth >= City.W || Y + Row.MinDepth >= City.H)
		{
			return false;
		}
		for (int32 FY = Y; FY < Y + Row.MinDepth; ++FY)
		{
			for (int32 FX = X; FX < X + Row.MinWidth; ++FX)
			{
				if (!Free[FY * City.W + FX])
				{
					return false;
				}
			}
		}
		return true;
	}

	// The hash picks a first choice by weight; if it does not fit, the rows after it are tried in
	// turn, wrapping round. In a kit of 7 with first choice 5 the order is 5, 6, 0, 1 and so on.
	// Total must not be 0, which holds because Plan rejects empty kits and the rows have positive
	// weights.
	const FLot* FittingRow(int32 X, int32 Y, uint32 H, int32 Total) const
	{
		int64 Remaining = H % static_cast<uint32>(Total);
		int32 First = 0;
		for (int32 Index = 0; Index < Kit.Num; ++Index)
		{
			Remaining -= Kit.Rows[Index].Weight;
			if (Remaining < 0)
			{
				First = Index;
				break;
			}
		}
		for (int32 Tried = 0; Tried < Kit.Num; ++Tried)
		{
			const FLot& Row = Kit.Rows[(First + Tried) % Kit.Num];
			if (Fits(Row, X, Y))
			{
				return &Row;
			}
		}
		return nullptr;
	}

	// The nearest street within three cells below, above, right of or left of the footprint (ties to the side
	// looked at first), as the step toward it; NoStreet in OutDistance when there is none.
	FIntPoint FacingOf(const FLot& Row, int32 X, int32 Y, int32& OutDistance) const
	{
		const int32 MiddleX = X + Row.MinWidth / 2;
		const int32 MiddleY = Y + Row.MinDepth / 2;
		const int32 Bottom = Y + Row.MinDepth - 1;
		const int32 Right = X + Row.MinWidth - 1;
		struct FSide
		{
			FIntPoint Step;
			FIntPoint From;
		};
		// Each search runs straight out from the middle cell of one side, so a street that only
		// passes a corner of the footprint is not found.
		const FSide Sides[] = {{FIntPoint(0, 1), FIntPoint(MiddleX, Bottom)},
		                       {FIntPoint(0, -1), FIntPoint(MiddleX, Y)},
		                       {FIntPoint(1, 0), FIntPoint(Right, MiddleY)},
		                       {FIntPoint(-1, 0), FIntPoint(X, MiddleY)}};
		FIntPoint Facing(0, 1);
		OutDistance = NoStreet;
		for (const FSide& Side : Sides)
		{
			for (int32 Distance = 1; Distance <= StreetSearchCells; ++Distance)
			{
				const FIntPoint Cell = Side.From + Side.Step * Distance;
				if (IsStreet(Cell.X, Cell.Y))
				{
					if (Distance < OutDistance)
					{
						OutDistance = Distance;
						Facing = Side.Step;
					}
					// The first street on a side is its nearest, so looking farther out is
					// pointless.
					break;
				}
			}
		}
		return Facing;
	}

	void TryCell(int32 X, int32 Y, int32 Total, TArray<FYorlKitPlacement>& Out)
	{
		const uint32 H = YorlInfillPlan::CellHash(X, Y, CityHashValue);
		const FLot* Row = FittingRow(X, Y, H, Total);
		if (!Row)
		{
			return;
		}
		int32 Distance = NoStreet;
		const FIntPoint Facing = FacingOf(*Row, X, Y, Distance);
		// With no street in reach, about one hash in four is turned away: one ending in 0x0F has
		// neither bit set and places nothing, one ending in 0x10 passes.
		if (Distance == NoStreet && (H & LonelyBuildingBits) == 0)
		{
			return;
		}
		const TOptional<FBox> Bounds = BoundsOf(Row->Mesh);
		if (!Bounds.IsSet())
		{
			// Leaving before the cells are claimed keeps them free for a building that starts at a
			// later cell.
			return;
		}
		for (int32 FY = Y; FY < Y + Row->MinDepth; ++FY)
		{
			for (int32 FX = X; FX < X + Row->MinWidth; ++FX)
			{
				Free[FY * City.W + FX] = 0;
			}
		}
		// The footprint keeps MinWidth along the map's X whichever way the building faces. A
		// building that faces along X is turned a quarter, so its sides swap: a 2 by 3 row then
		// has 600 cm across and 400 cm deep.
		const bool bFacesAlongY = Facing.X == 0;
		const float Across = (bFacesAlongY ? Row->MinWidth : Row->MinDepth) * CellCm;
		const float Deep = (bFacesAlongY ? Row->MinDepth : Row->MinWidth) * CellCm;
		const FVector2D Centre((Row->MinWidth / 2.f + X) * CellCm, (Row->MinDepth / 2.f + Y) * CellCm * Sy);
		Out.Add(
		    Place(*Row, 0, FacingYaw(Sy, Facing.X, Facing.Y), Across, Deep, FreeCellFill, Bounds.GetValue(), Centre));
	}
};
} // namespace

// The string hash ignores case, as the comparisons in KitFor do, so the spelling of an id does not
// change its buildings. The multiplier is odd, so different string hashes stay different after the
// wrap.
uint32 YorlInfillPlan::CityHash(const FString& MapId)
{
	return FCrc::Strihash_DEPRECATED(*MapId) * 0x85EBCA77u;
}

// Unsigned arithmetic wraps by definition, so the result is the same on each platform. The shifts
// fold high bits into the low ones, which the callers' remainders and bit tests depend on.
uint32 YorlInfillPlan::CellHash(int32 X, int32 Y, uint32 CityHashValue)
{
	uint32 H = (static_cast<uint32>(X) * 0x9E3779B1u) ^ (static_cast<uint32>(Y) * 40503u) ^ CityHashValue;
	H ^= H >> 15;
	H *= 739982445u;
	H ^= H >> 12;
	return H;
}

TArray<FYorlKitPlacement> YorlInfillPlan::Plan(const FYorlCity& City, float Sy, const FMeshBounds& BoundsOf)
{
	TArray<FYorlKitPlacement> Placements;
	const FKit Kit = KitFor(City.Id);
	// The tile count must match the size because the free-cell fill indexes Tiles by Y * W + X
	// without further checks. A city that fails here, or has no kit, gets an empty plan.
	if (Kit.Num == 0 || City.W <= 0 || City.H <= 0 || City.Tiles.Num() != City.W * City.H)
	{
		return Placements;
	}
	const uint32 Hash = CityHash(City.Id);
	// Having lots settles the path: if none of them can take a building, the free cells are still
	// not used.
	if (!City.Lots.IsEmpty())
	{
		FillLots(City, Sy, Kit, BoundsOf, Hash, Placements);
	}
	else
	{
		FFreeCellFill(City, Sy, Kit, BoundsOf, Hash).Run(Placements);
	}
	return Placements;
}
