/*
 * Drives the fishing mini-game component frame by frame against the fixture's backend and checks
 * its states, meter, texts and payouts. A round runs from a wind-up through waiting, bite and
 * reeling to landing, and returns to idle. Level frames move the clock and the component, while
 * backend replies wait for a separate delivery, so a test can place a late reply, a profile sync
 * or the angler's removal between request and answer. Several tests skip the cast by writing the
 * component's fields or calling its reply handlers directly. The component and the level last
 * until the level is ended, which has to happen before the fixture is taken down.
 */
#include "Pawns/YorlFishing.h"
#include "Backend/YorlRandom.h"
#include "Game/YorlGameOpsFixture.h"
#include "SceneComponent.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// An angler as the player character carries the mini-game: a place in the world and the "Fishing" component.
class AFishingTestAngler : public AActor
{
public:
	AFishingTestAngler()
	{
		// An actor's location is that of its root component, so the spawn position and yaw, from
		// which the bobber's place follows, need this one.
		SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
		Fishing = CreateDefaultSubobject<UYorlFishing>("Fishing");
	}

	UYorlFishing* Fishing = nullptr;
};
YORL_CLASS(AFishingTestAngler, AActor, "/Script/VellicorHDTests", "FishingTestAngler");

namespace
{
constexpr float FrameSeconds = 1.f / 30.f;
// The angler stands here facing world +Y.
const FVector AnglerAt(640.0, -320.0, 100.0);
// Yaw 90 gives the forward vector (0, 1, 0), so a cast leaves X at 640 and adds its whole reach to
// Y: a 150 cm cast ends at Y = -320 + 150 = -170.
constexpr double AnglerYaw = 90.0;

// Shown when a cast gets no usable reply; the text after it is shown when a landing pays nothing.
constexpr const char* TangledText = "THE LINE TANGLED";
constexpr const char* GotAwayText = "IT GOT AWAY";

// A level of the fixture's start city with its director and the angler, in a game of the fixture's save. A frame
// ticks the level; the backend's replies arrive only when delivered.
class YorlFishingTest : public FGameOpsTest
{
protected:
	void TearDown() override
	{
		// The level refers to the fixture's game instance, so it ends before the base class takes
		// its state down.
		EndLevel();
		FGameOpsTest::TearDown();
	}

	void StartLevel(bool bDirector = true, bool bInGame = true)
	{
		World = NewObject<UWorld>();
		if (bInGame)
		{
			// Set before anything is spawned, so the director and the angler enter a world that
			// already has its game.
			World->SetGameInstance(GameInstance);
		}
		if (bDirector)
		{
			World->SpawnActor<AYorlWorldSync>()->MapId = StartCity;
		}
		Angler = World->SpawnActor<AFishingTestAngler>(AnglerAt, FRotator(0.0, AnglerYaw, 0.0));
		Fishing = Angler->Fishing;
	}

	// May be called twice: tests that build a level per case call it themselves, and TearDown then
	// finds World null and does nothing. Angler and Fishing are not cleared, so they must not be
	// used again before the next StartLevel.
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

	void Frame(float Seconds = FrameSeconds)
	{
		// The clock moves before the tick, so a time read after this call is the one the tick
		// worked with. The dart test relies on that when it compares NextDart.
		Advance(Seconds);
		World->Tick(Seconds);
	}

	static void Deliver() { Tick(); }

	// Frames (each followed by the delivery of the replies) until the game reaches State; false after MaxSeconds.
	bool FramesUntil(uint8 State, double MaxSeconds)
	{
		for (double Waited = 0.0; Waited < MaxSeconds; Waited += FrameSeconds)
		{
			Frame();
			// The state is checked between the tick and the delivery. On success, a request sent
			// by that tick is therefore still unanswered, which lets a test act before the reply
			// to a landing arrives.
			if (Fishing->State == State)
			{
				return true;
			}
			Deliver();
		}
		return false;
	}

	void FramesFor(double Seconds)
	{
		// The small tolerance keeps summed rounding errors from adding a frame: 0.5 s gives 15
		// frames, and 0 s gives none. Replies are not delivered here, so a pending request stays
		// unanswered however long this runs.
		for (double Waited = 0.0; Waited < Seconds - 1e-6; Waited += FrameSeconds)
		{
			Frame();
		}
	}

	// A tapped cast, its reply and the wait until the fish bites.
	void CastUntilTheBite()
	{
		Fishing->Press();
		Fishing->Release();
		Deliver();
		// A failed assertion leaves only this helper, not the calling test. The same holds for the
		// assertions in the two fight helpers.
		ASSERT_TRUE(FramesUntil(UYorlFishing::Bite, 10.0));
	}

	// Keeps the fish still where it is; the meter then only moves by the bar.
	void HoldTheFishAt(float Where)
	{
		// Two things move the fish: a new dart, put off here by a million seconds, and the drift
		// towards its target, stopped by setting the target to the fish's own place.
		Fishing->NextDart = FPlatformTime::Seconds() + 1e6;
		Fishing->Fish = Where;
		Fishing->FishTarget = Where;
	}

	// A fight under way without a cast before it, the key held.
	void StartFight()
	{
		Fishing->State = UYorlFishing::Bite;
		// The strike must fall before this deadline to hook the fish. The backend knows nothing of
		// this cast, so a landing that follows is refused and pays nothing.
		Fishing->StrikeDeadline = FPlatformTime::Seconds() + 100.0;
		Fishing->Press();
		ASSERT_EQ(Fishing->State, UYorlFishing::Reeling);
		HoldTheFishAt(0.5f);
	}

	// The meter of a hooked fish fills in one frame; the land request is then on its way.
	void WinTheFight()
	{
		HoldTheFishAt(Fishing->Bar);
		// The missing 0.001 has to be filled within one frame of 1/30 s, which takes a FillRate of
		// at least about 0.03. The fight must already be in Reeling.
		Fishing->Fill = 0.999f;
		Frame();
		ASSERT_EQ(Fishing->State, UYorlFishing::Landing);
	}

	UWorld* World = nullptr;
	AFishingTestAngler* Angler = nullptr;
	UYorlFishing* Fishing = nullptr;
};

TEST_F(YorlFishingTest, CatchIsPaidOnceIntoTheCashAndTheSaveAlsoAcrossAProfileSync)
{
	Play();
	StartLevel();
	const int64 Before = Game()->Cash;
	Fishing->Press();
	Fishing->Release();
	ASSERT_EQ(Fishing->State, UYorlFishing::Waiting);
	Deliver();
	ASSERT_EQ(Fishing->CastId, Local()->Cast.CastId);
	EXPECT_NEAR(Fishing->BiteTime, Local()->Cast.BiteAt, 1e-6);

	// A press before the bite costs only a warning: the cast stays in Waiting and the fish still
	// bites at its time.
	Fishing->Press();
	EXPECT_EQ(Fishing->Status, "TOO EARLY - WAIT FOR THE BITE");
	Fishing->Release();
	ASSERT_TRUE(FramesUntil(UYorlFishing::Bite, 10.0));
	EXPECT_GE(FPlatformTime::Seconds(), Local()->Cast.BiteAt);
	EXPECT_EQ(Fishing->Status, "!  STRIKE  (G)");
	Fishing->Press();
	Fishing->Release();
	ASSERT_EQ(Fishing->State, UYorlFishing::Reeling);
	// The fish stays low, where the let-go bar comes to rest round it.
	HoldTheFishAt(0.1f);
	ASSERT_TRUE(FramesUntil(UYorlFishing::Landing, 20.0));
	// A sync made now must not undo the catch that the backend is about to pay.
	Game()->SyncProfile();
	for (int32 Reply = 0; Reply < 3; ++Reply)
	{
		Deliver();
	}

	// This refers to the backend's own record, so it is taken after the deliveries, once the
	// landing has settled the fish, weight and take that the expected text is built from.
	const UYorlLocal::FCast& Landed = Local()->Cast;
	EXPECT_EQ(Fishing->State, UYorlFishing::Idle);
	EXPECT_EQ(Fishing->Status,
	          FString::Printf("%s  %.1f kg  +%s", Landed.Fish, Landed.Kg, UYorlGame::Money(Landed.Take)));
	EXPECT_TRUE(Fed("CAUGHT " + Fishing->Status));
	EXPECT_EQ(Game()->Cash, Before + Landed.Take);
	EXPECT_EQ(SavedCash(), static_cast<double>(Before + Landed.Take));

	// The same cast cannot be landed twice.
	Fishing->Land(true);
	// The backend refuses a second landing of this cast, so the component shows the same text as
	// for a lost fish, and neither the cash nor the save changes.
	Deliver();
	EXPECT_EQ(Fishing->State, UYorlFishing::Idle);
	EXPECT_EQ(Fishing->Status, GotAwayText);
	EXPECT_EQ(Game()->Cash, Before + Landed.Take);
	EXPECT_EQ(SavedCash(), static_cast<double>(Before + Landed.Take));
}

TEST_F(YorlFishingTest, CastReachGrowsWithTheWindUpFrom150To700Cm)
{
	struct FCase
	{
		const char* Name;
		double WindSeconds;
		double ReachCm;
	};
	// Reach is the wind-up, from 0 to 1, times 550 plus 150. Half a second winds to 0.4, so 0.4 *
	// 550 + 150 = 370 cm; 1.5 s lies past the full wind-up and shows that the reach stops at 1 *
	// 550 + 150 = 700 cm.
	const FCase Cases[] = {
	    {"tap", 0.0, 150.0},
	    {"half a second", 0.5, 0.4 * 550.0 + 150.0},
	    {"full wind-up", 1.5, 700.0},
	};
	Play();
	StartLevel();
	for (const FCase& Case : Cases)
	{
		// The previous case left the component waiting for its bite, where a press would not start
		// a new wind-up.
		Fishing->State = UYorlFishing::Idle;
		Fishing->Press();
		FramesFor(Case.WindSeconds);
		Fishing->Release();
		Deliver();
		EXPECT_NEAR(Fishing->Bobber.X, AnglerAt.X, 0.01) << Case.Name;
		EXPECT_NEAR(Fishing->Bobber.Y, AnglerAt.Y + Case.ReachCm, 0.05) << Case.Name;
		EXPECT_EQ(Fishing->Bobber.Z, -20.0) << Case.Name;
		EXPECT_EQ(Fishing->CastId, Local()->Cast.CastId) << Case.Name;
	}
}

TEST_F(YorlFishingTest, StrikeWithinTheWindowHooksTheFishAndALaterOneHasLostIt)
{
	struct FCase
	{
		const char* Name;
		double StrikeAfter;
		bool bHooked;
	};
	// The cases are 30 and 36 frames after the bite, one on each side of the 1.1 s window.
	const FCase Cases[] = {
	    {"within 1.1 s", 1.0, true},
	    {"after 1.1 s", 1.2, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Play();
		StartLevel();
		const int64 Before = Game()->Cash;
		CastUntilTheBite();
		FramesFor(Case.StrikeAfter);
		Fishing->Press();
		if (Case.bHooked)
		{
			EXPECT_EQ(Fishing->State, UYorlFishing::Reeling);
			EXPECT_EQ(Fishing->Status, "FISH ON!");
			EXPECT_EQ(Fishing->Fill, 0.3f);
		}
		else
		{
			// The component gives the fish up by itself when the window closes, so the late press
			// finds the landing request already under way. No reply has been delivered yet, which
			// is why the state is still Landing.
			EXPECT_EQ(Fishing->State, UYorlFishing::Landing);
			EXPECT_EQ(Fishing->Status, "MISSED THE BITE");
			Deliver();
			EXPECT_EQ(Fishing->State, UYorlFishing::Idle);
			EXPECT_EQ(Fishing->Status, GotAwayText);
			// The landing was sent as not caught, so the backend closes the cast without a catch
			// and the cash stays as it was.
			EXPECT_FALSE(Local()->Cast.bLanded);
			EXPECT_EQ(Game()->Cash, Before);
		}
		EndLevel();
	}
}

TEST_F(YorlFishingTest, ReelBarRisesWhileHeldFallsWhenLetGoAndStopsDeadAtItsLimits)
{
	struct FCase
	{
		const char* Name;
		bool bHeld;
		int32 Frames;
		float Bar;
		float Velocity;
	};
	constexpr float Dt = 0.1f;
	// Velocity is multiplied by 0.2 over a whole second, so a step of Dt keeps 0.2 to the power
	// Dt, about 0.851 for 0.1 s.
	const float Damping = std::pow(0.2f, Dt);
	// Each step adds the acceleration, then damps, then moves. Held: 0.1 * 2.6 * 0.851 = 0.221 for
	// the velocity, and 0.5 + 0.1 * 0.221 = 0.522 for the bar. The limits lie half a bar width,
	// 0.15, from each end, and the velocity becomes 0 there instead of bouncing back.
	const FCase Cases[] = {
	    {"held one frame", true, 1, 0.5f + Dt * Damping * Dt * 2.6f, Damping * Dt * 2.6f},
	    {"let go one frame", false, 1, 0.5f + Dt * Damping * Dt * -2.2f, Damping * Dt * -2.2f},
	    {"held long", true, 40, 1.f - 0.15f, 0.f},
	    {"let go long", false, 40, 0.15f, 0.f},
	};
	Play();
	StartLevel();
	for (const FCase& Case : Cases)
	{
		// The strike puts the bar back to 0.5 at rest, so a case does not inherit the position in
		// which the one before it ended.
		StartFight();
		// With both rates at zero the meter stays where it is, so the fight cannot end during the
		// 40 frames of the long cases.
		Fishing->FillRate = 0.f;
		Fishing->Drain = 0.f;
		if (!Case.bHeld)
		{
			Fishing->Release();
		}
		for (int32 Step = 0; Step < Case.Frames; ++Step)
		{
			Frame(Dt);
			ASSERT_GE(Fishing->Bar, Fishing->Zone / 2.f) << Case.Name;
			ASSERT_LE(Fishing->Bar, 1.f - Fishing->Zone / 2.f) << Case.Name;
		}
		EXPECT_NEAR(Fishing->Bar, Case.Bar, 1e-6f) << Case.Name;
		EXPECT_NEAR(Fishing->BarVelocity, Case.Velocity, 1e-6f) << Case.Name;
	}
}

TEST_F(YorlFishingTest, MeterFillsWithTheFishInTheBarAndDrainsWithoutUntilTheFightEnds)
{
	struct FCase
	{
		const char* Name;
		float Fish;
		float Fill;
		float FillAfter;
		uint8 State;
		const char* Status;
	};
	constexpr float Dt = 0.1f;
	// The held bar rises to about 0.522; the bar is 0.3 wide.
	const FCase Cases[] = {
	    {"fish in the bar", 0.5f, 0.3f, 0.3f + Dt * 0.3f, UYorlFishing::Reeling, "REELING..."},
	    {"fish outside", 0.9f, 0.3f, 0.3f - Dt * 0.15f, UYorlFishing::Reeling, "KEEP IT IN THE ZONE"},
	    {"meter full", 0.5f, 0.98f, 1.f, UYorlFishing::Landing, "REELING..."},
	    {"meter empty", 0.9f, 0.01f, 0.f, UYorlFishing::Landing, "THE LINE SNAPPED"},
	};
	Play();
	StartLevel();
	for (const FCase& Case : Cases)
	{
		StartFight();
		HoldTheFishAt(Case.Fish);
		Fishing->Fill = Case.Fill;
		Frame(Dt);
		EXPECT_NEAR(Fishing->Fill, Case.FillAfter, 1e-6f) << Case.Name;
		EXPECT_EQ(Fishing->State, Case.State) << Case.Name;
		EXPECT_EQ(Fishing->Status, Case.Status) << Case.Name;
		// Takes in the reply to a landing of this case, which could otherwise arrive during the
		// next fight and end it.
		Deliver();
	}
}

TEST_F(YorlFishingTest, FishDartsByTwoDrawsAndStaysBetween005And095)
{
	struct FCase
	{
		const char* Name;
		float Speed;
		float Dart;
		float Fish;
	};
	const FCase Cases[] = {
	    {"agile", 1.f, 0.25f, 0.5f},
	    {"sluggish, darting as at 0.3", 0.1f, 0.25f, 0.5f},
	    {"a huge dart near the top", 2.f, 5.f, 0.9f},
	    {"a huge dart near the bottom", 2.f, 5.f, 0.1f},
	};
	Play();
	StartLevel();
	for (const FCase& Case : Cases)
	{
		StartFight();
		Fishing->Speed = Case.Speed;
		Fishing->Dart = Case.Dart;
		HoldTheFishAt(Case.Fish);
		// A time in the past makes the dart due in the very next frame.
		Fishing->NextDart = 0.0;
		// Draws the two numbers in advance and then seeds again, so the component gets the same
		// pair. The pause must be drawn before the direction; swapping the two in the component
		// changes both results.
		srand(23);
		const float Pause = YorlRandom::Unit();
		const float Way = YorlRandom::Unit();
		srand(23);
		Frame();
		const double Now = FPlatformTime::Seconds();
		// Speed counts as at least 0.3: at speed 0.1 a draw of 0.5 gives (0.5 + 0.4) / 0.3 = 3 s
		// until the next dart, where dividing by 0.1 would give 9 s.
		EXPECT_NEAR(Fishing->NextDart, Now + (Pause + 0.4f) / std::max(Case.Speed, 0.3f), 1e-5) << Case.Name;
		// A draw of 0.5 leaves the fish where it is, and draws above or below it send it up or
		// down. With Dart 0.25 the jump is at most 0.45 either way; with Dart 5 it is cut off at
		// the range limits.
		EXPECT_FLOAT_EQ(Fishing->FishTarget,
		                std::clamp(Case.Fish + (Case.Dart + 0.2f) * (2.f * Way - 1.f), 0.05f, 0.95f))
		    << Case.Name;
		Fishing->FillRate = 0.f;
		Fishing->Drain = 0.f;
		// Ten seconds of frames, enough for further darts to start from wherever the fish has got
		// to.
		for (int32 Step = 0; Step < 300; ++Step)
		{
			Frame();
			ASSERT_GE(Fishing->Fish, 0.05f) << Case.Name;
			ASSERT_LE(Fishing->Fish, 0.95f) << Case.Name;
		}
	}
}

TEST_F(YorlFishingTest, UnansweredCastGivesUpAfterTenSecondsAndItsLateReplyChangesNothing)
{
	Play();
	StartLevel();
	// A first cast, whose bite time then lies in the past, ends in a missed bite.
	CastUntilTheBite();
	FramesFor(1.2);
	Deliver();
	ASSERT_EQ(Fishing->State, UYorlFishing::Idle);
	const FString FirstCast = Fishing->CastId;

	Fishing->Press();
	Fishing->Release();
	// Stops 0.1 s short of the timeout with the reply still held back; the later 0.2 s then
	// crosses it.
	FramesFor(UYorlFishing::ReplyTimeout - 0.1);
	EXPECT_EQ(Fishing->State, UYorlFishing::Waiting);
	// Zero means that no reply has come. The new cast must clear the first one's bite time, which
	// lies in the past and would otherwise make the fish bite at once.
	EXPECT_EQ(Fishing->BiteTime, 0.0);
	FramesFor(0.2);
	EXPECT_EQ(Fishing->State, UYorlFishing::Idle);
	EXPECT_EQ(Fishing->Status, TangledText);

	Deliver();
	FramesFor(10.0);
	EXPECT_EQ(Fishing->State, UYorlFishing::Idle);
	EXPECT_EQ(Fishing->BiteTime, 0.0);
	// The late reply is dropped whole: neither its cast id nor its bite time is taken over, and
	// the ten seconds above bring no bite from it.
	EXPECT_EQ(Fishing->CastId, FirstCast);
	Fishing->Press();
	EXPECT_EQ(Fishing->State, UYorlFishing::Winding);
}

TEST_F(YorlFishingTest, UnansweredLandingGivesUpAndTheLateReplyStillPaysTheGameState)
{
	Play();
	StartLevel();
	const int64 Before = Game()->Cash;
	CastUntilTheBite();
	Fishing->Press();
	WinTheFight();
	FramesFor(UYorlFishing::ReplyTimeout + 0.1);
	EXPECT_EQ(Fishing->State, UYorlFishing::Idle);
	EXPECT_EQ(Fishing->Status, GotAwayText);

	Deliver();
	EXPECT_EQ(Fishing->Status, GotAwayText);
	// The payment goes to the game state and not through the component's state, so a catch the
	// backend has confirmed is not lost when the component stops waiting.
	EXPECT_EQ(Game()->Cash, Before + Local()->Cast.Take);
	EXPECT_EQ(SavedCash(), static_cast<double>(Before + Local()->Cast.Take));
}

TEST_F(YorlFishingTest, LandReplyAfterTheAnglerIsGoneOnlyPaysTheGameState)
{
	Play();
	StartLevel();
	const int64 Before = Game()->Cash;
	CastUntilTheBite();
	Fishing->Press();
	WinTheFight();
	const int32 FeedLines = Game()->FeedLines.Num();
	Angler->Destroy();
	Deliver();
	EXPECT_EQ(Game()->Cash, Before + Local()->Cast.Take);
	// The feed line comes from the component, so with the angler destroyed the cash arrives
	// without one.
	EXPECT_EQ(Game()->FeedLines.Num(), FeedLines);
}

TEST_F(YorlFishingTest, CastIsNotSentWithoutADirectorOrAGame)
{
	struct FCase
	{
		const char* Name;
		bool bDirector;
		bool bInGame;
	};
	const FCase Cases[] = {
	    {"no director", false, true},
	    {"no game instance", true, false},
	};
	Play();
	for (const FCase& Case : Cases)
	{
		StartLevel(Case.bDirector, Case.bInGame);
		Fishing->Press();
		Fishing->Release();
		Deliver();
		EXPECT_EQ(Fishing->State, UYorlFishing::Idle) << Case.Name;
		// Releasing the key returns to idle without a new text, so the one set by the press
		// remains. The empty cast id shows that the backend never received a cast.
		EXPECT_EQ(Fishing->Status, "WINDING UP...") << Case.Name;
		EXPECT_TRUE(Local()->Cast.CastId.IsEmpty()) << Case.Name;
		EndLevel();
	}
}

TEST_F(YorlFishingTest, CastWithoutASessionTangles)
{
	// Writes the save and starts the game without calling Play, so there is no session. Unlike a
	// cast that is never sent, this one does get an answer, and the refusal changes the text.
	WriteFile(SavedPath("yorl-story-save.json"), StartSave);
	StartGame();
	StartLevel();
	Fishing->Press();
	Fishing->Release();
	Deliver();
	EXPECT_EQ(Fishing->State, UYorlFishing::Idle);
	EXPECT_EQ(Fishing->Status, TangledText);
}

TEST_F(YorlFishingTest, CastRepliesAreReadDefensively)
{
	struct FCase
	{
		const char* Name;
		bool bOk;
		const char* Reply;
		uint8 State;
		const char* Status;
		double BiteInSeconds;
	};
	// Only NO_WATER has a text of its own. The wait is held between 0 and 60 s: 3.2e10 ms is about
	// 370 days and becomes 60 s, while -5000 ms becomes a bite that is due now.
	const FCase Cases[] = {
	    {"no water", false, R"({"ok":false,"error":"NO_WATER"})", UYorlFishing::Idle, "NO WATER THERE - FACE THE WATER",
	     0.0},
	    {"another refusal", false, R"({"ok":false,"error":"BUSY"})", UYorlFishing::Idle, TangledText, 0.0},
	    {"success without JSON", true, "", UYorlFishing::Idle, TangledText, 0.0},
	    {"no cast id", true, R"({"biteInMs":500})", UYorlFishing::Idle, TangledText, 0.0},
	    {"a bite time that is no number", true, R"({"castId":"C1","biteInMs":"soon"})", UYorlFishing::Idle, TangledText,
	     0.0},
	    {"usable", true, R"({"castId":"C1","biteInMs":500})", UYorlFishing::Waiting, "WAITING FOR A BITE...", 0.5},
	    {"a strong fish", true, R"({"castId":"C1","biteInMs":500,"rarityHint":"STRONG"})", UYorlFishing::Waiting,
	     "SOMETHING BIG IS CIRCLING...", 0.5},
	    {"a bite a year away", true, R"({"castId":"C1","biteInMs":3.2e10})", UYorlFishing::Waiting,
	     "WAITING FOR A BITE...", 60.0},
	    {"a bite in the past", true, R"({"castId":"C1","biteInMs":-5000})", UYorlFishing::Waiting,
	     "WAITING FOR A BITE...", 0.0},
	};
	Play();
	StartLevel();
	for (const FCase& Case : Cases)
	{
		// Puts the component back to a cast whose reply is outstanding, as the previous case may
		// have ended it or given it a bite time.
		Fishing->State = UYorlFishing::Waiting;
		Fishing->BiteTime = 0.0;
		Fishing->OnCastReply(Case.bOk, Parse(Case.Reply));
		EXPECT_EQ(Fishing->State, Case.State) << Case.Name;
		EXPECT_EQ(Fishing->Status, Case.Status) << Case.Name;
		if (Case.State == UYorlFishing::Waiting)
		{
			EXPECT_EQ(Fishing->CastId, "C1") << Case.Name;
			EXPECT_NEAR(Fishing->BiteTime, FPlatformTime::Seconds() + Case.BiteInSeconds, 1e-6) << Case.Name;
		}
	}
}

TEST_F(YorlFishingTest, FightValuesOfACastReplyAreHeldToRangesInWhichTheFightEnds)
{
	Play();
	StartLevel();
	Fishing->State = UYorlFishing::Waiting;
	Fishing->OnCastReply(
	    true, Parse(R"({"castId":"C1","biteInMs":0,"fight":{"zone":1.5,"fill":0,"drain":-2,"speed":3,"dart":0.6}})"));
	// Zone is cut from 1.5 to 0.9, and the two rates are raised to 0.02, because a meter that
	// never moves would never end the fight. Speed and dart already lie in range and pass
	// unchanged.
	EXPECT_EQ(Fishing->Zone, 0.9f);
	EXPECT_EQ(Fishing->FillRate, 0.02f);
	EXPECT_EQ(Fishing->Drain, 0.02f);
	EXPECT_EQ(Fishing->Speed, 3.f);
	EXPECT_EQ(Fishing->Dart, 0.6f);

	// Left alone, such a fight still ends.
	ASSERT_TRUE(FramesUntil(UYorlFishing::Bite, 1.0));
	Fishing->Press();
	Fishing->Release();
	// At a rate of 0.02 the meter needs 0.7 / 0.02 = 35 s to fill from 0.3, or 0.3 / 0.02 = 15 s
	// to empty.
	EXPECT_TRUE(FramesUntil(UYorlFishing::Idle, 60.0));

	// A value of another type keeps the one held.
	Fishing->State = UYorlFishing::Waiting;
	Fishing->OnCastReply(true, Parse(R"({"castId":"C2","biteInMs":0,"fight":{"zone":0.2,"fill":"fast"}})"));
	EXPECT_EQ(Fishing->Zone, 0.2f);
	// The rate kept is the 0.02 from the reply before, not the starting value.
	EXPECT_EQ(Fishing->FillRate, 0.02f);
}

TEST_F(YorlFishingTest, LandRepliesPayOnlyACatchThatWasSentAndConfirmed)
{
	struct FCase
	{
		const char* Name;
		bool bOk;
		const char* Reply;
		bool bCaughtSent;
		const char* Status;
		bool bFed;
	};
	// A catch needs a successful reply with JSON that says caught, and a request that claimed one.
	// In the last case 2.46 is rounded to 2.5 kg, 1250 gets its thousands separator, and isNew
	// adds the ending.
	const FCase Cases[] = {
	    {"refused", false, R"({"ok":false,"error":"NO_CAST"})", true, GotAwayText, false},
	    {"success without JSON", true, "", true, GotAwayText, false},
	    {"not caught", true, R"({"caught":false})", true, GotAwayText, false},
	    {"caught when none was sent", true, R"({"caught":true,"fish":{"name":"HARBOR EEL"},"kg":2,"take":9})", false,
	     GotAwayText, false},
	    {"caught", true, R"({"caught":true,"fish":{"name":"HARBOR EEL"},"kg":2.46,"take":1250,"isNew":true})", true,
	     "HARBOR EEL  2.5 kg  +$1,250  ·  NEW!", true},
	};
	Play();
	StartLevel();
	for (const FCase& Case : Cases)
	{
		// Emptied for each case, so that a line found afterwards can only come from this reply.
		Game()->FeedLines.Empty();
		Fishing->State = UYorlFishing::Landing;
		Fishing->OnLandReply(Case.bOk, Parse(Case.Reply), Case.bCaughtSent, *Game());
		EXPECT_EQ(Fishing->State, UYorlFishing::Idle) << Case.Name;
		EXPECT_EQ(Fishing->Status, Case.Status) << Case.Name;
		EXPECT_EQ(Fed(FString("CAUGHT ") + Case.Status), Case.bFed) << Case.Name;
	}

	// Through the backend: a landing that the backend refuses (no cast to land) pays nothing.
	const int64 Before = Game()->Cash;
	Fishing->Land(true);
	Deliver();
	EXPECT_EQ(Fishing->State, UYorlFishing::Idle);
	EXPECT_EQ(Fishing->Status, GotAwayText);
	EXPECT_EQ(Game()->Cash, Before);
}
} // namespace
