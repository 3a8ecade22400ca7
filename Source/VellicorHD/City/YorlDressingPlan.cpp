/*
 * Decides which props and trees furnish a city, as plain lists of placements in map units;
 * AYorlDressing turns these into meshes and finds their ground. Cells walks the inner cells and
 * picks a rule by tile code, while Woods scatters trees on a coarse grid outside the city. Variety
 * comes from hashes of coordinates and a seed made from the map id, not from a running random
 * state, so the same city yields the same layout whatever the visiting order. StyleOf supplies the
 * flags that swap species and switch rules off.
 */
#include "YorlDressingPlan.h"

#include "Crc.h"
#include "UnrealMathUtility.h"
#include "YorlCity.h"
#include "YorlRoads.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Must agree with FYorlCity::TileSize, because AddHangout turns positions made here back into
// cells.
constexpr float TileSize = 32.f;
// The hash constants of the dressing's cell, block, line and woods hashes.
constexpr uint32 PrimeX = 73856093u;
constexpr uint32 PrimeY = 19349663u;
constexpr uint32 PrimeSeed = 83492791u;
constexpr uint32 BlockSalt = 918420701u;
constexpr uint32 WoodsSalt = 2133977611u;
// Woods: grid spacing and reach beyond the city, in tiles; the noise's scale in tiles.
constexpr int32 WoodsStep = 3;
constexpr int32 WoodsFirst = -70;
constexpr int32 WoodsReach = 67;
constexpr double WoodsNoiseScale = 23.0;

// The four neighbour steps in the order every neighbour test uses: east, west, south, north.
constexpr std::array<FIntPoint, 4> Steps = {FIntPoint(1, 0), FIntPoint(-1, 0), FIntPoint(0, 1), FIntPoint(0, -1)};

// Repeated names are weights: park_oak has three chances in seven. The modulus where a table is
// indexed must match its length.
constexpr const char* ParkTrees[] = {"park_oak",       "park_oak",       "park_oak", "lantern_willow",
                                     "blossom_cherry", "blossom_cherry", "pine_tall"};
constexpr const char* WoodsTrees[] = {"park_oak",  "park_oak",   "city_maple", "pine_tall",
                                      "pine_tall", "plane_tree", "park_oak",   "pine_tall"};

struct FRealHeight
{
	const char* Id;
	float Cm;
};
// A prop missing here, such as rubble_pile, gets height 0 from RealHeight, and AYorlDressing then
// applies the planned scale directly to the mesh's own size.
constexpr FRealHeight RealHeights[] = {
    {"trash_bin", 105},      {"shrub_round", 120},      {"fire_hydrant", 80},    {"lantern_bench", 95},
    {"mailbox", 125},        {"phone_booth", 240},      {"newspaper_box", 110},  {"bus_stop", 270},
    {"parking_meter", 140},  {"vending_machine", 190},  {"planter_flowers", 85}, {"lantern_post", 420},
    {"cafe_table", 110},     {"bird_of_paradise", 210}, {"flower_cart", 190},    {"hedge_row", 110},
    {"city_maple", 650},     {"cycad_palm", 520},       {"plane_tree", 820},     {"jungle_fern", 160},
    {"blossom_cherry", 520}, {"glowcap_cluster", 70},   {"park_oak", 900},       {"noodle_cart", 230},
    {"lantern_willow", 760}, {"street_shrine", 200},    {"pine_tall", 1100},     {"beach_lounger", 80},
};

constexpr const char* HangoutProps[] = {"bus_stop", "lantern_bench", "cafe_table", "noodle_cart", "flower_cart"};

// Folds high bits into the low ones, because the rules mostly read the result through small
// remainders and low bits. Changing a shift or the factor moves props in every city.
uint32 Finish(uint32 H)
{
	H ^= H >> 13;
	H *= 1540483477u;
	H ^= H >> 15;
	return H;
}

// Woods coordinates start at -70; as unsigned values their products wrap in a defined way, where
// signed overflow would not.
uint32 Bits(int32 Value)
{
	return static_cast<uint32>(Value);
}

float Degrees(float Y, float X)
{
	return FMath::RadiansToDegrees(std::atan2(Y, X));
}

// The dressing of the inner cells, rule by rule.
class FCellDresser
{
public:
	// Keeps a reference to the city, which must outlive the dresser. The building map is filled
	// here because the cell rules read it.
	FCellDresser(const FYorlCity& InCity, float InSy)
	    : City(InCity), Sy(InSy), Style(YorlDressingPlan::StyleOf(InCity.Id)), Seed(YorlDressingPlan::SeedOf(InCity.Id))
	{
		MapBuildings();
	}

	TArray<FYorlPropPlacement> Dress()
	{
		if (City.W < 3 || City.H < 3)
		{
			return Placements;
		}
		// Leaving out the outermost ring means that a dressed cell has all four neighbours in the
		// grid.
		for (int32 Y = 1; Y <= City.H - 2; ++Y)
		{
			for (int32 X = 1; X <= City.W - 2; ++X)
			{
				DressCell(X, Y);
			}
		}
		return Placements;
	}

private:
	const FYorlCity& City;
	float Sy;
	YorlDressingPlan::FStyle Style;
	uint32 Seed;
	// The index of the building on each cell, or -1.
	TArray<int32> BuildingOn;
	TArray<FYorlPropPlacement> Placements;

	bool IsTown() const { return !Style.bDesert && !Style.bCoast && !Style.bWild && !Style.bOutskirts; }
	bool IsInside(int32 X, int32 Y) const { return X >= 0 && Y >= 0 && X < City.W && Y < City.H; }
	uint8 CodeAt(int32 X, int32 Y) const { return City.Tiles[Y * City.W + X]; }
	bool IsRoadAt(int32 X, int32 Y) const
	{
		return IsInside(X, Y) && (CodeAt(X, Y) == YorlTile::Road || CodeAt(X, Y) == YorlTile::Crossing);
	}
	// Has no bounds test of its own, so neighbour cells go through IsInside first.
	bool HasBuilding(int32 X, int32 Y) const { return BuildingOn[Y * City.W + X] >= 0; }

	uint32 CellHash(int32 X, int32 Y) const
	{
		return Finish((Bits(Y) * PrimeY) ^ (Bits(X) * PrimeX) ^ (Seed * PrimeSeed));
	}
	// One draw shared by a 3 by 3 block; the salt keeps it apart from the cell hash of the same
	// numbers.
	uint32 BlockHash(int32 BX, int32 BY) const
	{
		return Finish((Seed * PrimeSeed + BlockSalt) ^ (Bits(BY) * PrimeY) ^ (Bits(BX) * PrimeX));
	}
	// Takes only the line's number, so cells along one street share the value, and a row and a
	// column with the same number do too.
	uint32 StreetHash(int32 Line) const { return Finish((Bits(Line) * PrimeX) ^ (Seed * PrimeSeed)); }

	void MapBuildings()
	{
		BuildingOn.Init(-1, City.W * City.H);
		for (int32 Index = 0; Index < City.Buildings.Num(); ++Index)
		{
			const FIntRect Cover = YorlRoads::BuildingCover(City, City.Buildings[Index], 0);
			// Max is treated as inclusive, and where covers overlap the later building keeps the
			// cell.
			for (int32 Y = Cover.Min.Y; Y <= Cover.Max.Y; ++Y)
			{
				for (int32 X = Cover.Min.X; X <= Cover.Max.X; ++X)
				{
					BuildingOn[Y * City.W + X] = Index;
				}
			}
		}
	}

	void Put(const char* Id, FVector2D Pos, float Yaw, float Scale)
	{
		Placements.Add(FYorlPropPlacement{Id, Pos, Yaw, Scale, false});
	}

	void DressCell(int32 X, int32 Y)
	{
		if (HasBuilding(X, Y) || City.IsOnLot(X, Y))
		{
			return;
		}
		const FVector2D Centre((X + 0.5f) * TileSize, (Y + 0.5f) * TileSize);
		const uint32 H = CellHash(X, Y);
		switch (CodeAt(X, Y))
		{
		case YorlTile::Grass:
			DressLawn(X, Y, Centre, H);
			break;
		case YorlTile::Sidewalk:
			DressSidewalk(X, Y, Centre, H);
			break;
		case YorlTile::Pavement:
			DressPlaza(X, Y, Centre, H);
			break;
		case YorlTile::Sand:
			DressSand(X, Y, Centre, H);
			break;
		// Roads, crossings and water end up here and stay bare.
		default:
			break;
		}
	}

	void DressLawn(int32 X, int32 Y, FVector2D Centre, uint32 H)
	{
		for (const FIntPoint Step : Steps)
		{
			const int32 NX = X + Step.X;
			const int32 NY = Y + Step.Y;
			const bool bOpenPavement = IsInside(NX, NY) && !HasBuilding(NX, NY) &&
			                           (CodeAt(NX, NY) == YorlTile::Pavement || CodeAt(NX, NY) == YorlTile::Sidewalk);
			if (bOpenPavement)
			{
				if (!Style.bWild)
				{
					// The first paved side in the order of Steps decides, so a corner lawn gets
					// one hedge. It stands 9.6 units toward the pavement, within the 16 from
					// centre to edge, and the return keeps park planting off the cell.
					Put("hedge_row", Centre + FVector2D(Step.X, Step.Y) * 9.6f, Step.X != 0 ? 90.f : 0.f, 1.f);
					return;
				}
				// Wild maps have no hedges; the cell goes on to the park rule.
				break;
			}
		}
		DressPark(X, Y, Centre, H);
	}

	void DressPark(int32 X, int32 Y, FVector2D Centre, uint32 H)
	{
		// Each 3 by 3 block names one cell for its tree. With B = 100, C is 1 and D is 12, so the
		// tree belongs to column 1, row 0 of the block: for block (3, 2) that is cell (10, 6). A
		// block whose named cell is not planted as park simply has no tree.
		const uint32 B = BlockHash(X / 3, Y / 3);
		const uint32 C = B % 3;
		const uint32 D = B >> 3;
		const bool bChosen = Bits(X) == 3 * Bits(X / 3) + C && Bits(Y) == 3 * Bits(Y / 3) + D % 3;
		if (bChosen)
		{
			const FVector2D Tree =
			    Centre + FVector2D(static_cast<float>(B % 7) - 3.f, static_cast<float>((B >> 5) % 7) - 3.f);
			// True for coast, wild and outskirts maps, which get palms or ferns; towns and desert
			// maps use ParkTrees.
			if (!IsTown() && !Style.bDesert)
			{
				const char* Species = Style.bWild && (B & 1) ? "jungle_fern" : "cycad_palm";
				Put(Species, Tree, static_cast<float>(B % 360), static_cast<float>(B % 10) / 100.f + 0.95f);
				return;
			}
			Put(ParkTrees[(B >> 7) % 7], Tree, static_cast<float>(B % 360), static_cast<float>(B % 25) / 100.f + 0.85f);
			if (C == 0)
			{
				// With C at 0 the tree is in the block's west column. The shrub lands 25.8 to 31.8
				// units east of the cell's centre, in the block's middle column, and at most 15.8
				// south, still in the same row.
				Put("shrub_round", Tree + FVector2D(28.8f, 12.8f), static_cast<float>(D % 360), 0.9f);
			}
			return;
		}
		if (Style.bWild)
		{
			return;
		}
		// Tested before the shrub rule, so a hash divisible by both 53 and 29 gives glowcaps.
		if (H % 53 == 0)
		{
			Put("glowcap_cluster", Centre, static_cast<float>(H % 360), 1.f);
		}
		else if (!Style.bOutskirts && H % 29 == 0)
		{
			Put("shrub_round", Centre, static_cast<float>(H % 360), static_cast<float>(H % 30) / 100.f + 0.8f);
		}
	}

	void DressSidewalk(int32 X, int32 Y, FVector2D Centre, uint32 H)
	{
		int32 RoadSides = 0;
		FIntPoint ToRoad(0, 0);
		bool bVerticalRoad = false;
		bool bHorizontalRoad = false;
		FIntPoint ToShop(0, 0);
		for (const FIntPoint Step : Steps)
		{
			if (IsRoadAt(X + Step.X, Y + Step.Y))
			{
				// Keeps the first road side in the order of Steps; at a corner that is east or
				// west.
				if (RoadSides == 0)
				{
					ToRoad = Step;
				}
				++RoadSides;
				bVerticalRoad = bVerticalRoad || Step.X == 0;
				bHorizontalRoad = bHorizontalRoad || Step.X != 0;
			}
			if (ToShop == FIntPoint(0, 0) && IsInside(X + Step.X, Y + Step.Y) && HasBuilding(X + Step.X, Y + Step.Y))
			{
				ToShop = Step;
			}
		}
		// Sy mirrors Y as AYorlDressing does when placing, so yaw fits the world: a road to the
		// south gives 90 for Sy = 1 and -90 for Sy = -1.
		const float Facing = Degrees(Sy * ToRoad.Y, ToRoad.X);
		const FVector2D RoadStep(ToRoad.X, ToRoad.Y);
		if (RoadSides >= 2)
		{
			// Road on both axes marks a street corner. Road on two opposite sides only, as on a
			// strip between two roads, leaves the cell empty.
			if (bVerticalRoad && bHorizontalRoad)
			{
				Put("fire_hydrant", Centre + RoadStep * 11.52f, Facing, 1.f);
				// Swapping the components puts the bin on the other axis, away from the hydrant:
				// with road to the east it stands 9.6 units north of the centre.
				Put("trash_bin", Centre - FVector2D(ToRoad.Y, ToRoad.X) * 9.6f, Facing, 1.f);
			}
			return;
		}
		if (RoadSides == 1 && IsStraightStreetEdge(X, Y, ToRoad))
		{
			DressStreetEdge(X, Y, Centre, H, ToRoad, ToShop, Facing);
		}
	}

	// Sidewalk runs on along the street on both sides of the cell, and no crossing touches it on the road side.
	bool IsStraightStreetEdge(int32 X, int32 Y, FIntPoint ToRoad) const
	{
		const auto IsSidewalk = [this](int32 AX, int32 AY)
		{ return IsInside(AX, AY) && CodeAt(AX, AY) == YorlTile::Sidewalk; };
		const auto IsCrossing = [this](int32 AX, int32 AY)
		{ return IsInside(AX, AY) && CodeAt(AX, AY) == YorlTile::Crossing; };
		const int32 DX = ToRoad.X;
		const int32 DY = ToRoad.Y;
		// For a road to the east this asks for sidewalk at (X, Y + 1) and (X, Y - 1) and no
		// crossing at (X + 1, Y + 1) or (X + 1, Y - 1).
		return IsSidewalk(X + DY, Y + DX) && IsSidewalk(X - DY, Y - DX) && !IsCrossing(X + DX + DY, Y + DY + DX) &&
		       !IsCrossing(X + DX - DY, Y + DY - DX);
	}

	void DressStreetEdge(int32 X, int32 Y, FVector2D Centre, uint32 H, FIntPoint ToRoad, FIntPoint ToShop, float Facing)
	{
		// Along counts cells down the street and sets the rhythm of props; Across is the fixed row
		// or column that identifies the street side.
		const int32 Along = ToRoad.X == 0 ? X : Y;
		const int32 Across = ToRoad.X == 0 ? Y : X;
		const int32 OnStreet = Along % 28;
		const FVector2D Kerb = Centre + FVector2D(ToRoad.X, ToRoad.Y) * 10.88f;
		// Holds only with road to the east or south, so of two sidewalks facing each other across
		// a street just one gets the bus stop group.
		const bool bOneSide = ToRoad.X + ToRoad.Y >= 1 && !Style.bWild && !Style.bOutskirts;
		// Bin, stop and bench fill neighbouring cells 13, 14 and 15 of every 28. They return
		// before the rhythm of eight below: at Along 42 the stop (42 % 28 = 14) replaces a shop
		// front (42 % 8 = 2).
		if (bOneSide && OnStreet == 14)
		{
			Put("bus_stop", Centre, Facing + 180.f, 1.f);
			return;
		}
		if (bOneSide && OnStreet == 15)
		{
			Put("lantern_bench", Centre, Facing + 180.f, 1.f);
			return;
		}
		if (bOneSide && OnStreet == 13)
		{
			Put("trash_bin", Kerb, Facing, 1.f);
			return;
		}
		switch (Along % 8)
		{
		case 0:
			StreetTree(Kerb, StreetHash(Across), H);
			break;
		case 2:
			ShopFront(X, Y, Centre, H, ToShop);
			break;
		case 4:
			if (Along % 16 == 4)
			{
				Put("lantern_post", Kerb, Facing, 0.75f);
			}
			break;
		case 6:
			if (ToShop == FIntPoint(0, 0) && H % 4 == 0)
			{
				// The test above used the two lowest bits of H; bit 3 is still free to choose
				// between the two boxes.
				Put((H & 8) ? "newspaper_box" : "mailbox", Kerb, Facing + 180.f, 1.f);
			}
			break;
		default:
			break;
		}
	}

	// S belongs to the whole street line, so its trees share one species: S = 8 makes a cherry row
	// in a town, 9 plane trees and 10 maples. Only cherries vary from cell to cell, through H.
	void StreetTree(FVector2D At, uint32 S, uint32 H)
	{
		if (!Style.bCoast && !Style.bWild && !Style.bOutskirts && S % 4 == 0)
		{
			Put("blossom_cherry", At, static_cast<float>(H % 360), static_cast<float>(H % 9) / 100.f + 0.92f);
			return;
		}
		const char* Species = Style.bWild                        ? ((S & 1) ? "jungle_fern" : "cycad_palm")
		                      : Style.bCoast || Style.bOutskirts ? "cycad_palm"
		                      : S % 3 != 0                       ? "city_maple"
		                                                         : "plane_tree";
		Put(Species, At, static_cast<float>(S % 360), static_cast<float>(S % 10) / 100.f + 0.95f);
	}

	void ShopFront(int32 X, int32 Y, FVector2D Centre, uint32 H, FIntPoint ToShop)
	{
		if (ToShop == FIntPoint(0, 0))
		{
			return;
		}
		// ToShop is set only toward a cell with a building, so the index read here is never -1.
		const FString& Type = City.Buildings[BuildingOn[(Y + ToShop.Y) * City.W + X + ToShop.X]].Type;
		const auto Mentions = [&Type](std::initializer_list<const char*> Words)
		{ return std::any_of(Words.begin(), Words.end(), [&Type](const char* Word) { return Type.Contains(Word); }); };
		const FVector2D Front = Centre + FVector2D(ToShop.X, ToShop.Y) * 9.6f;
		const float TowardShop = Degrees(Sy * ToShop.Y, ToShop.X);
		// Words match anywhere inside the type, and the first matching branch wins, so the order
		// of the lists matters.
		if (Mentions({"bakery", "inn", "cafe", "restaurant"}))
		{
			Put("cafe_table", Centre, static_cast<float>(H % 4) * 90.f, 1.f);
		}
		else if (Mentions({"boutique", "shop", "market"}))
		{
			Put("planter_flowers", Front, TowardShop, 1.f);
		}
		else if (Style.bDesert && Mentions({"casino"}))
		{
			Put("vegas_slot_machine", Front, TowardShop + 180.f, 1.f);
		}
	}

	void DressPlaza(int32 X, int32 Y, FVector2D Centre, uint32 H)
	{
		int32 Edges = 0;
		FIntPoint Edge(0, 0);
		for (const FIntPoint Step : Steps)
		{
			const int32 NX = X + Step.X;
			const int32 NY = Y + Step.Y;
			if (!(IsInside(NX, NY) && CodeAt(NX, NY) == YorlTile::Pavement))
			{
				++Edges;
				// Holds the last side that is not plaza, which is the only one when Edges is 1,
				// the sole case that reads it.
				Edge = Step;
			}
		}
		// Lamps and trees share a grid of five but are offset by two, as with a lamp at (5, 5) and
		// a tree at (7, 7), so they never claim the same cell.
		if (Edges == 0 && X % 5 == 0 && Y % 5 == 0)
		{
			Put("lantern_post", Centre, 0.f, 0.75f);
		}
		else if (Edges == 1 && (Edge.X == 0 ? X : Y) % 4 == 0)
		{
			// Drawn 3.2 units back from the edge, with the half turn pointing it into the plaza.
			Put(Style.bDesert ? "vegas_slot_machine" : "lantern_bench", Centre - FVector2D(Edge.X, Edge.Y) * 3.2f,
			    Degrees(Sy * Edge.Y, Edge.X) + 180.f, 1.f);
		}
		else if (Edges == 0 && X % 5 == 2 && Y % 5 == 2 && !Style.bDesert)
		{
			const char* Species = Style.bWild                        ? ((H & 1) ? "jungle_fern" : "cycad_palm")
			                      : Style.bCoast || Style.bOutskirts ? "cycad_palm"
			                      : H % 3 == 0                       ? "plane_tree"
			                                                         : "city_maple";
			Put(Species, Centre, static_cast<float>(H % 360), (static_cast<float>(H % 10) / 100.f + 0.95f) * 0.9f);
		}
	}

	void DressSand(int32 X, int32 Y, FVector2D Centre, uint32 H)
	{
		// Loungers form a regular grid and come first, so driftwood falls only on coast cells
		// between them.
		if (Style.bCoast && Y % 4 == 0 && X % 6 == 0)
		{
			Put("beach_lounger", Centre, 90.f, 1.f);
			if (H & 1)
			{
				Put("surf_board", Centre + FVector2D(12.8f, 0.f), 90.f, 1.f);
			}
		}
		else if (Style.bOutskirts && H % 29 == 0)
		{
			Put("rubble_pile", Centre, static_cast<float>(H % 360), 0.8f);
		}
		else if (Style.bCoast && H % 41 == 0)
		{
			Put("driftwood", Centre, static_cast<float>(H % 360), 1.f);
		}
	}
};

bool IsRoadCell(const FYorlCity& City, int32 X, int32 Y)
{
	// The inward probe of IsNearRoadExit can run past the far side of a small city, hence the
	// bounds test.
	if (X < 0 || Y < 0 || X >= City.W || Y >= City.H)
	{
		return false;
	}
	const uint8 Code = City.Tiles[Y * City.W + X];
	return Code == YorlTile::Road || Code == YorlTile::Crossing;
}

// A point beside the city whose nearest edge cell starts a road leaving the city (four road cells inward, within
// three cells along the edge) is kept clear.
bool IsNearRoadExit(const FYorlCity& City, int32 X, int32 Y, int32 PX, int32 PY)
{
	// Diagonal corner areas are beside neither pair of edges and have no road to keep clear.
	const bool bBesideTopOrBottom = X >= 0 && X < City.W;
	const bool bBesideLeftOrRight = Y >= 0 && Y < City.H;
	if (!bBesideTopOrBottom && !bBesideLeftOrRight)
	{
		return false;
	}
	const int32 InX = X < 0 ? 1 : -1;
	const int32 InY = Y < 0 ? 1 : -1;
	for (int32 Offset = -3; Offset <= 3; ++Offset)
	{
		bool bAllRoad = true;
		for (int32 Depth = 0; Depth <= 3 && bAllRoad; ++Depth)
		{
			// For a point at (50, -10) this tests columns 47 to 53 over rows 0 to 3. Distance from
			// the city plays no part, so the gap runs through the whole depth of the belt.
			bAllRoad = bBesideTopOrBottom ? IsRoadCell(City, std::clamp(PX + Offset, 0, City.W - 1), PY + Depth * InY)
			                              : IsRoadCell(City, PX + Depth * InX, std::clamp(PY + Offset, 0, City.H - 1));
		}
		if (bAllRoad)
		{
			return true;
		}
	}
	return false;
}

uint32 WoodsHash(uint32 Seed, int32 X, int32 Y)
{
	return Finish((Bits(X) * PrimeX) ^ ((Bits(Y) * PrimeY) ^ (Seed * PrimeSeed + WoodsSalt)));
}

const char* WoodsSpecies(uint32 W, bool bWild, bool bCoast)
{
	if (bWild)
	{
		return (W & 1) ? "cycad_palm" : "jungle_fern";
	}
	if (bCoast)
	{
		// Two thirds of the coast candidates yield no tree, which thins the belt there.
		return W % 3 == 0 ? "cycad_palm" : nullptr;
	}
	return WoodsTrees[(W >> 20) % 8];
}
} // namespace

YorlDressingPlan::FStyle YorlDressingPlan::StyleOf(const FString& MapId)
{
	// The id lists do not overlap, so at most one flag is set; an id in none of them is a town.
	FStyle Style;
	Style.bDesert = MapId == "vegas" || MapId == "oldvegas";
	Style.bCoast = MapId == "florida" || MapId == "oceana" || MapId == "cove";
	Style.bWild = MapId == "lostvalley" || MapId == "wildwood";
	Style.bOutskirts = MapId == "route66" || MapId == "vegas_outskirts";
	return Style;
}

uint32 YorlDressingPlan::SeedOf(const FString& MapId)
{
	// This hash ignores case, so an id gives the same layout however it is written. Another hash
	// would rearrange every city.
	return FCrc::Strihash_DEPRECATED(*MapId);
}

TArray<FYorlPropPlacement> YorlDressingPlan::Cells(const FYorlCity& City, float Sy)
{
	// The rules index Tiles without bounds tests and rely on this size check.
	if (City.W <= 0 || City.H <= 0 || City.Tiles.Num() != City.W * City.H)
	{
		return {};
	}
	return FCellDresser(City, Sy).Dress();
}

TArray<FYorlPropPlacement> YorlDressingPlan::Woods(const FYorlCity& City, uint32 Seed, bool bWild, bool bCoast)
{
	TArray<FYorlPropPlacement> Trees;
	if (City.W <= 0 || City.H <= 0 || City.Tiles.Num() != City.W * City.H)
	{
		return Trees;
	}
	for (int32 Y = WoodsFirst;; Y += WoodsStep)
	{
		for (int32 X = WoodsFirst;; X += WoodsStep)
		{
			const bool bInside = X >= 0 && X < City.W && Y >= 0 && Y < City.H;
			const int32 PX = std::clamp(X, 0, City.W - 1);
			const int32 PY = std::clamp(Y, 0, City.H - 1);
			// Trees stand outside the grid only, and the nearest edge cell speaks for the land
			// beyond it: water there keeps the view open.
			if (!bInside && !IsNearRoadExit(City, X, Y, PX, PY) && City.Tiles[PY * City.W + PX] != YorlTile::Water)
			{
				const uint32 W = WoodsHash(Seed, X, Y);
				// The seed shifts the noise by whole units, so cities sample different parts of
				// the same pattern.
				const float Noise =
				    FMath::PerlinNoise2D(FVector2D(X / WoodsNoiseScale + Seed % 97, Y / WoodsNoiseScale + Seed % 89));
				const char* Species = WoodsSpecies(W, bWild, bCoast);
				// The threshold runs from -0.05 to 0.1975 by hash; W % 100 = 60 gives 0.10. Noise
				// above that range always passes and below it never does, so groves thin out
				// gradually toward clearings.
				if (Noise >= static_cast<float>(W % 100) / 400.f - 0.05f && Species)
				{
					// Jitter spans -0.8 to 0.85 tiles on a grid of 3, so neighbours along an axis
					// stay at least 1.35 tiles apart on it.
					const float JitterX = static_cast<float>((W >> 4) % 100) / 60.f - 0.8f;
					const float JitterY = static_cast<float>((W >> 11) % 100) / 60.f - 0.8f;
					Trees.Add(FYorlPropPlacement{
					    Species, FVector2D((X + 0.5f + JitterX) * TileSize, (Y + 0.5f + JitterY) * TileSize),
					    static_cast<float>(W % 360), static_cast<float>((W >> 8) % 40) / 100.f + 0.8f, true});
				}
			}
			// Tested after planting, so the last column is the first grid step at or past W + 67:
			// 167 for a width of 100, 170 for 101.
			if (X >= City.W + WoodsReach)
			{
				break;
			}
		}
		if (Y >= City.H + WoodsReach)
		{
			break;
		}
	}
	return Trees;
}

bool YorlDressingPlan::IsHangout(const FString& Id)
{
	return std::any_of(std::begin(HangoutProps), std::end(HangoutProps),
	                   [&Id](const char* Hangout) { return Id == Hangout; });
}

float YorlDressingPlan::RealHeight(const FString& Id)
{
	for (const FRealHeight& Entry : RealHeights)
	{
		if (Id == Entry.Id)
		{
			return Entry.Cm;
		}
	}
	// Zero means no known height, and AYorlDressing tests for it before scaling.
	return 0.f;
}
