/*
 * Checks when timers fire by ticking a timer manager in fixed steps and writing down the frame of
 * each call. FTimerScript holds the manager, the frame counter and the record; a table case sets
 * timers on it, runs some frames and compares the record as text. The later tests cover clearing,
 * handles used on another manager, and the timers a world ticks in its own dilated time.
 */
#include "TimerManager.h"

#include "RecordingActor.h"

#include <gtest/gtest.h>

namespace
{
constexpr float Frame = 0.1f;

// The frames (1-based) in which each fire happened, per label: "a1 a3 b2".
struct FTimerScript
{
	FTimerManager Timers;
	TArray<FString> Fires;
	int32 CurrentFrame = 0;

	// The callback keeps a pointer to this script, so the script must stay in place while its
	// timers can fire.
	TFunction<void()> Record(const char* Label)
	{
		return [this, Label]() { Fires.Add(FString::Printf("%s%d", Label, CurrentFrame)); };
	}
	void Run(int32 Frames, float Delta = Frame)
	{
		for (int32 Index = 0; Index < Frames; ++Index)
		{
			// Counted before the tick, so calls made during the first tick are labelled 1.
			++CurrentFrame;
			Timers.Tick(Delta);
		}
	}
};

TEST(TimerManagerTest, TimersFireOnTheirFramesAsTheRulesSay)
{
	struct FCase
	{
		const char* Name;
		TFunction<void(FTimerScript&)> Setup;
		int32 Frames;
		float Delta;
		const char* Expected;
	};
	// Static so that the setup lambdas can use them without a capture. They outlive each case,
	// which is why the loop below invalidates them first.
	static FTimerHandle Handle;
	static FTimerHandle Inner;
	// With frames of 0.1 s, a timer of 0.25 s is not yet due at 0.2 and fires in frame 3. A first
	// delay of 0.1 and a rate of 0.3 fall due at 0.1, 0.4 and 0.7, so in frames 1, 4 and 7. One
	// tick of 0.35 holds three periods of 0.1 and fires three times.
	const FCase Cases[] = {
	    {"one-shot fires once", [](FTimerScript& S) { S.Timers.SetTimer(Handle, S.Record("a"), 0.25f, false); }, 6,
	     Frame, "a3\n"},
	    {"loop fires every period", [](FTimerScript& S) { S.Timers.SetTimer(Handle, S.Record("a"), 0.2f, true); }, 6,
	     Frame, "a2\na4\na6\n"},
	    {"first delay, then the rate",
	     [](FTimerScript& S) { S.Timers.SetTimer(Handle, S.Record("a"), 0.3f, true, 0.1f); }, 7, Frame, "a1\na4\na7\n"},
	    {"a lagging loop catches up once per period",
	     [](FTimerScript& S) { S.Timers.SetTimer(Handle, S.Record("a"), 0.1f, true); }, 1, 0.35f, "a1\na1\na1\n"},
	    {"catch-up is bounded", [](FTimerScript& S) { S.Timers.SetTimer(Handle, S.Record("a"), 0.001f, true); }, 1,
	     10.f, "a1\na1\na1\na1\na1\na1\na1\na1\na1\na1\na1\na1\na1\na1\na1\na1\n"},
	    {"setting the same handle again replaces the timer",
	     [](FTimerScript& S)
	     {
		     S.Timers.SetTimer(Handle, S.Record("a"), 0.1f, true);
		     S.Timers.SetTimer(Handle, S.Record("b"), 0.3f, false);
	     },
	     4, Frame, "b3\n"},
	    {"a timer set inside a callback fires on a later frame",
	     [](FTimerScript& S)
	     {
		     S.Timers.SetTimer(
		         Handle,
		         [&S]()
		         {
			         S.Fires.Add(FString::Printf("a%d", S.CurrentFrame));
			         // Due almost at once, yet it must wait for frame 2 because it is set while
			         // frame 1 is being ticked.
			         S.Timers.SetTimer(Inner, S.Record("b"), 0.0001f, false);
		         },
		         0.1f, false);
	     },
	     3, Frame, "a1\nb2\n"},
	    {"due in one frame: in the order they fall due",
	     [](FTimerScript& S)
	     {
		     // Set first but due last, so the expected order cannot come from the order of the
		     // SetTimer calls.
		     S.Timers.SetTimer(Handle, S.Record("late"), 0.09f, false);
		     S.Timers.SetTimer(Inner, S.Record("early"), 0.05f, false);
	     },
	     1, Frame, "early1\nlate1\n"},
	    {"a rate of 0 only clears",
	     [](FTimerScript& S)
	     {
		     S.Timers.SetTimer(Handle, S.Record("a"), 0.1f, true);
		     S.Timers.SetTimer(Handle, S.Record("b"), 0.f, true);
	     },
	     2, Frame, ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTimerScript Script;
		Handle.Invalidate();
		Inner.Invalidate();
		Case.Setup(Script);
		Script.Run(Case.Frames, Case.Delta);
		EXPECT_EQ(Joined(Script.Fires), Case.Expected);
	}
}

TEST(TimerManagerTest, ClearTimerStopsItAndResetsTheHandle)
{
	FTimerScript Script;
	FTimerHandle Handle;
	Script.Timers.SetTimer(Handle, Script.Record("a"), 0.1f, true);
	EXPECT_TRUE(Script.Timers.IsTimerActive(Handle));
	Script.Timers.ClearTimer(Handle);
	EXPECT_FALSE(Handle.IsValid());
	Script.Run(3);
	EXPECT_TRUE(Script.Fires.IsEmpty());
}

TEST(TimerManagerTest, AHandleFromAnotherManagerNamesNoneOfItsTimers)
{
	// Both managers hand out their first handle here. Were handles only counted per manager, Kept
	// would equal Fresh and clearing it would stop the wrong timer.
	FTimerManager OldWorld;
	FTimerManager NewWorld;
	FTimerHandle Kept;
	FTimerHandle Fresh;
	OldWorld.SetTimer(
	    Kept, [] {}, 1.f, true);
	NewWorld.SetTimer(
	    Fresh, [] {}, 1.f, true);

	NewWorld.ClearTimer(Kept);

	EXPECT_TRUE(NewWorld.IsTimerActive(Fresh));
	EXPECT_FALSE(NewWorld.IsTimerActive(Kept));
}

TEST_F(WorldTest, WorldTimersRunOnDilatedTimeSkipGoneObjectsAndDieWithTheWorld)
{
	ARecordingActor* Owner = SpawnRecorder(*World, "Owner");
	int32 Dilated = 0;
	int32 Weak = 0;
	FTimerHandle DilatedHandle;
	FTimerHandle WeakHandle;
	World->GetTimerManager().SetTimer(
	    DilatedHandle, [&Dilated]() { ++Dilated; }, 0.5f, true);
	World->GetTimerManager().SetTimer(WeakHandle, FTimerDelegate::CreateWeakLambda(Owner, [&Weak]() { ++Weak; }), 0.1f,
	                                  true);
	World->SetTimeDilation(0.5f);

	// At half speed this advances the timers by 0.25 s, so the 0.1 s loop fires at 0.1 and 0.2.
	// The next tick reaches 0.5 and adds the calls at 0.3, 0.4 and 0.5, making five.
	World->Tick(0.5f);
	EXPECT_EQ(Dilated, 0) << "a quarter of a second of game time";
	EXPECT_EQ(Weak, 2);
	World->Tick(0.5f);
	EXPECT_EQ(Dilated, 1);
	EXPECT_EQ(Weak, 5);

	Owner->Destroy();
	World->Tick(0.5f);
	EXPECT_EQ(Weak, 5) << "nothing more once its object is gone";
	// The timer is dropped, not merely skipped, once the object it is bound to is gone.
	EXPECT_FALSE(World->GetTimerManager().IsTimerActive(WeakHandle));

	// TearDown ends the world again, so EndPlay has to bear a second call.
	World->EndPlay(EEndPlayReason::LevelTransition);
	EXPECT_FALSE(World->GetTimerManager().IsTimerActive(DilatedHandle));
}
} // namespace
