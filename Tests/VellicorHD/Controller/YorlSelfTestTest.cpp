#include "../City/YorlTileArt.h"
#include "../Backend/YorlBackendFixture.h"
#include "YorlControllerWorld.h"

#include "CommandLine.h"
#include "ConsoleManager.h"
#include "CoreGlobals.h"
#include "ExecFunction.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "World/YorlWorldSync.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Three road rows between sidewalks, 20 tiles wide: a street spot along row 1 and a straight along row 3.
const std::vector<std::string> SelfTown = {
    "ssssssssssssssssssss", "ssssssssssssssssssss", "####################",
    "####################", "####################", "ssssssssssssssssssss",
};

FYorlBuilding MakeBuilding(const char* Service, const char* Type, float X, float Y, bool bAirport = false)
{
	FYorlBuilding Building;
	Building.Service = Service;
	Building.Type = Type;
	Building.Name = Type;
	Building.X = X;
	Building.Y = Y;
	Building.W = 40.f;
	Building.H = 20.f;
	Building.bAirport = bAirport;
	return Building;
}

// The controller's level with a small city of its own under the level's map id, its world director and the player
// character on the street, over the shipped content; a stand-in for the engine's screenshot command records the
// file name of every picture asked for.
class YorlSelfTestTest : public FYorlControllerWorld
{
protected:
	void SetUp() override
	{
		FYorlControllerWorld::SetUp();
		ResetEngineExitRequest();
		FYorlCity City = YorlTileArt::MakeCity("zaziroradoz", SelfTown);
		City.Buildings = {MakeBuilding("weapons", "gun_shop", 10, 10), MakeBuilding("", "bank", 200, 10),
		                  MakeBuilding("", "hangar", 300, 40, true), MakeBuilding("airport", "terminal", 400, 40)};
		Game->Cities.Add("zaziroradoz", std::move(City));
		Director = World()->SpawnActorDeferred<AYorlWorldSync>(StaticClass<AYorlWorldSync>(), FTransform::Identity);
		Director->MapId = "zaziroradoz";
		Director->Sy = -1.f;
		Director->FinishSpawning(FTransform::Identity);
		PC = Player();
		PC->Possess(World()->SpawnActor<AYorlCharacter>(FVector(625.0, -625.0, 200.0)));
		IConsoleManager::Get().RegisterConsoleCommand(
		    "screenshot", "records the picture asked for", [this](const TArray<FString>& Args, UWorld*)
		    { Pictures.push_back(std::filesystem::path(*Args[0]).stem().string()); });
	}
	void TearDown() override
	{
		IConsoleManager::Get().UnregisterConsoleCommand("screenshot");
		ResetEngineExitRequest();
		FYorlControllerWorld::TearDown();
	}

	// Starts the self-test under CommandLine and runs it for Seconds.
	void RunSelfTest(const char* CommandLine, float Seconds)
	{
		FCommandLine::Set(CommandLine);
		PC->YorlSelfTest();
		Wait(Seconds);
	}
	bool Fed(const FString& Line) const
	{
		return Game->FeedLines.ContainsByPredicate([&Line](const TPair<double, FString>& Fed)
		                                           { return Fed.Value.Equals(Line, ESearchCase::CaseSensitive); });
	}

	AYorlPlayerController* PC = nullptr;
	AYorlWorldSync* Director = nullptr;
	std::vector<std::string> Pictures;
};

TEST_F(YorlSelfTestTest, EachModeTakesItsPicturesInOrderAndEndsTheRun)
{
	struct FCase
	{
		const char* CommandLine;
		std::vector<std::string> Pictures;
		// The step that stops the run.
		int32 LastStep;
	};
	const FCase Cases[] = {
	    {"-selftest",
	     {"00_street", "01_weapons", "02_heal", "03_market", "04_car_sale", "05_airport", "06_exchange",
	      "07_stock_exchange", "08_bank", "11_phone", "12_stocks", "13_casino", "14_ringing", "15_call",
	      "17_drive_straight", "18_drive_turn", "19_drive_drift"},
	     20},
	    {"-selftest -looktest",
	     {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9", "l10", "l11", "l12"},
	     13},
	    {"-selftest -crimetest",
	     {"c0_talk", "c1_star", "c9_police", "c11_police", "c13_police", "c15_police", "c17_police"},
	     18},
	    {"-selftest -meleetest", {"m0_people", "m1_punch", "m2_punch", "m3_punch", "m4_after"}, 3},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.CommandLine);
		Pictures.clear();
		ResetEngineExitRequest();
		// One step every 2.5 s from the start; the run goes on a while past the last one.
		RunSelfTest(Case.CommandLine, 2.5f * (Case.LastStep + 1) - 0.3f);
		EXPECT_FALSE(IsEngineExitRequested()) << "not yet at the last step";
		Wait(5.f);
		EXPECT_EQ(Pictures, Case.Pictures);
		EXPECT_TRUE(IsEngineExitRequested());
		EXPECT_EQ(PC->SelfTestIndex, Case.LastStep + 1) << "the step timer stopped";
	}
}

TEST_F(YorlSelfTestTest, DriveTestTakesACarDownTheStraightUnderTheAutopilot)
{
	RunSelfTest("-selftest -drivetest", 26.f);
	EXPECT_EQ(Pictures, (std::vector<std::string>{"d0_start", "d2", "d4", "d6", "d8"}));
	const AYorlCar* Car = PC->GetPawn<AYorlCar>();
	ASSERT_NE(Car, nullptr);
	EXPECT_EQ(Car->ModelPath, "/Game/Vehicles/car_supercar/StaticMeshes/car_supercar.car_supercar");
	EXPECT_NE(Car->Driver, nullptr);
	EXPECT_FALSE(PC->GetWorldTimerManager().IsTimerActive(PC->AutopilotTimer));
}

TEST_F(YorlSelfTestTest, RestartingBeginsAgainAtTheFirstStep)
{
	RunSelfTest("-selftest -meleetest", 2.6f);
	PC->YorlSelfTest();
	Wait(2.6f);
	EXPECT_EQ(Pictures, (std::vector<std::string>{"m0_people", "m0_people"}));
}

TEST_F(YorlSelfTestTest, RefusedOutsideARunOnATestSave)
{
	RunSelfTest("-offline", 10.f);
	EXPECT_EQ(PC->SelfTestIndex, -1);
	EXPECT_TRUE(Pictures.empty());
}

TEST_F(YorlSelfTestTest, GotoStandsInFrontOfTheFirstMatchingBuilding)
{
	struct FCase
	{
		const char* What;
		// Index of the building reached in the city's order.
		int32 Building;
	};
	// "airport" takes the first airport in the city's order: the hangar by its flag, before the terminal.
	const FCase Cases[] = {{"weapons", 0}, {"BANK", 1}, {"airport", 2}, {"terminal", 3}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		const FYorlBuilding& Target = Game->Cities.FindChecked("zaziroradoz").Buildings[Case.Building];
		ASSERT_TRUE(FExecFunction::Call(*PC, {"YorlGoto", Case.What}));
		const FVector At = PC->GetPawn()->GetActorLocation();
		EXPECT_NEAR(At.X, (Target.X + 20.0) * 6.25, 1e-3);
		EXPECT_NEAR(At.Y, -(Target.Y + 20.0 + 20.0) * 6.25, 1e-3);
		EXPECT_NEAR(At.Z, 500.0, 1e-3);
		// Sy -1: the building lies toward +Y.
		EXPECT_NEAR(PC->GetControlRotation().Pitch, -10.0, 1e-3);
		EXPECT_NEAR(PC->GetControlRotation().Yaw, 90.0, 1e-3);
	}
	const FVector Before = PC->GetPawn()->GetActorLocation();
	PC->YorlGoto("nowhere");
	EXPECT_EQ(PC->GetPawn()->GetActorLocation(), Before);
}

TEST_F(YorlSelfTestTest, CashShowsTheCashAndChangesNothing)
{
	Game->Cash = 2500;
	ASSERT_TRUE(FExecFunction::Call(*PC, {"YorlCash", "9000"}));
	EXPECT_TRUE(Fed("cash is 2500 (server-held; not changed)"));
	EXPECT_EQ(Game->Cash, 2500);
}
} // namespace

namespace
{
class YorlSelfTestSaveTest : public FBackendTest
{
};

TEST_F(YorlSelfTestSaveTest, SelfTestRunPlaysOnANewSaveOfItsOwn)
{
	const std::string Normal = "{\"cash\":77}";
	WriteFile(SavedPath("yorl-story-save.json"), Normal);
	WriteFile(SavedPath("yorl-self-test.json"), "{\"cash\":5}");
	StartGame("-selftest");
	EXPECT_TRUE(Local()->GetSavePath().EndsWith("yorl-self-test.json"));
	EXPECT_EQ(Ask("/profile").Cash(), 2500) << "a new save, not the one an earlier run left";
	Ask("/tx/earn/mug");
	EXPECT_EQ(ReadFile(SavedPath("yorl-story-save.json")), Normal);
}
} // namespace
