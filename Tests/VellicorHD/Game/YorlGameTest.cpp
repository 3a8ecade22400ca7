/*
 * Checks how the game subsystem reads cities.json and catalog.json while its game instance starts,
 * and how its lookups, feed and title card behave afterwards. A test writes the data files it
 * needs, calls Start(), which brings up the subsystem and its data, and compares the result with
 * values worked out by hand. The data must therefore be in place before Start(), and so must a
 * FWarningCapture that is to see the loading. Tests that depend on time switch to the virtual
 * clock first, and TearDown() brings the real one back.
 */
#include "Game/YorlGame.h"
#include "../../Engine/Core/TemporaryProject.h"
#include "Backend/YorlNet.h"
#include "Base64.h"
#include "City/YorlRoads.h"
#include "FileHelper.h"
#include "GameInstance.h"
#include "Logging.h"
#include "Paths.h"
#include "PlatformTime.h"
#include "UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Encodes one byte per tile, row by row, as the Base64 text in which cities.json carries a grid.
FString TilesText(const std::vector<uint8>& Codes)
{
	TArray<uint8> Bytes;
	for (const uint8 Code : Codes)
	{
		Bytes.Add(Code);
	}
	return FBase64::Encode(Bytes);
}

// A game instance over a project folder of its own, whose Content/Data files each test writes before it starts
// the instance.
class YorlGameTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Project = TemporaryProject.Path();
		std::filesystem::create_directories(Project / "Content" / "Data");
	}

	void TearDown() override
	{
		// Null if the test never started an instance or has already shut its last one down itself.
		if (Instance)
		{
			Instance->Shutdown();
			Instance->MarkAsGarbage();
			CollectGarbage();
		}
		// The clock is global, so a virtual one left on would reach into the next test.
		FPlatformTime::UseRealClock();
	}

	void WriteData(const char* File, const FString& Text)
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, FString((Project / "Content" / "Data" / File).string())));
	}

	// Init() creates the subsystems, and the city and catalogue data are loaded by the time it
	// returns. The reference is valid until the instance is shut down and collected.
	UYorlGame& Start()
	{
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		UYorlGame* Game = Instance->GetSubsystem<UYorlGame>();
		check(Game);
		return *Game;
	}

	// Owns the folder that Project points into, so it has to live as long as the test.
	FTemporaryProject TemporaryProject;
	std::filesystem::path Project;
	UGameInstance* Instance = nullptr;
};

// Collects the warnings written while it lives.
class FWarningCapture
{
public:
	// The sink holds this object's address, so the capture must stay where it was built. Text of
	// other verbosities is dropped, and nothing is passed on to the previous sink in the meantime.
	FWarningCapture()
	{
		Previous = FLog::SetSink(
		    [this](const FLogCategory&, ELogVerbosity Verbosity, const FString& Text)
		    {
			    if (Verbosity == ELogVerbosity::Warning)
			    {
				    Lines.Add(Text);
			    }
		    });
	}
	// Puts back the sink found at construction, so nested captures have to end in reverse order.
	~FWarningCapture() { FLog::SetSink(Previous); }

	TArray<FString> Lines;

private:
	FLog::FSink Previous;
};

// The two rectangles overlap from (50, 20) to (100, 50), which the search for the nearest building
// relies on. The airport leaves out most fields, to show what a missing one reads as.
const char* const TwoBuildingCity = R"({"town": {
	"name": "Town", "spawn": {"x": 40.5, "y": -8}, "W": 4, "H": 2,
	"buildings": [
		{"id": 7, "type": "library", "name": "Stacks", "title": "The Stacks", "address": "1 Page Row",
		 "service": "shop", "serviceLabel": "BOOKS", "x": 0, "y": 0, "w": 100, "h": 50,
		 "basePrice": 90000, "servicePrice": 25, "income": 12.5, "airport": false},
		{"id": 8, "type": "airport", "x": 50, "y": 20, "w": 100, "h": 100, "airport": true}
	]}})";
} // namespace

TEST_F(YorlGameTest, ComesUpWhicheverSubsystemIsMadeFirst)
{
	// Asks for the game before the network subsystem it works with. The order is a global setting,
	// so it is cleared again right after the start.
	UGameInstance::SetSubsystemOrderForTesting({"YorlGame", "YorlNet"});
	WriteData("cities.json", TwoBuildingCity);

	UYorlGame& Game = Start();
	UGameInstance::SetSubsystemOrderForTesting({});

	EXPECT_NE(Instance->GetSubsystem<UYorlNet>(), nullptr);
	EXPECT_NE(Game.Cities.Find("town"), nullptr);
}

TEST_F(YorlGameTest, CityRecordsReadEveryField)
{
	WriteData("cities.json", TwoBuildingCity);

	const UYorlGame& Game = Start();

	// Lookup ignores case, while the id keeps the spelling of the file, as the comparison two
	// lines on shows.
	const FYorlCity* City = Game.Cities.Find("TOWN");
	ASSERT_NE(City, nullptr);
	EXPECT_TRUE(City->Id.Equals("town", ESearchCase::CaseSensitive));
	EXPECT_EQ(City->Name, "Town");
	EXPECT_EQ(City->Spawn, FVector2D(40.5, -8.0));
	EXPECT_EQ(City->W, 4);
	EXPECT_EQ(City->H, 2);
	ASSERT_EQ(City->Buildings.Num(), 2);
	const FYorlBuilding& Library = City->Buildings[0];
	EXPECT_EQ(Library.Id, 7);
	EXPECT_EQ(Library.Type, "library");
	EXPECT_EQ(Library.Name, "Stacks");
	EXPECT_EQ(Library.Title, "The Stacks");
	EXPECT_EQ(Library.Address, "1 Page Row");
	EXPECT_EQ(Library.Service, "shop");
	EXPECT_EQ(Library.ServiceLabel, "BOOKS");
	EXPECT_EQ(Library.W, 100.f);
	EXPECT_EQ(Library.H, 50.f);
	EXPECT_EQ(Library.BasePrice, 90000);
	EXPECT_EQ(Library.ServicePrice, 25);
	EXPECT_EQ(Library.Income, 12.5);
	EXPECT_FALSE(Library.bAirport);
	const FYorlBuilding& Airport = City->Buildings[1];
	EXPECT_EQ(Airport.Id, 8);
	EXPECT_TRUE(Airport.bAirport);
	// Fields missing from the record read as empty text and 0.
	EXPECT_TRUE(Airport.Name.IsEmpty());
	EXPECT_EQ(Airport.BasePrice, 0);
	EXPECT_TRUE(City->Hangouts.IsEmpty());
}

TEST_F(YorlGameTest, TilesAreSizedToTheGrid)
{
	struct FCase
	{
		const char* Id;
		std::vector<uint8> Expected;
	};
	// A 2 by 2 grid needs four codes: three are filled up with 0, six are cut after the fourth,
	// and a city without tiles gets four zeros.
	const FCase Cases[] = {
	    {"short", {7, 6, 15, 0}},
	    {"long", {7, 6, 15, 13}},
	    {"none", {0, 0, 0, 0}},
	};
	const FString Cities = FString::Printf(
	    R"({"short": {"W": 2, "H": 2, "tiles": "%s"}, "long": {"W": 2, "H": 2, "tiles": "%s"},
			"none": {"W": 2, "H": 2}})",
	    *TilesText({7, 6, 15}), *TilesText({7, 6, 15, 13, 14, 14}));
	WriteData("cities.json", Cities);

	const UYorlGame& Game = Start();

	for (const FCase& Case : Cases)
	{
		const FYorlCity* City = Game.Cities.Find(Case.Id);
		ASSERT_NE(City, nullptr) << Case.Id;
		EXPECT_EQ(City->Tiles, TArray<uint8>(std::vector<uint8>(Case.Expected))) << Case.Id;
		// The arrays derived from the grid have one entry per cell too, even where the file gave
		// no tiles.
		EXPECT_EQ(City->DiagonalMask.Num(), 4) << Case.Id;
		EXPECT_EQ(City->JunctionOf.Num(), 4) << Case.Id;
	}
}

TEST_F(YorlGameTest, InvalidCitiesAreSkippedWithAWarningAndTheRestLoads)
{
	// Covers a negative size, sizes that are too large, text that is not Base64 and tiles that are
	// not text. A city of 0 by 0 is valid, and the good ones stand first and last to show that a
	// bad record does not end the loading.
	const FString Cities = FString::Printf(
	    R"({"before": {"W": 1, "H": 1, "tiles": "%s"},
			"negative": {"W": -3, "H": 2},
			"wide": {"W": 4097, "H": 1},
			"tall": {"W": 1, "H": 1e12},
			"garbled": {"W": 1, "H": 1, "tiles": "not base64!"},
			"numeric": {"W": 1, "H": 1, "tiles": 12},
			"empty": {"W": 0, "H": 0},
			"after": {"W": 1, "H": 1, "tiles": "%s"}})",
	    *TilesText({6}), *TilesText({13}));
	WriteData("cities.json", Cities);
	FWarningCapture Warnings;

	const UYorlGame& Game = Start();

	for (const char* Id : {"before", "after", "empty"})
	{
		EXPECT_NE(Game.Cities.Find(Id), nullptr) << Id;
	}
	const char* Skipped[] = {"negative", "wide", "tall", "garbled", "numeric"};
	for (const char* Id : Skipped)
	{
		EXPECT_EQ(Game.Cities.Find(Id), nullptr) << Id;
		// The warning has to name the city, so that the bad record can be found in the file.
		EXPECT_TRUE(Warnings.Lines.ContainsByPredicate([Id](const FString& Line) { return Line.Contains(Id); })) << Id;
	}
	EXPECT_EQ(Game.Cities.Num(), 3);
	EXPECT_EQ(Game.Cities.Find("after")->Tiles, TArray<uint8>({13}));
}

TEST_F(YorlGameTest, RoadPassesRunOnEveryCityAsItLoads)
{
	// A crossing of two roads two cells wide and a stray stretch of road too short for a band.
	std::vector<uint8> Tiles(20 * 20, 0);
	for (int32 I = 0; I < 20; ++I)
	{
		// A cell's index is y * 20 + x: rows 8 and 9 form one road, columns 4 and 5 the other.
		Tiles[8 * 20 + I] = Tiles[9 * 20 + I] = 1;
		Tiles[I * 20 + 4] = Tiles[I * 20 + 5] = 1;
	}
	for (int32 X = 12; X < 16; ++X)
	{
		// Four cells in row 15, only one cell high and touching neither road.
		Tiles[15 * 20 + X] = 1;
	}
	WriteData("cities.json",
	          FString::Printf(R"({"lostvalley": {"W": 20, "H": 20, "tiles": "%s"}})", *TilesText(Tiles)));

	const UYorlGame& Game = Start();

	const FYorlCity* City = Game.Cities.Find("lostvalley");
	ASSERT_NE(City, nullptr);
	// The stray stretch is turned into sidewalk, while the real road keeps its code.
	EXPECT_EQ(City->Tiles[15 * 20 + 12], YorlTile::Sidewalk);
	EXPECT_EQ(City->Tiles[8 * 20 + 12], YorlTile::Road);
	ASSERT_EQ(City->Junctions.Num(), 1);
	// The junction starts where the two roads first meet, at column 4 and row 8. Cell (5, 9), its
	// opposite corner, refers back to it by its index, 0.
	EXPECT_EQ(City->Junctions[0].MinX, 4);
	EXPECT_EQ(City->Junctions[0].MinY, 8);
	EXPECT_EQ(City->JunctionOf[9 * 20 + 5], 0);
	EXPECT_TRUE(City->Lots.IsEmpty());
}

TEST_F(YorlGameTest, CatalogueIsReadFilteredAndSorted)
{
	// The entries are deliberately out of order and mixed with ones that must be dropped, so that
	// a load in file order or without filters fails.
	WriteData("catalog.json", R"({
		"weapons": {
			"rifle": {"name": "Rifle", "cost": 9000, "ammoMax": 90, "dmg": 34.9},
			"fists": {"name": "Fists", "cost": 0, "ammoMax": 0, "dmg": 8},
			"pistol": {"name": "Pistol", "cost": 1200, "ammoMax": 120, "dmg": -12.7}
		},
		"items": {
			"rope": {"label": "Rope", "desc": "Ten metres", "kind": "tool", "price": 40},
			"medkit": {"label": "Medkit", "desc": "Heals", "kind": "heal", "price": 250}
		},
		"cars": {
			"car_sedan": {"sellValue": 1200, "label": "Sedan", "price": 0, "accel": 7, "maxSpeed": 150.9, "turn": 0.8},
			"plane_light": {"sellValue": 50000, "label": "Light Plane", "price": 100000},
			"CAR_Van": {"label": "Van", "price": 1800},
			"car_cheap": {"sellValue": 300.75, "price": 0.5},
			"police_cruiser": {"label": "Cruiser", "price": 1}
		},
		"jobs": {
			"guard": {"name": "Guard", "minEdu": 1, "payPerSec": 2.5, "buildingTypes": ["bank", "museum"]},
			"laundry": {"name": "Laundry", "prisonOnly": true, "payPerSec": 9},
			"volunteer": {"name": "Volunteer", "payPerSec": 0},
			"debtor": {"name": "Debtor", "payPerSec": -1},
			"clerk": {"name": "Clerk", "minEdu": 0, "payPerSec": 1.25, "buildingTypes": ["shop"]}
		},
		"edu": [
			{"name": "School", "studyTime": 0, "tuition": 0},
			{"name": "College", "studyTime": 90.5, "tuition": 4000}
		],
		"fares": {"zaziroradoz": {"florida": 900, "vegas": 2500.9}}
	})");

	const UYorlGame& Game = Start();

	// Sorted by rising cost: 0, 1200, 9000. Damage loses its fraction towards zero, so -12.7
	// becomes -12 and not -13.
	ASSERT_EQ(Game.Weapons.Num(), 3);
	EXPECT_EQ(Game.Weapons[0].Id, "fists");
	EXPECT_EQ(Game.Weapons[1].Id, "pistol");
	EXPECT_EQ(Game.Weapons[1].Dmg, -12.f);
	EXPECT_EQ(Game.Weapons[2].Id, "rifle");
	EXPECT_EQ(Game.Weapons[2].Name, "Rifle");
	EXPECT_EQ(Game.Weapons[2].Cost, 9000);
	EXPECT_EQ(Game.Weapons[2].AmmoMax, 90);
	EXPECT_EQ(Game.Weapons[2].Dmg, 34.f);

	ASSERT_EQ(Game.ItemDefs.Num(), 2);
	EXPECT_EQ(Game.ItemDefs[0].Id, "rope");
	EXPECT_EQ(Game.ItemDefs[0].Desc, "Ten metres");
	EXPECT_EQ(Game.ItemDefs[0].Kind, "tool");
	EXPECT_EQ(Game.ItemDefs[1].Id, "medkit");
	EXPECT_EQ(Game.ItemDefs[1].Price, 250);

	struct FExpectedCar
	{
		const char* Id;
		int64 Price;
	};
	// Only ids starting with "car_" in any case count, which drops the plane and the cruiser. A
	// price that comes to 0 is replaced by twice the sell value: 2 * 1200 = 2400 for the sedan,
	// and 2 * 300.75 = 601.5, cut to 601, for the cheap car, whose 0.5 counts as 0. The van keeps
	// its own 1800. The order is by the final price.
	const FExpectedCar Cars[] = {{"car_cheap", 601}, {"CAR_Van", 1800}, {"car_sedan", 2400}};
	ASSERT_EQ(Game.CarModels.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_TRUE(Game.CarModels[Index].Id.Equals(Cars[Index].Id, ESearchCase::CaseSensitive)) << Index;
		EXPECT_EQ(Game.CarModels[Index].Price, Cars[Index].Price) << Index;
	}
	const FYorlCarModel& Sedan = Game.CarModels[2];
	EXPECT_EQ(Sedan.Label, "Sedan");
	EXPECT_EQ(Sedan.Accel, 7);
	EXPECT_EQ(Sedan.MaxSpeed, 150);
	EXPECT_FLOAT_EQ(Sedan.Turn, 0.8f);

	// Jobs for prison only and jobs that pay 0 or less are left out. The clerk comes before the
	// guard although the file lists it last.
	ASSERT_EQ(Game.Jobs.Num(), 2);
	EXPECT_EQ(Game.Jobs[0].Id, "clerk");
	EXPECT_EQ(Game.Jobs[1].Id, "guard");
	EXPECT_EQ(Game.Jobs[1].MinEdu, 1);
	EXPECT_EQ(Game.Jobs[1].PayPerSec, 2.5);
	EXPECT_EQ(Game.Jobs[1].BuildingTypes, TArray<FString>({"bank", "museum"}));

	ASSERT_EQ(Game.EduSteps.Num(), 2);
	EXPECT_EQ(Game.EduSteps[1].Name, "College");
	EXPECT_EQ(Game.EduSteps[1].StudyTime, 90.5f);
	EXPECT_EQ(Game.EduSteps[1].Tuition, 4000);

	// Fares are found in any case and lose their fraction, 2500.9 to 2500. They hold for one
	// direction only: the way back from florida is not listed and costs the default.
	EXPECT_EQ(Game.Fare("zaziroradoz", "florida"), 900);
	EXPECT_EQ(Game.Fare("ZaziroRadoz", "VEGAS"), 2500);
	EXPECT_EQ(Game.Fare("zaziroradoz", "oceana"), UYorlGame::DefaultFare);
	EXPECT_EQ(Game.Fare("florida", "zaziroradoz"), 1500);
}

TEST_F(YorlGameTest, NumbersOutOfRangeAreHeldAtTheBound)
{
	// Converting a double that does not fit the target integer is undefined in C++, so the values
	// must be limited before the cast. Twice 1e308 even exceeds a double and becomes infinite, and
	// that price must end at the bound as well.
	WriteData("catalog.json", R"({
		"weapons": {"huge": {"cost": 1e300, "ammoMax": -1e300, "dmg": 1e300}},
		"cars": {"car_gold": {"sellValue": 1e308, "price": 0}}
	})");

	const UYorlGame& Game = Start();

	ASSERT_EQ(Game.Weapons.Num(), 1);
	EXPECT_EQ(Game.Weapons[0].Cost, std::numeric_limits<int64>::max());
	EXPECT_EQ(Game.Weapons[0].AmmoMax, std::numeric_limits<int32>::lowest());
	EXPECT_EQ(Game.Weapons[0].Dmg, std::numeric_limits<float>::max());
	ASSERT_EQ(Game.CarModels.Num(), 1);
	EXPECT_EQ(Game.CarModels[0].Price, std::numeric_limits<int64>::max());
}

TEST_F(YorlGameTest, MissingOrBrokenFilesLeaveEverythingEmpty)
{
	struct FCase
	{
		const char* Name;
		const char* Cities; // null: no file
		const char* Catalog;
	};
	// The case without files has to come first, because the files written for the other one stay
	// in the shared project folder. There the first text is cut off in the middle, and the second
	// is valid JSON but an array instead of an object.
	const FCase Cases[] = {
	    {"no files", nullptr, nullptr},
	    {"broken files", "{\"town\": {\"W\": 4,", "[1, 2]"},
	};
	for (const FCase& Case : Cases)
	{
		if (Case.Cities)
		{
			WriteData("cities.json", Case.Cities);
			WriteData("catalog.json", Case.Catalog);
		}
		FWarningCapture Warnings;
		UYorlGame& Game = Start();

		for (const char* File : {"cities.json", "catalog.json"})
		{
			EXPECT_TRUE(Warnings.Lines.ContainsByPredicate([File](const FString& Line) { return Line.Contains(File); }))
			    << Case.Name << ": " << File;
		}
		EXPECT_TRUE(Game.Cities.IsEmpty()) << Case.Name;
		EXPECT_TRUE(Game.Weapons.IsEmpty() && Game.ItemDefs.IsEmpty() && Game.CarModels.IsEmpty()) << Case.Name;
		EXPECT_TRUE(Game.Jobs.IsEmpty() && Game.EduSteps.IsEmpty() && Game.Fares.IsEmpty()) << Case.Name;
		// Lookups on empty data must answer with nothing, or with the default fare, instead of
		// failing.
		EXPECT_EQ(Game.Cities.Find("town"), nullptr) << Case.Name;
		EXPECT_EQ(Game.BuildingNear("town", FVector2D(0.0, 0.0), 100.f), nullptr) << Case.Name;
		EXPECT_EQ(Game.Fare("town", "city"), 1500) << Case.Name;
		EXPECT_EQ(Game.JobDef("clerk"), nullptr) << Case.Name;

		// Each case needs a fresh instance, so this one is taken down here; the null pointer keeps
		// TearDown() from doing it again.
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
		Instance = nullptr;
	}
}

TEST_F(YorlGameTest, BuildingNearFindsTheClosestRectangleWithinTheRadius)
{
	// The library covers (0, 0) to (100, 50), the airport (50, 20) to (150, 120).
	WriteData("cities.json", TwoBuildingCity);
	WriteData("catalog.json", "{}");
	const UYorlGame& Game = Start();

	struct FCase
	{
		const char* Name;
		const char* MapId;
		FVector2D Point;
		float Radius;
		int32 ExpectedId; // 0 for none
	};
	// The distance runs to the nearest point of the rectangle, is 0 inside it, and has to be less
	// than the radius. So radius 0 finds nothing even inside, and (200, 100), which is 50 from the
	// airport's right edge at x = 150, is found with 50.01 but not with 50. From (130, 140) the
	// airport is 20 away and the library about 95. On a tie the building listed first wins.
	const FCase Cases[] = {
	    {"inside, tiny radius", "town", {10.3, 10.7}, 0.0001f, 7},
	    {"inside, radius 0", "town", {10.3, 10.7}, 0.f, 0},
	    {"inside both: the first wins", "town", {60.0, 30.0}, 44.f, 7},
	    {"inside the second only", "town", {140.0, 110.0}, 44.f, 8},
	    {"nearer to the second", "town", {130.0, 140.0}, 44.f, 8},
	    {"exactly at the radius", "town", {200.0, 100.0}, 50.f, 0},
	    {"just inside the radius", "town", {200.0, 100.0}, 50.01f, 8},
	    {"map id in other case", "TOWN", {10.0, 10.0}, 1.f, 7},
	    {"unknown city", "nowhere", {10.0, 10.0}, 1000.f, 0},
	};
	for (const FCase& Case : Cases)
	{
		const FYorlBuilding* Found = Game.BuildingNear(Case.MapId, Case.Point, Case.Radius);
		EXPECT_EQ(Found ? Found->Id : 0, Case.ExpectedId) << Case.Name;
	}
}

TEST_F(YorlGameTest, FeedKeepsTheLastSixLinesInOrder)
{
	// Set before the start, so that the times stamped on the lines are exact.
	FPlatformTime::UseVirtualClock(50.0);
	UYorlGame& Game = Start();

	for (int32 Line = 1; Line <= 7; ++Line)
	{
		Game.Feed(FString::Printf("LINE %d", Line));
		FPlatformTime::AdvanceVirtualClock(1.0);
	}

	ASSERT_EQ(Game.FeedLines.Num(), 6);
	for (int32 Index = 0; Index < 6; ++Index)
	{
		EXPECT_EQ(Game.FeedLines[Index].Value, FString::Printf("LINE %d", Index + 2));
		EXPECT_EQ(Game.FeedLines[Index].Key, 51.0 + Index);
	}
}

TEST_F(YorlGameTest, ShowCardReplacesTheCardTimedFromTheLastCall)
{
	FPlatformTime::UseVirtualClock(10.0);
	UYorlGame& Game = Start();

	Game.ShowCard("CHAPTER ONE", "PETALS");
	FPlatformTime::AdvanceVirtualClock(2.0);
	Game.ShowCard("WASTED", "");

	EXPECT_EQ(Game.CardTitle, "WASTED");
	EXPECT_TRUE(Game.CardSubtitle.IsEmpty());
	// The second call came at 10 + 2 seconds, and its time replaces that of the first card.
	EXPECT_EQ(Game.CardTime, 12.0);
}

TEST_F(YorlGameTest, JobDefFindsCatalogueJobsInAnyCase)
{
	WriteData("catalog.json", R"({"jobs": {
		"clerk": {"name": "Clerk", "payPerSec": 1},
		"laundry": {"name": "Laundry", "prisonOnly": true, "payPerSec": 9}}})");
	const UYorlGame& Game = Start();

	const FYorlJob* Clerk = Game.JobDef("CLERK");
	ASSERT_NE(Clerk, nullptr);
	EXPECT_EQ(Clerk->Name, "Clerk");
	// Jobs for prison only are dropped on loading, so the lookup cannot find this one although the
	// file has it.
	EXPECT_EQ(Game.JobDef("laundry"), nullptr);
	EXPECT_EQ(Game.JobDef(""), nullptr);
}

TEST_F(YorlGameTest, StartsWithTheDefaultsOfANewSession)
{
	// No data files are written and no frame is run, so these are the values that hold before any
	// profile has arrived.
	const UYorlGame& Game = Start();

	EXPECT_EQ(Game.Cash, 0);
	EXPECT_EQ(Game.Weapon, "fists");
	EXPECT_EQ(Game.CurrentMapId, "zaziroradoz");
	EXPECT_FALSE(Game.bProfileLoaded);
	EXPECT_EQ(Game.Mission.Count, 1);
	EXPECT_FALSE(Game.Mission.bActive);
	EXPECT_TRUE(Game.FeedLines.IsEmpty());
}
