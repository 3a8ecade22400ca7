/*
 * Runs a trailer actor through its shots in a small made-up city and checks what it stages, when
 * it captures and where the frames go. The actor waits out its warm-up, sets up the scene, waits
 * for the shot's start, asks for one screenshot a frame and finally requests the engine's exit.
 * The fixture replaces the screenshot command with a recorder and steps the level until that
 * request, so frame counts can be compared exactly. The exit request, the console command and the
 * cinema flag outlast a single trailer and have to be reset. Two further groups check the route
 * builder alone and the save used by a trailer run.
 */
#include "UI/YorlHUD.h"
#include "SelfTest/YorlTrailer.h"
#include "../../Engine/Core/LogCapture.h"
#include "../Backend/YorlBackendFixture.h"
#include "../City/YorlCityWorldTest.h"
#include "../City/YorlTileArt.h"
#include "Backend/YorlNet.h"
#include "ConsoleManager.h"
#include "CoreGlobals.h"
#include "Paths.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "Pawns/YorlNpc.h"
#include "PlayerController.h"
#include "World/YorlWorldSync.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Exact in binary, so the clock adds up without rounding and frame counts are exact.
constexpr float FrameStep = 1.f / 32.f;

// A street of three road rows with sidewalk on both sides: a 20-tile curb along row 1 and a 20-tile straight
// along row 3 (road above and below it).
const std::vector<std::string> TrailTown = {
    "ssssssssssssssssssss", "ssssssssssssssssssss", "####################",
    "####################", "####################", "ssssssssssssssssssss",
};

// The curb's point on tile (3, 1), the candidate nearest the character, and the centre of the straight's first tile (0,
// 3), in cm.
constexpr double CurbX = (32 * 3 + 16) * 6.25, CurbY = (32 * 1 + 22) * 6.25;
// A tile is 200 cm, or 32 units of 6.25 cm. The curb point is thus (700, 337.5) and the straight's
// first centre (100, 700).
constexpr double StraightX = 0.5 * 200.0, StraightY = 3.5 * 200.0;

// A level of the small city with its director, the player character on the street and the first player
// controller; a stand-in for the engine's screenshot command records every file asked for.
class YorlTrailerTest : public FYorlCityWorldTest
{
protected:
	void SetUp() override
	{
		FYorlCityWorldTest::SetUp();
		// A request left over from earlier would end RunToExit after 0 frames.
		ResetEngineExitRequest();
		UseCity(YorlTileArt::MakeCity("trailtown", TrailTown));
		// Spawning is deferred so that MapId is set before the director begins play, and the city
		// is put in place before that.
		Director = World->SpawnActorDeferred<AYorlWorldSync>(StaticClass<AYorlWorldSync>(), FTransform::Identity);
		Director->MapId = "trailtown";
		Director->FinishSpawning(FTransform::Identity);
		Controller = World->SpawnActor<APlayerController>();
		Me = World->SpawnActor<AYorlCharacter>(FVector(625.0, 500.0, 200.0));
		Controller->Possess(Me);
		// The recorder keeps only the first argument, which is the whole path as long as that
		// holds no blank.
		IConsoleManager::Get().RegisterConsoleCommand("screenshot", "records the file asked for",
		                                              [this](const TArray<FString>& Args, UWorld*)
		                                              { Shots.push_back(Args.IsEmpty() ? "" : *Args[0]); });
	}

	void TearDown() override
	{
		// The recorder captures this fixture, so it must be gone before the fixture is destroyed.
		IConsoleManager::Get().UnregisterConsoleCommand("screenshot");
		ResetEngineExitRequest();
		// The cinema mode a shot sets lasts the run.
		AYorlHUD::bCinema = false;
		FYorlCityWorldTest::TearDown();
	}

	// Shot and WarmUp are set after spawning but before the next step, so the trailer's first tick
	// already sees them. A WarmUp of 0.25 s lasts 8 frames.
	AYorlTrailer* SpawnTrailer(const FString& Shot, float WarmUp = 9.f)
	{
		AYorlTrailer* Trailer = World->SpawnActor<AYorlTrailer>();
		Trailer->Shot = Shot;
		Trailer->WarmUp = WarmUp;
		return Trailer;
	}

	// Steps the level until the exit is asked for (at most Limit frames); the frames run.
	int32 RunToExit(int32 Limit)
	{
		int32 Frames = 0;
		// Limit keeps a trailer that does not ask for the exit from hanging the test; the count
		// returned is then Limit itself.
		while (!IsEngineExitRequested() && Frames < Limit)
		{
			Step(FrameStep);
			++Frames;
		}
		return Frames;
	}

	fs::path Saved() const { return fs::path(Project.Path()) / "Saved"; }

	static void Touch(const fs::path& File)
	{
		fs::create_directories(File.parent_path());
		std::ofstream(File) << "x";
	}

	// Every file under the project folder.
	std::set<std::string> ProjectFiles() const
	{
		std::set<std::string> Files;
		// The iterator yields folders as well as files, so even a newly made empty folder changes
		// the set.
		for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Project.Path()))
		{
			Files.insert(Entry.path().string());
		}
		return Files;
	}

	AYorlWorldSync* Director = nullptr;
	APlayerController* Controller = nullptr;
	AYorlCharacter* Me = nullptr;
	std::vector<std::string> Shots;
};

// The window includes both of its ends. For the skyline, 288 warm-up and 16 start frames lead to
// the first capture on frame 304; 256 frames later, on frame 560, comes the last, which makes 257
// pictures numbered 0 to 256.
TEST_F(YorlTrailerTest, ShotCapturesEveryFrameOfItsWindowAndExitsOnTheLast)
{
	struct FCase
	{
		const char* Shot;
		int32 Frames;
	};
	// Start and Length in 1/32 s frames: skyline 0.5 + 8.0, drive 1.0 + 8.0; the frame crossing the end counts.
	const FCase Cases[] = {{"skyline", 8 * 32 + 1}, {"drive", 8 * 32 + 1}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Shot);
		Shots.clear();
		ResetEngineExitRequest();
		AYorlTrailer* Trailer = SpawnTrailer(Case.Shot);
		const int32 WarmUpFrames = 9 * 32;
		const int32 StartFrames = static_cast<int32>(AYorlTrailer::FindShot(Case.Shot)->Start * 32);
		EXPECT_EQ(RunToExit(2000), WarmUpFrames + StartFrames + Case.Frames - 1);
		ASSERT_EQ(static_cast<int32>(Shots.size()), Case.Frames);
		const fs::path Folder = Saved() / "Trailer" / (std::string("trailtown_") + Case.Shot);
		EXPECT_EQ(Shots.front(), (Folder / "f00000.png").string());
		EXPECT_EQ(Shots.back(), (Folder / *AYorlTrailer::FrameFileName(Case.Frames - 1)).string());

		// The exit was asked for on the frame of the last capture; nothing follows it.
		Step(FrameStep);
		EXPECT_EQ(static_cast<int32>(Shots.size()), Case.Frames);
		EXPECT_TRUE(Trailer->bDone);
		Trailer->Destroy();
	}
}

TEST_F(YorlTrailerTest, ValueThatNamesNoShotDeletesNothingAndExitsWithAMessage)
{
	// These files lie where the values below could lead if used as paths: "skyline/../../x"
	// appended to the capture folder's prefix resolves to Saved/x, and "../../x" taken from
	// Saved/Trailer to x in the project folder. Losing one would change the set of files.
	Touch(Saved() / "Trailer" / "trailtown_skyline" / "f00000.png");
	Touch(Saved() / "x" / "keep.txt");
	Touch(Saved() / "yorl-story-save.json");
	Touch(fs::path(Project.Path()) / "x" / "keep.txt");
	const std::set<std::string> Before = ProjectFiles();
	for (const char* Value : {"nope", "../../x", "skyline/../../x", "../Trailer", ""})
	{
		SCOPED_TRACE(Value);
		Shots.clear();
		ResetEngineExitRequest();
		const FLogCapture Log;
		AYorlTrailer* Trailer = SpawnTrailer(Value, 0.25f);
		// Eight frames are just the warm-up of 0.25 s, so the trailer gives up on the frame where
		// it would set up the scene.
		EXPECT_EQ(RunToExit(100), 8);
		EXPECT_TRUE(Trailer->bDone);
		EXPECT_TRUE(Trailer->CaptureFolder.IsEmpty());
		EXPECT_TRUE(Shots.empty());
		EXPECT_TRUE(Log.AnyLineContains(FString::Printf("There is no trailer shot '%s'", Value)));
		EXPECT_EQ(ProjectFiles(), Before);
		Trailer->Destroy();
	}
}

TEST_F(YorlTrailerTest, CaptureFolderIsBuiltFromTheTablesNameAndOnlyItIsEmptied)
{
	const fs::path Own = Saved() / "Trailer" / "trailtown_skyline";
	const fs::path Sibling = Saved() / "Trailer" / "trailtown_street" / "f00000.png";
	// The first file stands for a frame left by an earlier, longer run, which has to go; the
	// second belongs to another shot and has to stay.
	Touch(Own / "f00099.png");
	Touch(Sibling);
	// Shots are found without regard to case, but the folder takes the table's spelling. That is
	// why the path is compared case-sensitively below.
	AYorlTrailer* Trailer = SpawnTrailer("SkyLine", 0.25f);
	while (Shots.empty())
	{
		Step(FrameStep);
	}
	EXPECT_TRUE(Trailer->CaptureFolder.Equals(FString(Own.string().c_str()), ESearchCase::CaseSensitive))
	    << *Trailer->CaptureFolder;
	EXPECT_EQ(Shots.front(), (Own / "f00000.png").string());
	EXPECT_FALSE(fs::exists(Own / "f00099.png"));
	EXPECT_TRUE(fs::exists(Sibling));
}

TEST_F(YorlTrailerTest, SavedFolderWithABlankCapturesNothing)
{
	// The screenshot command would cut the file at the blank and write the frames beside the project.
	const fs::path Blank = fs::path(Project.Path()) / "with blank";
	fs::create_directories(Blank);
	FPaths::SetProjectDir(FString(Blank.string().c_str()));
	const FLogCapture Log;
	AYorlTrailer* Trailer = SpawnTrailer("skyline", 0.25f);
	EXPECT_EQ(RunToExit(100), 8);
	// The project folder is a global setting, so it is put back as soon as the run is over.
	FPaths::SetProjectDir(FString(Project.Path().c_str()));
	EXPECT_TRUE(Trailer->CaptureFolder.IsEmpty());
	EXPECT_TRUE(Shots.empty());
	EXPECT_TRUE(Log.AnyLineContains("holds a blank; nothing is captured"));
}

// Stages one shot after another in the same level and checks the scene on the frame where setup
// has finished. Positions follow from the curb point, the straight's first tile or the shot's own
// spot.
TEST_F(YorlTrailerTest, EachShotStagesItsScene)
{
	using FCheck = std::function<void(const AYorlTrailer&, const AYorlCharacter&, UYorlGame&)>;
	struct FCase
	{
		const char* Shot;
		FCheck Check;
	};
	// Compares X and Y only, to within half a centimetre; the height is left out.
	const auto Near = [](const FVector& Actual, double X, double Y)
	{
		EXPECT_NEAR(Actual.X, X, 0.5);
		EXPECT_NEAR(Actual.Y, Y, 0.5);
	};
	// The skyline's spot is the middle of the map: 20 tiles by 6 are 4000 by 1200 cm, so it lies
	// at (2000, 600).
	const FCase Cases[] = {
	    {"skyline", [&](const AYorlTrailer& T, const AYorlCharacter&, UYorlGame&) { Near(T.Spot, 2000, 600); }},
	    {"street",
	     [&](const AYorlTrailer& T, const AYorlCharacter& C, UYorlGame&)
	     {
		     Near(T.Spot, CurbX, CurbY);
		     EXPECT_EQ(T.Along, FVector(1, 0, 0));
		     EXPECT_EQ(T.Across, FVector(0, 1, 0));
		     // This is X -5300, well outside the map, which starts at 0.
		     Near(C.GetActorLocation(), CurbX - 6000, CurbY);
	     }},
	    {"talk",
	     [&](const AYorlTrailer& T, const AYorlCharacter& C, UYorlGame&)
	     {
		     Near(C.GetActorLocation(), CurbX, CurbY - 60);
		     ASSERT_NE(T.Npc, nullptr);
		     // The other speaker stands 650 cm further along +X on the same line, at (1350,
		     // 277.5).
		     Near(T.Npc->GetActorLocation(), CurbX + 650, CurbY - 60);
		     EXPECT_TRUE(T.Npc->Role.Equals("civilian"));
		     EXPECT_NEAR(Controller->GetControlRotation().Yaw, -8.f, 0.01f);
	     }},
	    {"drive",
	     [&](const AYorlTrailer& T, const AYorlCharacter& C, UYorlGame&)
	     {
		     ASSERT_NE(T.Car, nullptr);
		     EXPECT_TRUE(T.Car->bRemote);
		     EXPECT_TRUE(T.Car->ModelPath.Contains("car_supercar"));
		     // The straight itself has twenty tiles, so a longer route must have turned off its
		     // end instead of stopping there.
		     EXPECT_GT(T.Route.Num(), 20);
		     Near(T.Route[0], StraightX, StraightY);
		     EXPECT_TRUE(C.IsHidden());
	     }},
	    {"pass",
	     [&](const AYorlTrailer& T, const AYorlCharacter&, UYorlGame&)
	     {
		     ASSERT_NE(T.Car, nullptr);
		     EXPECT_NEAR(T.Along.Size(), 1.0, 1e-6);
	     }},
	    {"fight",
	     [&](const AYorlTrailer& T, const AYorlCharacter& C, UYorlGame& Game)
	     {
		     ASSERT_EQ(T.Crew.Num(), 3);
		     // The three stand one behind another toward -X, at 170, 400 and 640 cm from the spot,
		     // the last two on opposite sides of its line.
		     Near(T.Crew[0]->GetActorLocation(), T.Spot.X - 170, T.Spot.Y);
		     Near(T.Crew[1]->GetActorLocation(), T.Spot.X - 400, T.Spot.Y + 70);
		     Near(T.Crew[2]->GetActorLocation(), T.Spot.X - 640, T.Spot.Y - 50);
		     EXPECT_TRUE(T.Crew[2]->Role.Equals("gang"));
		     EXPECT_TRUE(Game.Weapon.Equals("fists"));
		     (void)C;
	     }},
	    {"police",
	     [&](const AYorlTrailer&, const AYorlCharacter& C, UYorlGame&)
	     {
		     Near(C.GetActorLocation(), CurbX, CurbY);
		     EXPECT_NEAR(Controller->GetControlRotation().Pitch, -10.f, 0.01f);
		     EXPECT_NEAR(Controller->GetControlRotation().Yaw, 120.f, 0.01f);
	     }},
	    {"shootout",
	     [&](const AYorlTrailer&, const AYorlCharacter& C, UYorlGame& Game)
	     {
		     Near(C.GetActorLocation(), CurbX, CurbY);
		     EXPECT_TRUE(Game.Weapon.Equals("smg"));
		     EXPECT_EQ(Game.Ammo.FindRef("smg"), 999);
		     EXPECT_TRUE(Game.Inventory.Contains("smg"));
	     }},
	    {"boom",
	     [&](const AYorlTrailer& T, const AYorlCharacter& C, UYorlGame& Game)
	     {
		     // Eight tiles along the straight: 100 + 1600 gives X 1700. The character stands 1150
		     // cm before that and 250 cm to the side, at (550, 950).
		     EXPECT_EQ(T.Spot, FVector(StraightX + 1600, StraightY, 200));
		     ASSERT_NE(T.Car, nullptr);
		     EXPECT_TRUE(T.Car->ModelPath.Contains("car_sedan"));
		     EXPECT_NEAR(T.Car->GetActorRotation().Yaw, 70.f, 0.01f);
		     Near(C.GetActorLocation(), StraightX + 1600 - 1150, StraightY + 250);
		     EXPECT_TRUE(Game.Weapon.Equals("smg"));
	     }},
	    {"rex",
	     [&](const AYorlTrailer& T, const AYorlCharacter&, UYorlGame&)
	     {
		     ASSERT_NE(T.Npc, nullptr);
		     EXPECT_TRUE(T.Npc->Role.Equals("dino_rex"));
		     // The beast's place is given along the shot's own direction, since the way the street
		     // runs is chosen during setup.
		     const FVector Ahead = T.Spot + 4200.0 * T.Along;
		     Near(T.Npc->GetActorLocation(), Ahead.X, Ahead.Y);
	     }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Shot);
		ResetEngineExitRequest();
		// Starts each case with a weapon that none of the checks expects, so "fists" or "smg" can
		// only come from the staging. The character goes back to its first place because the curb
		// is chosen by its distance from there.
		Game->Weapon = "pistol";
		Me->SetActorLocation(FVector(625.0, 500.0, 200.0));
		AYorlTrailer* Trailer = SpawnTrailer(Case.Shot, 0.25f);
		while (!Trailer->bSetUp)
		{
			Step(FrameStep);
		}
		ASSERT_FALSE(Trailer->bDone);
		EXPECT_EQ(Trailer->Start, AYorlTrailer::FindShot(Case.Shot)->Start);
		EXPECT_EQ(Trailer->Length, AYorlTrailer::FindShot(Case.Shot)->Length);
		Case.Check(*Trailer, *Me, *Game);
		Trailer->Destroy();
		// The drive shot hides the character, which would otherwise stay hidden in the cases after
		// it.
		Me->SetActorHiddenInGame(false);
	}
}

TEST_F(YorlTrailerTest, FightKnocksEachOpponentDownOnceInItsOwnSlot)
{
	// With Start 0.5 the knockdowns fall at t = 1.9, 4.0 and 6.1, whatever the frame length.
	const double KnockdownAt[] = {1.9, 4.0, 6.1};
	// Three frame lengths show that the knockdowns depend on the clock and not on a number of
	// frames. The coarsest, 0.1 s, would show a slot that is skipped or hit twice.
	for (const float Dt : {1.f / 32.f, 1.f / 60.f, 0.1f})
	{
		SCOPED_TRACE(Dt);
		Me->SetActorLocation(FVector(625.0, 500.0, 200.0));
		AYorlTrailer* Trailer = SpawnTrailer("fight", 0.f);
		// With no warm-up, a single step stages the scene and fills the crew.
		Step(Dt);
		ASSERT_EQ(Trailer->Crew.Num(), 3);
		double DownAt[3] = {-1.0, -1.0, -1.0};
		// Runs past the last knockdown, which comes by 6.2 s even with the longest step.
		while (Trailer->Clock < 7.0f)
		{
			Step(Dt);
			for (int32 Index = 0; Index < 3; ++Index)
			{
				// A negative entry means still standing, so only the first frame that finds the
				// opponent down is noted.
				if (DownAt[Index] < 0.0 && Trailer->Crew[Index]->bDead)
				{
					DownAt[Index] = Trailer->Clock - Trailer->WarmUp;
				}
			}
		}
		for (int32 Index = 0; Index < 3; ++Index)
		{
			EXPECT_GE(DownAt[Index], KnockdownAt[Index] - 1e-4) << Index;
			// A knockdown happens on the first frame to reach its time, so it may be late by less
			// than one step: with 0.1 s the first falls between 1.9 and 2.0 s.
			EXPECT_LT(DownAt[Index], KnockdownAt[Index] + Dt + 1e-4) << Index;
		}
		EXPECT_TRUE(Trailer->Crew[0]->Speech.Equals("OOF!"));
		EXPECT_TRUE(Trailer->Crew[2]->Speech.Equals("TELL GRUB SORRY!"));
		Trailer->Destroy();
		ResetEngineExitRequest();
	}
}

TEST_F(YorlTrailerTest, ShotThatCannotBeStagedExitsWithoutFrames)
{
	// No curb of 14 tiles and no straight in a city of grass.
	Game->Cities.Add("trailtown",
	                 YorlTileArt::MakeCity("trailtown", std::vector<std::string>(20, std::string(20, '.'))));
	// The street shot lacks its curb, the other two lack their straight.
	for (const char* Shot : {"street", "drive", "boom"})
	{
		SCOPED_TRACE(Shot);
		ResetEngineExitRequest();
		AYorlTrailer* Trailer = SpawnTrailer(Shot, 0.25f);
		EXPECT_EQ(RunToExit(100), 8);
		EXPECT_TRUE(Trailer->CaptureFolder.IsEmpty());
		EXPECT_TRUE(Shots.empty());
		Trailer->Destroy();
	}
	// Not even the parent folder is made, so a failed staging leaves nothing behind on disk.
	EXPECT_FALSE(fs::exists(Saved() / "Trailer"));
}

TEST_F(YorlTrailerTest, PassOnARouteThatEndsBeforeTheCameraQuitsWithAMessage)
{
	// A nine-tile straight that dead-ends after ten tiles: 1800 cm of route, short of the camera's 6120.
	Game->Cities.Add("trailtown", YorlTileArt::MakeCity("trailtown", {"...........", "#########..", "##########.",
	                                                                  "#########..", "..........."}));
	const FLogCapture Log;
	AYorlTrailer* Trailer = SpawnTrailer("pass", 0.25f);
	EXPECT_EQ(RunToExit(100), 8);
	// Ten points have nine gaps of 200 cm between them, which is where the 1800 cm come from.
	EXPECT_EQ(Trailer->Route.Num(), 10);
	EXPECT_TRUE(Trailer->CaptureFolder.IsEmpty());
	EXPECT_TRUE(Shots.empty());
	EXPECT_TRUE(Log.AnyLineContains("The pass shot needs a route of at least 6120 cm"));
}

TEST_F(YorlTrailerTest, DriveCarKeepsItsHeadingAtTheRoutesDeadEnd)
{
	// A straight running down the map (yaw 90) that dead-ends after ten tiles, 1800 cm, driven in 0.8 s.
	std::vector<std::string> Rows(9, ".###.");
	// The nine full rows make the straight; the single road tile under them is the tenth and last
	// of the route.
	Rows.insert(Rows.end(), {"..#..", ".....", "....."});
	Game->Cities.Add("trailtown", YorlTileArt::MakeCity("trailtown", Rows));
	AYorlTrailer* Trailer = SpawnTrailer("drive", 0.f);
	// With no warm-up, two seconds are enough for the car to have reached the end and stood there
	// for a while.
	while (Trailer->Clock < 2.f)
	{
		Step(FrameStep);
	}
	ASSERT_NE(Trailer->Car, nullptr);
	ASSERT_EQ(Trailer->Route.Num(), 10);
	EXPECT_EQ(Trailer->Car->RemoteTarget.Y, Trailer->Route.Last().Y);
	// At the last point there is no next one to take a direction from. The route runs at yaw 90 so
	// that a heading falling back to 0 would be noticed.
	EXPECT_NEAR(Trailer->Car->RemoteYaw, 90.f, 0.01f);
}

TEST(YorlTrailerRouteTest, RouteTurnsAtTeesByTheStepCountAndStopsAtADeadEnd)
{
	// A road along row 1 meeting a cross road at column N: the T is reached after N - 1 steps.
	struct FCase
	{
		int32 StepsToTee;
		int32 TurnY;
	};
	// The side taken at the T depends on the steps made so far: 3 and 16 lead up to row 0, 9 leads
	// down to row 2.
	const FCase Cases[] = {{3, 0}, {9, 2}, {16, 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.StepsToTee);
		const int32 W = Case.StepsToTee + 1;
		// The rows are one tile wider than the road, so grass lies beyond the T and the route has
		// to turn there instead of meeting the map's edge.
		std::vector<std::string> Rows(3, std::string(W + 1, '.'));
		for (int32 X = 0; X < W; ++X)
		{
			Rows[1][X] = '#';
		}
		for (int32 Y = 0; Y < 3; ++Y)
		{
			Rows[Y][W - 1] = '#';
		}
		const FYorlCity City = YorlTileArt::MakeCity("tee", Rows);
		const TArray<FVector> Route = AYorlTrailer::BuildRoute(City, 1.f, FIntPoint(0, 1), FIntPoint(1, 0));
		// Along the row, one step round the corner, then the dead end.
		ASSERT_EQ(Route.Num(), Case.StepsToTee + 2);
		// The last point is the centre of its tile, so row 0 gives Y 100 and row 2 gives Y 500.
		EXPECT_NEAR(Route.Last().Y, (Case.TurnY + 0.5) * 200.0, 1e-6);
	}
}

class YorlTrailerSaveTest : public FBackendTest
{
};

TEST_F(YorlTrailerSaveTest, TrailerRunPlaysOnANewSaveOfItsOwn)
{
	const std::string Normal = "{\"cash\":77}";
	// Both saves are written before the game starts and hold different amounts, so the cash read
	// afterwards tells which one was loaded, if either.
	WriteFile(SavedPath("yorl-story-save.json"), Normal);
	WriteFile(SavedPath("yorl-trailer-save.json"), "{\"cash\":5}");
	StartGame("-trailer=shootout");
	EXPECT_TRUE(Local()->GetSavePath().EndsWith("yorl-trailer-save.json"));
	// Neither 77 nor 5: the trailer run starts afresh even though a save from an earlier trailer
	// is lying there.
	EXPECT_EQ(Ask("/profile").Cash(), 2500);
	// Earning changes the profile in play; the player's normal save must still hold the same text
	// afterwards.
	Ask("/tx/earn/mug");
	EXPECT_EQ(ReadFile(SavedPath("yorl-story-save.json")), Normal);
}
} // namespace
