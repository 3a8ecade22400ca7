/*
 * Checks dolls, stunt ramps and rampage spots in two ways: play in a small level built by hand,
 * and placement rules for the shipped spot data. The play tests put a car somewhere, run frames
 * through Step and then read the spots actor, the feed line, the cash and the save. PlayLevel must
 * come before Step or PlaceAt, because it creates the world, car and spots these use. The
 * shipped-data tests simulate nothing; they look up tiles and buildings under the listed
 * coordinates.
 */
#include "World/YorlSpots.h"
#include "ActorIterator.h"
#include "City/YorlTile.h"
#include "Game/YorlGameOpsFixture.h"
#include "Pawns/YorlCar.h"
#include "PlayerController.h"
#include "StaticMeshActor.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include <cmath>

namespace
{
// Spot data and the radii are in map units, actors are in centimetres; 2000 cm/s is therefore 320
// map units per second.
constexpr double CmPerMapUnit = 6.25;
constexpr float FrameSeconds = 1.f / 30.f;

// The start city's spots, with a doll and a ramp of another map that only count towards the totals.
const std::string SpotsJson = R"({
"dolls": {"zaziroradoz": [{"id": "doll_a", "x": 300, "y": 300}, {"id": "doll_b", "x": 900, "y": 100}],
          "elsewhere": [{"id": "doll_far", "x": 5, "y": 5}]},
"stunts": {"zaziroradoz": [{"id": "ramp_a", "x": 448, "y": 600, "dx": 1, "dy": 0}],
           "elsewhere": [{"id": "ramp_far", "x": 5, "y": 5, "dx": 0, "dy": 1}]},
"rampages": {"zaziroradoz": [{"id": "skull_a", "kind": "wreck", "x": 1500, "y": 1500}]}
})";

// A level of the fixture's start city with its director, the spots and a player driving a car, without the rest of
// the level's setup. Frames tick the spots, then deliver the backend's replies.
class YorlSpotsTest : public FGameOpsTest
{
protected:
	// The base fixture goes first because ProjectDir is used right after it. Wrecks is static and
	// would otherwise carry over from an earlier test.
	void SetUp() override
	{
		FGameOpsTest::SetUp();
		WriteFile(ProjectDir + "/Content/Data/spots.json", SpotsJson);
		AYorlCar::Wrecks = 0;
	}

	// The level goes before the base fixture, since the world still refers to that fixture's game
	// instance.
	void TearDown() override
	{
		EndLevel();
		FGameOpsTest::TearDown();
	}

	// A new level; the spots build themselves on its first frame.
	void StartLevel()
	{
		// Ending the old level here lets a test call StartLevel again to enter a second level of
		// the same running game.
		EndLevel();
		World = NewObject<UWorld>();
		World->SetGameInstance(GameInstance);
		AYorlWorldSync* Director = World->SpawnActor<AYorlWorldSync>();
		// The map has to be set before the first Step, because the spots pick their city's entries
		// when they build on that frame.
		Director->MapId = StartCity;
		Car = World->SpawnActor<AYorlCar>();
		World->SpawnActor<APlayerController>()->Possess(Car);
		Spots = World->SpawnActor<AYorlSpots>();
		Step();
	}

	// Does nothing without a world, so repeated calls are fine. Only World is reset to null: Car
	// and Spots may be used again only after the next StartLevel.
	void EndLevel()
	{
		if (World)
		{
			World->EndPlay(EEndPlayReason::Quit);
			World->MarkAsGarbage();
			CollectGarbage();
			World = nullptr;
		}
	}

	// A game on the fixture's save (with a session unless told otherwise) and a level of it.
	void PlayLevel(bool bSession = true)
	{
		// The old level must be gone before the game is started anew; the EndLevel inside
		// StartLevel then finds nothing to do.
		EndLevel();
		if (bSession)
		{
			Play();
		}
		else
		{
			// The save is written but no session is started, so claims stay unpaid until the test
			// calls StartOffline itself.
			WriteFile(SavedPath("yorl-story-save.json"), StartSave);
			StartGame();
		}
		StartLevel();
	}

	void Step(float Seconds = FrameSeconds)
	{
		// The clock moves before the spots tick, so that what they derive from it, such as the
		// height of a marker, still matches the clock when the test looks. The closing Tick
		// delivers replies, which lets one Step carry a claim from request to payment.
		Advance(Seconds);
		Spots->Tick(Seconds);
		Tick();
	}

	void PlaceAt(double X, double Y, double Yaw = 0.0)
	{
		Car->SetActorLocation(FVector(X * CmPerMapUnit, Y * CmPerMapUnit, 0.0));
		Car->SetActorRotation(FRotator(0.0, Yaw, 0.0));
	}

	// Drives over ramp_a at 320 map units per second, then lands 15 m further on.
	void JumpRampA()
	{
		// The low end of ramp_a is at x = 448 - 48 = 400, so 490 is 90 units along it, between the
		// limits 81.6 and 106 that the take-off test pins down.
		PlaceAt(490.0, 600.0);
		Car->Speed = 2000.f;
		Step();
		// A failed assertion leaves only this helper; the calling test carries on.
		ASSERT_EQ(Spots->JumpCar.Get(), Car);
		// The car lands at x = 490 + 1500 / 6.25 = 730, which is 330 units along the ramp and far
		// outside the window, so the landing frame can't launch it again.
		Car->SetActorLocation(Car->GetActorLocation() + FVector(1500.0, 0.0, 0.0));
		Car->bAirborne = false;
		Step();
	}

	FString LastLine() const { return Game()->FeedLines.IsEmpty() ? FString() : Game()->FeedLines.Last().Value; }

	UWorld* World = nullptr;
	AYorlCar* Car = nullptr;
	AYorlSpots* Spots = nullptr;
};

// Offsets with whole-number distances hit the limits exactly: (36, 48) is 60 from doll_a and (48,
// 64) is 80 from skull_a. Both radii are inclusive, and one unit more is out of reach.
TEST_F(YorlSpotsTest, DollsAndRampageSpotsAreReachedUpToTheirRadius)
{
	struct FCase
	{
		const char* Name;
		FVector2D Player;
		bool bDollClaimed;
		bool bRampageStarted;
	};
	const FCase Cases[] = {
	    {"doll at exactly 60", {336.0, 348.0}, true, false},
	    {"doll at 61", {361.0, 300.0}, false, false},
	    {"rampage spot at exactly 80", {1548.0, 1564.0}, false, true},
	    {"rampage spot at 81", {1581.0, 1500.0}, false, false},
	};
	for (const FCase& Case : Cases)
	{
		// Each case gets a fresh game, as a doll claimed in an earlier case would be remembered.
		PlayLevel();
		PlaceAt(Case.Player.X, Case.Player.Y);
		Step();
		EXPECT_EQ(Spots->Dolls[0].bClaimed, Case.bDollClaimed) << Case.Name;
		EXPECT_EQ(Spots->DollsFound, Case.bDollClaimed ? 1 : 0) << Case.Name;
		EXPECT_EQ(Spots->RampageId == "skull_a", Case.bRampageStarted) << Case.Name;
	}
}

// The window is open at its ends: 81.6 and 106 along, 33 across and a heading of 0.6 all fail,
// while a speed of exactly 250 passes. The upward speed is 0.82 of the forward speed, at most 2750
// cm/s: 536 units/s give 2747, and 536.6 would give 2750.075 and are capped.
TEST_F(YorlSpotsTest, TakeOffNeedsACarOnTheGroundAtSpeedInsideTheRampWindow)
{
	struct FCase
	{
		const char* Name;
		int32 Kind;
		float SpeedCm;
		bool bAirborne;
		FVector2D Player;
		FVector2D Direction;
		bool bLaunches;
		float UpSpeedCm;
	};
	// The ramp's low end lies at the origin.
	const FCase Cases[] = {
	    {"exactly 250 map units/s", 0, 1562.5f, false, {90.0, 0.0}, {1.0, 0.0}, true, 0.82f * 250.f * 6.25f},
	    {"just under 250", 0, 1562.f, false, {90.0, 0.0}, {1.0, 0.0}, false, 0.f},
	    {"along exactly 81.6", 0, 2000.f, false, {81.6, 0.0}, {1.0, 0.0}, false, 0.f},
	    {"along exactly 106", 0, 2000.f, false, {106.0, 0.0}, {1.0, 0.0}, false, 0.f},
	    {"across exactly 33", 0, 2000.f, false, {90.0, 33.0}, {1.0, 0.0}, false, 0.f},
	    {"heading exactly 0.6", 0, 2000.f, false, {54.0, 72.0}, {0.6, 0.8}, false, 0.f},
	    {"heading 0.8", 0, 2000.f, false, {72.0, 54.0}, {0.8, 0.6}, true, 0.82f * 320.f * 6.25f},
	    {"reversing", 0, -2000.f, false, {90.0, 0.0}, {1.0, 0.0}, false, 0.f},
	    {"helicopter", 1, 2000.f, false, {90.0, 0.0}, {1.0, 0.0}, false, 0.f},
	    {"plane", 2, 2000.f, false, {90.0, 0.0}, {1.0, 0.0}, false, 0.f},
	    {"already airborne", 0, 2000.f, true, {90.0, 0.0}, {1.0, 0.0}, false, 0.f},
	    {"536 map units/s, under the cap", 0, 3350.f, false, {90.0, 0.0}, {1.0, 0.0}, true, 0.82f * 536.f * 6.25f},
	    {"536.6 map units/s reach the cap", 0, 3353.75f, false, {90.0, 0.0}, {1.0, 0.0}, true, 2750.f},
	};
	PlayLevel();
	for (const FCase& Case : Cases)
	{
		// The centre is put 48 units along the direction, which leaves the low end at the origin.
		// The car keeps yaw 0, so the x part of the direction is also the cosine between car and
		// ramp, 0.6 or 0.8 in the slanted cases.
		Spots->Ramps = {{"ramp", 48.0 * Case.Direction.X, 48.0 * Case.Direction.Y, Case.Direction.X, Case.Direction.Y}};
		// One level serves all cases, so the jump and the vertical speed of the case before have
		// to be cleared.
		Spots->JumpCar.Reset();
		Car->Kind = Case.Kind;
		Car->Speed = Case.SpeedCm;
		Car->bAirborne = Case.bAirborne;
		Car->VerticalVel = 0.f;
		PlaceAt(Case.Player.X, Case.Player.Y);
		Spots->Tick(FrameSeconds);
		EXPECT_EQ(Spots->JumpCar.Get() == Car, Case.bLaunches) << Case.Name;
		if (Case.bLaunches)
		{
			EXPECT_EQ(Spots->JumpRamp, "ramp") << Case.Name;
			EXPECT_NEAR(Car->VerticalVel, Case.UpSpeedCm, 0.01f) << Case.Name;
		}
	}
}

TEST_F(YorlSpotsTest, DollIsPaidCountedAndSavedOnceAndStaysFoundInTheNextLevel)
{
	PlayLevel();
	// The weak pointer is taken before the claim so that it can show afterwards that the doll's
	// actor is gone.
	const TWeakObjectPtr<AActor> DollActor = Spots->Dolls[0].Actor;
	ASSERT_TRUE(DollActor.IsValid());
	PlaceAt(300.0, 300.0);
	Step();

	EXPECT_FALSE(DollActor.IsValid());
	EXPECT_EQ(Spots->DollsFound, 1);
	// The total of 3 includes doll_far on the other map. The cash rises from 100000 by the 1250 of
	// the claim.
	EXPECT_EQ(LastLine(), "YORLING DOLL 1/3  +$1,250");
	EXPECT_EQ(Game()->Cash, 101250);
	const TSharedPtr<FJsonObject> Profile = SavedProfile();
	const TArray<TSharedPtr<FJsonValue>>& Saved = Profile->GetArrayField("dolls");
	ASSERT_EQ(Saved.Num(), 1);
	EXPECT_EQ(Saved[0]->AsString(), "doll_a");
	Step();
	EXPECT_EQ(Game()->Cash, 101250) << "a found doll is not claimed again";

	// StartLevel alone keeps the game running, so the new spots actor has to learn from the stored
	// claims that doll_a is taken.
	StartLevel();
	EXPECT_TRUE(Spots->Dolls[0].bClaimed);
	EXPECT_FALSE(Spots->Dolls[0].Actor.IsValid());
	EXPECT_EQ(Spots->DollsFound, 1);
	PlaceAt(300.0, 300.0);
	Step();
	EXPECT_EQ(Game()->Cash, 101250);
	EXPECT_EQ(SavedProfile()->GetArrayField("dolls").Num(), 1);
}

TEST_F(YorlSpotsTest, DollReachedBeforeASessionWaitsForIt)
{
	PlayLevel(false);
	PlaceAt(300.0, 300.0);
	Step();
	EXPECT_FALSE(Spots->Dolls[0].bClaimed);
	EXPECT_TRUE(Spots->Dolls[0].Actor.IsValid());

	// The car hasn't moved: once the session has arrived, the next frame claims the same doll
	// without the player having to leave and return.
	Net()->StartOffline();
	Tick();
	Step();
	EXPECT_TRUE(Spots->Dolls[0].bClaimed);
	EXPECT_EQ(Spots->DollsFound, 1);
	EXPECT_EQ(Game()->Cash, 101250);
}

TEST_F(YorlSpotsTest, ClaimHoldsOffAProfileSyncThatWouldUndoItsCash)
{
	PlayLevel();
	PlaceAt(300.0, 300.0);
	// Step is spelled out without its closing Tick, which keeps the reply to the claim undelivered
	// while the cab is paid.
	Advance(FrameSeconds);
	Spots->Tick(FrameSeconds);
	// A local payment made while the claim is on its way syncs the whole profile.
	Game()->PayCab(100, nullptr);
	Tick();
	// Both changes survive, in the game and in the save: 100000 + 1250 - 100 = 101150. A profile
	// synced too early would have lost the 1250.
	EXPECT_EQ(Game()->Cash, 101150);
	EXPECT_EQ(SavedCash(), 101150.0);
}

TEST_F(YorlSpotsTest, StuntIsPaidOnceAndAFailedClaimLeavesItOpen)
{
	PlayLevel(false);
	JumpRampA();
	EXPECT_EQ(LastLine(), "NICE JUMP  15.0 m") << "without a session nothing is paid";
	// The unpaid jump must not mark the ramp as claimed, or the jump after the session starts
	// would earn nothing.
	EXPECT_EQ(Spots->StuntsDone, 0);
	EXPECT_FALSE(Spots->ClaimedStunts.Contains("ramp_a"));

	Net()->StartOffline();
	Tick();
	JumpRampA();
	EXPECT_EQ(LastLine(), "UNIQUE STUNT BONUS 1/2  15.0 m  +$5,000");
	EXPECT_EQ(Game()->Cash, 105000);

	JumpRampA();
	EXPECT_EQ(LastLine(), "NICE JUMP  15.0 m");
	EXPECT_EQ(Spots->StuntsDone, 1);
	EXPECT_EQ(Game()->Cash, 105000);
}

// Covers the four ways a run can end. In the first case count and time are both up on the same 75
// s frame, and the reached target wins.
TEST_F(YorlSpotsTest, RampageEndsPaidOnlyWhenItsTargetIsReached)
{
	struct FCase
	{
		const char* Name;
		int32 Wrecks;
		bool bDown;
		bool bSessionLost;
		float LastFrame;
		const char* Line;
		int64 Paid;
	};
	const FCase Cases[] = {
	    {"target on the frame the time runs out", 6, false, false, 75.f, "RAMPAGE COMPLETE!  +$6,000", 6000},
	    {"time up one short", 5, false, false, 75.f, "RAMPAGE FAILED - TIME UP", 0},
	    {"player down", 0, true, false, FrameSeconds, "RAMPAGE FAILED - WASTED", 0},
	    {"payout request fails", 6, false, true, FrameSeconds, "RAMPAGE COMPLETE!  PAYOUT FAILED", 0},
	};
	for (const FCase& Case : Cases)
	{
		PlayLevel();
		// A count that isn't zero at the start shows that only wrecks made during the run matter:
		// 3 + 5 = 8 is still one short of the target of 6.
		AYorlCar::Wrecks = 3;
		PlaceAt(1500.0, 1500.0);
		Step();
		ASSERT_EQ(Spots->RampageId, "skull_a") << Case.Name;
		EXPECT_FALSE(Spots->RunId.IsEmpty()) << Case.Name;
		EXPECT_EQ(Spots->RampageLabel, "WRECK 6 CARS") << Case.Name;
		EXPECT_EQ(LastLine(), "RAMPAGE! WRECK 6 CARS IN 75s") << Case.Name;
		EXPECT_EQ(Game()->CardTitle, "RAMPAGE") << Case.Name;

		AYorlCar::Wrecks += Case.Wrecks;
		Net()->bDown = Case.bDown;
		// With the offline backend switched off the payout request fails; the run still ends, but
		// no cash is added.
		Net()->bOffline = !Case.bSessionLost;
		Step(Case.LastFrame);
		EXPECT_EQ(LastLine(), Case.Line) << Case.Name;
		EXPECT_EQ(Game()->Cash, 100000 + Case.Paid) << Case.Name;
		EXPECT_TRUE(Spots->RampageId.IsEmpty()) << Case.Name;
		Net()->bOffline = true;
	}
}

TEST_F(YorlSpotsTest, RampageKindSetsWhatIsCountedAndTheGoal)
{
	struct FCase
	{
		const char* Kind;
		const char* Mode;
		int32 Target;
		float Seconds;
		const char* Line;
	};
	const FCase Cases[] = {
	    {"wreck", "wreck", 6, 75.f, "RAMPAGE! WRECK 6 CARS IN 75s"},
	    {"DROP", "drop", 12, 70.f, "RAMPAGE! PUT DOWN 12 IN 70s"},
	    {"blitz", "wreck", 10, 120.f, "RAMPAGE! WRECK 10 CARS IN 120s"},
	    {"frenzy", "drop", 20, 110.f, "RAMPAGE! PUT DOWN 20 IN 110s"},
	};
	PlayLevel();
	PlaceAt(50.0, 50.0);
	for (const FCase& Case : Cases)
	{
		AYorlSpots::FSkull Skull;
		// A different id for each case keeps the runs apart. The kind is matched without regard to
		// case, as DROP shows.
		Skull.Id = Case.Kind;
		Skull.Kind = Case.Kind;
		Skull.X = Skull.Y = 50.0;
		Spots->Skulls = {Skull};
		// The end of the previous case started a cooldown that would block this start.
		Spots->RampageCooldown = 0.f;
		Step();
		EXPECT_EQ(Spots->RampageMode, Case.Mode) << Case.Kind;
		EXPECT_EQ(Spots->RampageTarget, Case.Target) << Case.Kind;
		// The full time is still left, so the frame that starts a run doesn't count against it.
		EXPECT_FLOAT_EQ(Spots->RampageTimeLeft, Case.Seconds) << Case.Kind;
		EXPECT_EQ(LastLine(), Case.Line) << Case.Kind;

		(FString(Case.Mode) == "wreck" ? AYorlCar::Wrecks : Game()->Kills) += Case.Target;
		// Wrecks and kills add up over the cases: blitz begins with 6 wrecks from the first case,
		// ends at 16 and must still report 10.
		Step();
		EXPECT_TRUE(Spots->RampageId.IsEmpty()) << Case.Kind << ": the counted figure reached the target";
		EXPECT_EQ(Spots->RampageCount, Case.Target) << Case.Kind;
	}
}

TEST_F(YorlSpotsTest, NoRampageStartsFor20SecondsAfterOneEnds)
{
	PlayLevel();
	PlaceAt(1500.0, 1500.0);
	Step();
	ASSERT_FALSE(Spots->RampageId.IsEmpty()) << "at level start the cooldown is over";
	// Being down is the quickest way to end the run. It is lifted again so that only the cooldown
	// holds back the next start.
	Net()->bDown = true;
	Step();
	Net()->bDown = false;
	ASSERT_TRUE(Spots->RampageId.IsEmpty());

	// The car stays on the spot. After 19.9 s about 0.1 s of cooldown remains, and the following
	// 0.2 s use it up.
	Step(19.9f);
	EXPECT_TRUE(Spots->RampageId.IsEmpty());
	Step(0.2f);
	EXPECT_EQ(Spots->RampageId, "skull_a");
}

TEST_F(YorlSpotsTest, ListsAreAskedForEvery5SecondsUntilAFirstDollIsKnown)
{
	PlayLevel();
	Step();
	EXPECT_EQ(Spots->DollsFound, 0);
	// The claim goes straight to the backend, past the spots actor, which can learn of it only by
	// asking for the list again.
	EXPECT_EQ(Ask("/tx/doll/claim", R"({"id": "DOLL_A", "mapId": "zaziroradoz"})").Status, 200);

	Step(4.f);
	EXPECT_EQ(Spots->DollsFound, 0) << "not asked again before 5 s";
	Step(1.1f);
	EXPECT_EQ(Spots->DollsFound, 1);
	EXPECT_TRUE(Spots->Dolls[0].bClaimed) << "ids compare without regard to case";
	EXPECT_FALSE(Spots->Dolls[0].Actor.IsValid());

	EXPECT_EQ(Ask("/tx/doll/claim", R"({"id": "doll_far", "mapId": "elsewhere"})").Status, 200);
	// Either step is longer than the 5 s interval, so a listing still going on would have raised
	// the count to 2.
	Step(6.f);
	Step(6.f);
	EXPECT_EQ(Spots->DollsFound, 1) << "no more listing once a doll is known";
}

TEST_F(YorlSpotsTest, SpotsOfOtherMapsOnlyCountTowardsTheTotals)
{
	WriteFile(ProjectDir + "/Content/Data/spots.json", R"({
		"dolls": {"elsewhere": [{"id": "d1", "x": 1, "y": 1}, {"id": "d2", "x": 2, "y": 2}, {"id": "d3", "x": 3, "y": 3}]},
		"stunts": {"elsewhere": [{"id": "s1", "x": 1, "y": 1, "dx": 1, "dy": 0}, {"id": "s2", "x": 2, "y": 2, "dx": 1, "dy": 0}]},
		"rampages": {"elsewhere": [{"id": "r1", "kind": "drop", "x": 1, "y": 1}]}})");
	PlayLevel();
	EXPECT_TRUE(Spots->bBuilt);
	EXPECT_EQ(Spots->DollsTotal, 3);
	EXPECT_EQ(Spots->StuntsTotal, 2);
	EXPECT_TRUE(Spots->Dolls.IsEmpty());
	EXPECT_TRUE(Spots->Ramps.IsEmpty());
	EXPECT_TRUE(Spots->Skulls.IsEmpty());
	EXPECT_FALSE(TActorIterator<AStaticMeshActor>(World));
}

TEST_F(YorlSpotsTest, MarkersBobWithTheClockWhateverTheFrameRate)
{
	for (const float Frame : {1.f / 20.f, 1.f / 144.f})
	{
		// About 26 frames in one case and 188 in the other must give the same height: it follows
		// from the clock, not from a sum over frames.
		PlayLevel();
		const AActor* Marker = Spots->Skulls[0].Marker.Get();
		ASSERT_NE(Marker, nullptr);
		for (float Played = 0.f; Played < 1.3f; Played += Frame)
		{
			Step(Frame);
		}
		const double Expected = Spots->Skulls[0].MarkerZ + 12.0 * std::sin(2.0 * FPlatformTime::Seconds());
		EXPECT_NEAR(Marker->GetActorLocation().Z, Expected, 1e-6) << Frame;
	}
}
TEST_F(YorlSpotsTest, LevelSetupSpawnsOneSpotsActorThatBuildsOnItsFirstFrame)
{
	Play();
	World = NewObject<UWorld>();
	World->SetGameInstance(GameInstance);
	World->BeginPlay();
	// Deferred spawning leaves room to set MapId before the director begins play in
	// FinishSpawning. Car and Spots stay null in this test, so Step and PlaceAt can't be used.
	AYorlWorldSync* Director = World->SpawnActorDeferred<AYorlWorldSync>(nullptr, FTransform());
	Director->MapId = StartCity;
	Director->FinishSpawning(FTransform());

	TActorIterator<AYorlSpots> Found(World);
	ASSERT_TRUE(Found);
	AYorlSpots* Spawned = *Found;
	EXPECT_FALSE(++Found) << "one spots actor per level";
	EXPECT_EQ(Spawned->GetActorLocation(), FVector::ZeroVector);
	World->Tick(FrameSeconds);
	EXPECT_TRUE(Spawned->bBuilt);
	EXPECT_EQ(Spawned->Dolls.Num(), 2);
}

// The shipped spots.json against the shipped cities as the game loads them.
class YorlShippedSpotsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		FString Text;
		ASSERT_TRUE(
		    FFileHelper::LoadFileToString(Text, FPaths::Combine(FPaths::ProjectContentDir(), "Data", "spots.json")));
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Spots));
	}

	void TearDown() override
	{
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
	}

	// Calls Check with the city and every entry that the table Kind holds for it.
	void ForEachSpot(const char* Kind, const TFunction<void(const FYorlCity&, const FJsonObject&)>& Check) const
	{
		const UYorlGame* Game = Instance->GetSubsystem<UYorlGame>();
		for (const auto& Map : Spots->GetObjectField(Kind)->Values)
		{
			const FYorlCity* City = Game->Cities.Find(Map.Key);
			// Every map named in the table must be a loaded city. A failure leaves only
			// ForEachSpot, not the calling test.
			ASSERT_NE(City, nullptr) << *Map.Key;
			for (const TSharedPtr<FJsonValue>& Entry : Map.Value->AsArray())
			{
				Check(*City, *Entry->AsObject());
			}
		}
	}

	static uint8 TileAt(const FYorlCity& City, double X, double Y)
	{
		// Rounding down matters left of and above the map: x = -5 gives column -1 and so Outside,
		// where a plain cast would give column 0.
		const int32 I = static_cast<int32>(std::floor(X / 32.0));
		const int32 J = static_cast<int32>(std::floor(Y / 32.0));
		return I >= 0 && J >= 0 && I < City.W && J < City.H ? City.Tiles[J * City.W + I] : YorlTile::Outside;
	}

	static bool UnderBuilding(const FYorlCity& City, double X, double Y)
	{
		return City.Buildings.ContainsByPredicate(
		    [X, Y](const FYorlBuilding& Building) {
			    return X >= Building.X && X <= Building.X + Building.W && Y >= Building.Y &&
			           Y <= Building.Y + Building.H;
		    });
	}

	FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	UGameInstance* Instance = nullptr;
	TSharedPtr<FJsonObject> Spots;
};

TEST_F(YorlShippedSpotsTest, EverySpotStandsOnGroundThatSuitsIt)
{
	ForEachSpot("dolls",
	            [](const FYorlCity& City, const FJsonObject& Doll)
	            {
		            const double X = Doll.GetNumberField("x"), Y = Doll.GetNumberField("y");
		            const uint8 Code = TileAt(City, X, Y);
		            EXPECT_TRUE(Code != YorlTile::Water && Code != YorlTile::Outside && !UnderBuilding(City, X, Y))
		                << *Doll.GetStringField("id") << " stands on tile " << int32(Code) << " or in a building";
		            // The distance exceeds the doll's radius of 60, so a new player doesn't
		            // collect it by standing at the start. Rampage spots keep 80 for the same
		            // reason.
		            EXPECT_GT(FVector2D::Distance(City.Spawn, FVector2D(X, Y)), 60.0) << *Doll.GetStringField("id");
	            });
	// A ramp and 10 tiles of landing beyond it lie on open road over the ramp's width.
	ForEachSpot("stunts",
	            [](const FYorlCity& City, const FJsonObject& Ramp)
	            {
		            const double DX = Ramp.GetNumberField("dx"), DY = Ramp.GetNumberField("dy");
		            const double SX = Ramp.GetNumberField("x") - 48.0 * DX, SY = Ramp.GetNumberField("y") - 48.0 * DY;
		            // The direction must have length 1, otherwise Along and Side below wouldn't be
		            // map units.
		            EXPECT_DOUBLE_EQ(DX * DX + DY * DY, 1.0) << *Ramp.GetStringField("id");
		            bool bOnRoad = true;
		            // Samples from the low end over the 96 units of ramp and 320 of landing. Steps
		            // of 8 along and 28 across are smaller than a tile of 32. (-DY, DX) points
		            // sideways, so for a ramp along x Side moves only y.
		            for (double Along = 0.0; Along <= 96.0 + 320.0; Along += 8.0)
		            {
			            for (const double Side : {-28.0, 0.0, 28.0})
			            {
				            const double X = SX + Along * DX - Side * DY, Y = SY + Along * DY + Side * DX;
				            bOnRoad &= YorlTile::IsDriveRoad(TileAt(City, X, Y)) && !UnderBuilding(City, X, Y);
			            }
		            }
		            EXPECT_TRUE(bOnRoad) << *Ramp.GetStringField("id") << " leaves the road";
	            });
	ForEachSpot("rampages",
	            [](const FYorlCity& City, const FJsonObject& Skull)
	            {
		            const double X = Skull.GetNumberField("x"), Y = Skull.GetNumberField("y");
		            EXPECT_TRUE(YorlTile::IsWalkway(TileAt(City, X, Y)) && !UnderBuilding(City, X, Y))
		                << *Skull.GetStringField("id");
		            EXPECT_GT(FVector2D::Distance(City.Spawn, FVector2D(X, Y)), 80.0) << *Skull.GetStringField("id");
	            });
}
} // namespace
