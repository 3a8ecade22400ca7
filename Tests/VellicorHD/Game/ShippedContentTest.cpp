/*
 * Loads the shipped data once through a real game instance and checks it against what other code
 * expects. Suite setup makes a temporary project with the shipped content, and the tests then read
 * cities, jobs, weapons and fares from one shared UYorlGame, so they must leave it unchanged. Two
 * tests also parse a JSON file themselves, to compare authored tiles with loaded ones and to go
 * through the spots. The helpers turn map points into cells of 32 by 32 map units, stored row by
 * row, and a flood fill from the spawn tells which cells can be walked to.
 */
#include "../../Engine/Core/TemporaryProject.h"
#include "Base64.h"
#include "City/YorlRoads.h"
#include "FileHelper.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "JsonObject.h"
#include "JsonSerializer.h"
#include "Paths.h"
#include "UObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The data files that ship in Content/Data, loaded as the game loads them, against what the rest of the game
// expects of them.
namespace
{
// The loaded city count must equal the length of this list, so adding or removing a city in the
// data means changing it here too.
const char* const MapIds[] = {
    "zaziroradoz", "florida",  "burbs",  "theflats", "route66",    "vegas",   "oldvegas", "vegas_outskirts", "yorlwood",
    "lostvalley",  "wildwood", "oceana", "cove",     "loophollow", "freeway", "highway",  "openwater",       "thedeep",
};

// A subset of MapIds. Cities left out of it are required to have no lots at all, not merely fewer.
const char* const LotCities[] = {
    "zaziroradoz", "yorlwood", "florida",  "oceana",  "vegas",
    "oldvegas",    "burbs",    "theflats", "route66", "vegas_outskirts",
};

const char* const StartCity = "zaziroradoz";

FString DataPath(const char* File)
{
	return FPaths::Combine(FPaths::ProjectContentDir(), "Data", File);
}

// A file that can't be read gives a null pointer, so callers assert on the result before using it.
TSharedPtr<FJsonObject> ReadDataFile(const char* File)
{
	FString Text;
	TSharedPtr<FJsonObject> Root;
	if (FFileHelper::LoadFileToString(Text, DataPath(File)))
	{
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root);
	}
	return Root;
}

bool HasBuilding(const FYorlCity& City, const TFunction<bool(const FYorlBuilding&)>& Predicate)
{
	return City.Buildings.ContainsByPredicate(Predicate);
}

bool HasType(const FYorlCity& City, const FString& Type)
{
	return HasBuilding(City, [&Type](const FYorlBuilding& Building) { return Building.Type == Type; });
}

bool HasService(const FYorlCity& City, const FString& Service)
{
	return HasBuilding(City, [&Service](const FYorlBuilding& Building) { return Building.Service == Service; });
}

// Takes a plain function pointer, so YorlTile::IsRoad and the predicates here can be passed as
// they are, but a capturing lambda can't.
int32 CountTiles(const TArray<uint8>& Tiles, bool (*Matches)(uint8))
{
	int32 Count = 0;
	for (const uint8 Code : Tiles)
	{
		Count += Matches(Code) ? 1 : 0;
	}
	return Count;
}

bool IsWalkable(uint8 Code)
{
	return Code == YorlTile::Sidewalk || Code == YorlTile::Pavement;
}

// All four edges count as covered. A building with X 64 and W 32 covers 64 to 96 inclusive, so a
// point at exactly 96 is under it although that is where the next cell begins.
bool IsUnderBuilding(const FYorlCity& City, double X, double Y)
{
	return HasBuilding(
	    City, [X, Y](const FYorlBuilding& Building)
	    { return X >= Building.X && X <= Building.X + Building.W && Y >= Building.Y && Y <= Building.Y + Building.H; });
}

bool IsWaterOrOutside(uint8 Code)
{
	return Code == YorlTile::Water || Code == YorlTile::Outside;
}

// The cell under a map point, or INDEX_NONE outside the grid.
int32 CellAt(const FYorlCity& City, double X, double Y)
{
	// Rounds down before the cast, because a cast alone truncates towards zero: X = -5 would
	// become cell 0 and pass as inside, while floor gives -1 and is rejected.
	const double CellX = std::floor(X / 32.0);
	const double CellY = std::floor(Y / 32.0);
	const bool bInside = CellX >= 0.0 && CellY >= 0.0 && CellX < City.W && CellY < City.H;
	// In a city 50 cells wide, the point (100, 70) lies in column 3 of row 2, which is index 2 *
	// 50 + 3 = 103.
	return bInside ? static_cast<int32>(CellY) * City.W + static_cast<int32>(CellX) : INDEX_NONE;
}

// A point off the grid reads as Outside, so callers get a tile that is neither walkable nor land
// and need no bounds check.
uint8 TileAt(const FYorlCity& City, double X, double Y)
{
	const int32 Cell = CellAt(City, X, Y);
	return Cell == INDEX_NONE ? YorlTile::Outside : City.Tiles[Cell];
}

// The cells a walker reaches from the spawn, stepping over land that no building covers.
TArray<uint8> ReachableOnFoot(const FYorlCity& City)
{
	TArray<uint8> Reached;
	// One byte per cell, indexed like City.Tiles; 1 means reached.
	Reached.SetNumZeroed(City.W * City.H);
	// Judges a cell by its centre, so a building that covers just a corner doesn't block it. It
	// indexes Tiles unchecked, so the caller has to test the bounds first.
	const auto IsOpen = [&City](int32 X, int32 Y)
	{
		const double CenterX = (X + 0.5) * 32.0;
		const double CenterY = (Y + 0.5) * 32.0;
		return !IsWaterOrOutside(City.Tiles[Y * City.W + X]) && !IsUnderBuilding(City, CenterX, CenterY);
	};
	TArray<int32> Queue;
	const int32 Start = CellAt(City, City.Spawn.X, City.Spawn.Y);
	if (Start == INDEX_NONE)
	{
		// With the spawn off the grid nothing is reachable, and the zeroed array says so.
		return Reached;
	}
	// The spawn cell is taken without asking IsOpen; another test checks that the spawn is
	// walkable and clear of buildings.
	Reached[Start] = 1;
	Queue.Add(Start);
	// The queue grows while it is read, so the loop goes by index and asks for Num() each time;
	// Add may move the array. A cell is marked when it is queued, so it enters at most once and
	// the loop ends.
	for (int32 Head = 0; Head < Queue.Num(); ++Head)
	{
		const int32 X = Queue[Head] % City.W;
		const int32 Y = Queue[Head] / City.W;
		// Sides only, no diagonals: a walker can't slip between two blocked cells that touch at a
		// corner.
		const int32 Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
		for (const auto& Step : Steps)
		{
			const int32 NX = X + Step[0];
			const int32 NY = Y + Step[1];
			// The bounds tests must stay in front, as short-circuiting keeps the two array lookups
			// from running with an index off the grid.
			if (NX >= 0 && NY >= 0 && NX < City.W && NY < City.H && !Reached[NY * City.W + NX] && IsOpen(NX, NY))
			{
				Reached[NY * City.W + NX] = 1;
				Queue.Add(NY * City.W + NX);
			}
		}
	}
	return Reached;
}

class ShippedContentTest : public testing::Test
{
protected:
	// Runs once for the whole suite, so the data is loaded a single time. The project has to exist
	// before Init, and the subsystem can be fetched only after Init has created it.
	static void SetUpTestSuite()
	{
		Project = new FTemporaryProject(FTemporaryProject::EContent::Shipped);
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		Game = Instance->GetSubsystem<UYorlGame>();
	}

	// The instance is shut down and collected while its project still exists. UObjects belong to
	// the garbage collector, so they are marked and collected instead of deleted; the project is
	// an ordinary object and is deleted.
	static void TearDownTestSuite()
	{
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
		Instance = nullptr;
		Game = nullptr;
		delete Project;
	}

	// A fatal failure here skips the test body, which would otherwise dereference a null Game.
	void SetUp() override { ASSERT_NE(Game, nullptr); }

	const FYorlCity& City(const char* MapId) const
	{
		// The result refers to the entry inside Game->Cities. An unknown id trips check instead of
		// failing a single test, so pass ids that are known to be loaded.
		const FYorlCity* Found = Game->Cities.Find(MapId);
		check(Found);
		return *Found;
	}

	static FTemporaryProject* Project;
	static UGameInstance* Instance;
	static UYorlGame* Game;
};

FTemporaryProject* ShippedContentTest::Project = nullptr;
UGameInstance* ShippedContentTest::Instance = nullptr;
UYorlGame* ShippedContentTest::Game = nullptr;
} // namespace

TEST_F(ShippedContentTest, EveryCityOfTheTravelTableLoadsWithAnAirport)
{
	// Together with the lookups below, this makes the match exact: every listed id is found, and
	// an equal count leaves no room for an unlisted city.
	EXPECT_EQ(Game->Cities.Num(), static_cast<int32>(std::size(MapIds)));
	for (const char* MapId : MapIds)
	{
		const FYorlCity* Found = Game->Cities.Find(MapId);
		ASSERT_NE(Found, nullptr) << MapId;
		EXPECT_FALSE(Found->Name.IsEmpty()) << MapId;
		EXPECT_GE(Found->W, 16) << MapId;
		EXPECT_GE(Found->H, 16) << MapId;
		EXPECT_TRUE(HasBuilding(*Found, [](const FYorlBuilding& Building) { return Building.bAirport; })) << MapId;
	}
}

TEST_F(ShippedContentTest, BuildingsHaveUniqueIdsAndLieInsideTheirCity)
{
	for (const auto& Entry : Game->Cities)
	{
		const FYorlCity& Each = Entry.Value;
		// Starts empty for each city, so two cities may use the same building id.
		TSet<int32> Ids;
		for (const FYorlBuilding& Building : Each.Buildings)
		{
			EXPECT_FALSE(Ids.Contains(Building.Id)) << *Each.Id << " building " << Building.Id;
			Ids.Add(Building.Id);
			EXPECT_FALSE(Building.Type.IsEmpty()) << *Each.Id << " building " << Building.Id;
			EXPECT_GT(Building.W, 0.f) << *Each.Id << " building " << Building.Id;
			EXPECT_GT(Building.H, 0.f) << *Each.Id << " building " << Building.Id;
			EXPECT_GE(Building.X, 0.f) << *Each.Id << " building " << Building.Id;
			EXPECT_GE(Building.Y, 0.f) << *Each.Id << " building " << Building.Id;
			// Touching the far border is allowed: in a city 50 tiles wide the limit is 1600, so X
			// 1568 with W 32 just fits.
			EXPECT_LE(Building.X + Building.W, Each.W * 32.f) << *Each.Id << " building " << Building.Id;
			EXPECT_LE(Building.Y + Building.H, Each.H * 32.f) << *Each.Id << " building " << Building.Id;
		}
	}
}

TEST_F(ShippedContentTest, AuthoredRoadsSurviveStraighteningAndPeopleHaveSomewhereToWalk)
{
	// The file's own tile maps, before the road passes, to compare with what the loader kept.
	const TSharedPtr<FJsonObject> Root = ReadDataFile("cities.json");
	ASSERT_TRUE(Root);
	for (const char* MapId : MapIds)
	{
		const FYorlCity& Loaded = City(MapId);
		TArray<uint8> Authored;
		ASSERT_TRUE(FBase64::Decode(Root->GetObjectField(MapId)->GetStringField("tiles"), Authored)) << MapId;
		// One byte per cell. The sizes must agree before the loop below uses one index for both
		// arrays.
		ASSERT_EQ(Authored.Num(), Loaded.W * Loaded.H) << MapId;

		// Roads are drawn as straight bands of at least 16 tiles, so straightening keeps every road tile as it is
		// and paves nothing else.
		int32 Changed = 0;
		for (int32 Cell = 0; Cell < Authored.Num(); ++Cell)
		{
			// Looks at both sides, so a road tile that was lost and a new one that was paved both
			// count. A sidewalk that became plain pavement is ignored, since neither side is road.
			const bool bRoad = YorlTile::IsRoad(Authored[Cell]) || YorlTile::IsRoad(Loaded.Tiles[Cell]);
			Changed += bRoad && Authored[Cell] != Loaded.Tiles[Cell] ? 1 : 0;
		}
		EXPECT_EQ(Changed, 0) << MapId << ": road tiles changed by the road passes";
		EXPECT_GT(CountTiles(Loaded.Tiles, YorlTile::IsRoad), 0) << MapId;

		const int32 Land = Loaded.Tiles.Num() - CountTiles(Loaded.Tiles, IsWaterOrOutside);
		// Multiplying by 20 asks for at least 5% of the land without dividing: 2000 land tiles
		// need 100 walkable ones.
		EXPECT_GE(CountTiles(Loaded.Tiles, IsWalkable) * 20, Land) << MapId << ": too few sidewalks and plazas";
		EXPECT_TRUE(IsWalkable(TileAt(Loaded, Loaded.Spawn.X, Loaded.Spawn.Y))) << MapId;
		EXPECT_FALSE(IsUnderBuilding(Loaded, Loaded.Spawn.X, Loaded.Spawn.Y)) << MapId;
	}
}

TEST_F(ShippedContentTest, LotCitiesAloneGetLotsAndEveryCityGetsSignalledJunctions)
{
	for (const char* MapId : MapIds)
	{
		// The ids are wrapped in FString so that their text is compared, not the addresses of the
		// literals.
		const bool bLotCity =
		    std::find_if(std::begin(LotCities), std::end(LotCities),
		                 [MapId](const char* Id) { return FString(Id) == MapId; }) != std::end(LotCities);
		if (bLotCity)
		{
			EXPECT_GE(City(MapId).Lots.Num(), 40) << MapId;
		}
		else
		{
			EXPECT_TRUE(City(MapId).Lots.IsEmpty()) << MapId;
		}
		EXPECT_GE(City(MapId).Junctions.Num(), 6) << MapId;
	}
}

TEST_F(ShippedContentTest, TheStartCityHasAWideRoadNearTheSpawnForTheDrivingShots)
{
	// A run of at least ten road tiles with road above and below, within 2500 map units of the spawn.
	const FYorlCity& Start = City(StartCity);
	// Does no bounds check. The rows below run from 1 to H - 2, so the rows above and below them
	// are on the grid.
	const auto IsRoadAt = [&Start](int32 X, int32 Y) { return YorlTile::IsRoad(Start.Tiles[Y * Start.W + X]); };
	int32 LongestRun = 0;
	for (int32 Y = 1; Y + 1 < Start.H; ++Y)
	{
		int32 Run = 0;
		for (int32 X = 0; X < Start.W; ++X)
		{
			const double DX = (X + 0.5) * 32.0 - Start.Spawn.X;
			const double DY = (Y + 0.5) * 32.0 - Start.Spawn.Y;
			const bool bNear = DX * DX + DY * DY <= 2500.0 * 2500.0;
			// A gap, or a cell too far from the spawn, sets the run back to zero. Four road cells,
			// a gap and then twelve give a longest run of 12.
			Run = bNear && IsRoadAt(X, Y - 1) && IsRoadAt(X, Y) && IsRoadAt(X, Y + 1) ? Run + 1 : 0;
			LongestRun = std::max(LongestRun, Run);
		}
	}
	EXPECT_GE(LongestRun, 10);
}

TEST_F(ShippedContentTest, TheStoryAndTheSelfTestFindTheirBuildings)
{
	struct FNeed
	{
		const char* MapId;
		std::vector<const char*> Types;
	};
	const FNeed Needs[] = {
	    {StartCity,
	     {"inn", "bakery", "hotel_grand", "market_hall", "strap_boutique", "theater", "museum", "library", "bank",
	      "council_hall", "skyscraper_glass", "skyscraper_brick", "stock_exchange"}},
	    {"florida", {"desert_warehouse", "car_shop", "inn"}},
	    {"vegas", {"casino_palace", "oldvegas_casino", "vegas_motel"}},
	};
	for (const FNeed& Need : Needs)
	{
		for (const char* Type : Need.Types)
		{
			EXPECT_TRUE(HasType(City(Need.MapId), Type)) << Need.MapId << " has no " << Type;
		}
	}
	for (const char* Service : {"weapons", "heal", "market", "car_sale", "exchange", "airport"})
	{
		EXPECT_TRUE(HasService(City(StartCity), Service)) << "the start city has no " << Service;
	}
	const FYorlCity& Start = City(StartCity);
	EXPECT_TRUE(HasBuilding(Start,
	                        [&Start](const FYorlBuilding& Building)
	                        {
		                        // Measured from the building's centre. A centre 300 across and 400
		                        // down from the spawn is exactly 500 away and doesn't count, as
		                        // the comparison is strict.
		                        const double DX = Building.X + Building.W / 2 - Start.Spawn.X;
		                        const double DY = Building.Y + Building.H / 2 - Start.Spawn.Y;
		                        return std::sqrt(DX * DX + DY * DY) > 500.0;
	                        }))
	    << "mission offers need a building more than 500 map units from the start";
}

TEST_F(ShippedContentTest, EveryBuildingTypeTheCatalogueAndMenusNameExists)
{
	// One building in one city is enough; the type need not be in the start city.
	const auto ExistsSomewhere = [this](const FString& Type)
	{
		for (const auto& Entry : Game->Cities)
		{
			if (HasType(Entry.Value, Type))
			{
				return true;
			}
		}
		return false;
	};
	for (const char* Type : {"market_hall", "trading_post", "ranger_camp"})
	{
		EXPECT_TRUE(ExistsSomewhere(Type)) << Type;
	}
	// Without this, an empty job list would let the loop below pass with nothing checked.
	ASSERT_FALSE(Game->Jobs.IsEmpty());
	for (const FYorlJob& Job : Game->Jobs)
	{
		EXPECT_FALSE(Job.BuildingTypes.IsEmpty()) << *Job.Id;
		for (const FString& Type : Job.BuildingTypes)
		{
			EXPECT_TRUE(ExistsSomewhere(Type)) << *Job.Id << " works at " << *Type;
		}
		EXPECT_GE(Job.MinEdu, 0) << *Job.Id;
		// MinEdu has to be a valid index into EduSteps: with three steps, 0 to 2.
		EXPECT_LT(Job.MinEdu, Game->EduSteps.Num()) << *Job.Id;
	}
}

TEST_F(ShippedContentTest, CatalogueHoldsWhatTheGameSells)
{
	for (const char* WeaponId : {"fists", "shank", "pistol", "smg", "shotgun", "rifle", "drum", "lmg", "bazooka"})
	{
		EXPECT_TRUE(
		    Game->Weapons.ContainsByPredicate([WeaponId](const FYorlWeapon& Weapon) { return Weapon.Id == WeaponId; }))
		    << WeaponId;
	}
	EXPECT_TRUE(Game->ItemDefs.ContainsByPredicate([](const FYorlItem& Item) { return Item.Id == "medkit"; }));
	ASSERT_FALSE(Game->CarModels.IsEmpty());
	for (const FYorlCarModel& Model : Game->CarModels)
	{
		EXPECT_GT(Model.Price, 0) << *Model.Id;
	}
	EXPECT_GE(Game->EduSteps.Num(), 2);
	// Step 0 is left out because enrolling leads to the step after the current one, so nobody
	// studies for it.
	for (int32 Step = 1; Step < Game->EduSteps.Num(); ++Step)
	{
		EXPECT_GT(Game->EduSteps[Step].StudyTime, 0.f) << Step;
	}
}

TEST_F(ShippedContentTest, FaresJoinKnownCities)
{
	ASSERT_FALSE(Game->Fares.IsEmpty());
	for (const auto& From : Game->Fares)
	{
		EXPECT_NE(Game->Cities.Find(From.Key), nullptr) << *From.Key;
		// Fares are keyed by origin, then destination. A fare in one direction doesn't require one
		// back.
		for (const auto& To : From.Value)
		{
			EXPECT_NE(Game->Cities.Find(To.Key), nullptr) << *From.Key << " to " << *To.Key;
			EXPECT_GT(To.Value, 0) << *From.Key << " to " << *To.Key;
		}
	}
}

TEST_F(ShippedContentTest, EnoughDollsStandWhereThePlayerCanReachThem)
{
	const TSharedPtr<FJsonObject> Spots = ReadDataFile("spots.json");
	ASSERT_TRUE(Spots);
	// Shared by all three kinds and all cities, so a doll and a stunt may not have the same id
	// either.
	TSet<FString> Ids;
	// Keeps one flood fill per city, since each fill tests many cells against the city's
	// buildings.
	TMap<FString, TArray<uint8>> Reach;
	int32 Reachable = 0;
	for (const char* Kind : {"dolls", "stunts", "rampages"})
	{
		const TSharedPtr<FJsonObject> Table = Spots->GetObjectField(Kind);
		for (const auto& PerMap : Table->Values)
		{
			const FYorlCity* Where = Game->Cities.Find(PerMap.Key);
			EXPECT_NE(Where, nullptr) << Kind << " in unknown city " << *PerMap.Key;
			for (const TSharedPtr<FJsonValue>& Value : PerMap.Value->AsArray())
			{
				const TSharedPtr<FJsonObject> Spot = Value->AsObject();
				const FString Id = Spot->GetStringField("id");
				EXPECT_FALSE(Id.IsEmpty()) << Kind << " in " << *PerMap.Key;
				EXPECT_FALSE(Ids.Contains(Id)) << "repeated spot id " << *Id;
				Ids.Add(Id);
				// Ids are checked for every spot, even in an unknown city, but reachability is
				// counted for dolls alone and needs a loaded city.
				if (!Where || FString(Kind) != "dolls")
				{
					continue;
				}
				if (!Reach.Contains(PerMap.Key))
				{
					Reach.Add(PerMap.Key, ReachableOnFoot(*Where));
				}
				// Taken after the Add above and used before the next one, because adding to the
				// map can move its entries.
				const TArray<uint8>& OnFoot = Reach[PerMap.Key];
				const int32 Cell = CellAt(*Where, Spot->GetNumberField("x"), Spot->GetNumberField("y"));
				Reachable += Cell != INDEX_NONE && OnFoot[Cell] ? 1 : 0;
			}
		}
	}
	// The total over all cities, so a single city may have few reachable dolls or none.
	EXPECT_GE(Reachable, 10);
}
