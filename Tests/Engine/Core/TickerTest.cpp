/*
 * Drives FTSTicker by hand with chosen time steps and checks when delegates run, repeat and
 * disappear. Nothing runs until Tick is called, and a delegate's return value decides its future:
 * true keeps it for another delay, false drops it. Delegates log their names in Calls, so the
 * order of runs can be compared after the ticks.
 */
#include "Ticker.h"
#include "UnrealString.h"

#include <gtest/gtest.h>

namespace
{
// Its life is only a flag, so a test can end and restart it without freeing memory.
struct FWatchedObject
{
	bool bAlive = true;

	// Being defined inside the class, this friend is found only through the pointer's type. The
	// returned check reads the object through a raw pointer, so the object must outlive it.
	friend FDelegateLiveness MakeWeakLiveness(const FWatchedObject* Object)
	{
		return [Object]() { return Object->bAlive; };
	}
};

class TickerTest : public testing::Test
{
protected:
	FTSTicker Ticker;
	TArray<FString> Calls;

	// Adds a delegate that records its name and then stays or goes.
	FTSTicker::FDelegateHandle AddRecorder(const char* Name, float Delay = 0.f, bool bStay = false)
	{
		// Name is captured as a bare pointer, so callers must pass text that outlives the
		// delegate, such as a literal.
		return Ticker.AddTicker(Name, Delay,
		                        [this, Name, bStay](float)
		                        {
			                        Calls.Add(Name);
			                        return bStay;
		                        });
	}
};

TEST_F(TickerTest, RunsDueDelegatesInTheOrderAddedAndNeverInsideAddTicker)
{
	AddRecorder("a");
	AddRecorder("b");
	AddRecorder("c");
	EXPECT_TRUE(Calls.IsEmpty());

	Ticker.Tick(0.f);
	EXPECT_EQ(Calls, (TArray<FString>{"a", "b", "c"}));

	Ticker.Tick(1.f);
	EXPECT_EQ(Calls.Num(), 3) << "one-shot delegates run once";
}

TEST_F(TickerTest, DelegateAddedDuringATickRunsInThatTickAfterThoseWaiting)
{
	Ticker.AddTicker("adder", 0.f,
	                 [this](float)
	                 {
		                 Calls.Add("adder");
		                 AddRecorder("added");
		                 AddRecorder("added later", 1.f);
		                 return false;
	                 });
	AddRecorder("waiting");

	// "added" has no delay, so it is due at once but queues behind "waiting". "added later" still
	// needs a full second and waits for the next tick.
	Ticker.Tick(0.5f);
	EXPECT_EQ(Calls, (TArray<FString>{"adder", "waiting", "added"}));

	Ticker.Tick(1.f);
	EXPECT_EQ(Calls.Last(), "added later");
}

TEST_F(TickerTest, RepeatingDelegatesRunEveryDelay)
{
	struct FCase
	{
		float Delay;
		float Step;
		int32 Ticks;
		TArray<double> ExpectedTimes;
	};
	// Ten steps of 0.5 make 5 seconds, so a delay of 2 fires at 2 and 4. The steps are exact in
	// binary, so the times can be compared without a tolerance.
	const FCase Cases[] = {
	    {0.f, 1.f, 3, {1.0, 2.0, 3.0}},
	    {2.f, 0.5f, 10, {2.0, 4.0}},
	    {300.f, 0.5f, 3000, {300.0, 600.0, 900.0, 1200.0, 1500.0}},
	    {300.f, 0.75f, 1000, {300.0, 600.0}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*FString::Printf("delay %g step %g", Case.Delay, Case.Step));
		FTSTicker CaseTicker;
		double Now = 0.0;
		TArray<double> Times;
		CaseTicker.AddTicker("repeat", Case.Delay,
		                     [&](float DeltaTime)
		                     {
			                     // The delegate receives the step of the current tick, not the
			                     // time since its last run.
			                     EXPECT_EQ(DeltaTime, Case.Step);
			                     Times.Add(Now);
			                     return true;
		                     });
		for (int32 Tick = 0; Tick < Case.Ticks; ++Tick)
		{
			Now += Case.Step;
			CaseTicker.Tick(Case.Step);
		}
		EXPECT_EQ(Times, Case.ExpectedTimes);
	}
}

TEST_F(TickerTest, AfterAStallARepeatingDelegateRunsOnceAndKeepsItsDelay)
{
	int32 Runs = 0;
	Ticker.AddTicker("repeat", 300.f,
	                 [&Runs](float)
	                 {
		                 ++Runs;
		                 return true;
	                 });

	// 1000 seconds span three whole delays, yet the missed runs are not made up. The next run is
	// due 300 seconds after the late one, so 299 is too early and one more second is enough.
	Ticker.Tick(1000.f);
	EXPECT_EQ(Runs, 1);
	Ticker.Tick(299.f);
	EXPECT_EQ(Runs, 1);
	Ticker.Tick(1.f);
	EXPECT_EQ(Runs, 2);
}

TEST_F(TickerTest, RemovedDelegatesDoNotRun)
{
	const FTSTicker::FDelegateHandle Before = AddRecorder("removed before", 0.f, true);
	// Handles exist only after AddTicker returns, so the lambdas take these variables by reference
	// and read them when they run.
	FTSTicker::FDelegateHandle Later;
	FTSTicker::FDelegateHandle Self;
	Ticker.AddTicker("remover", 0.f,
	                 [&Later](float)
	                 {
		                 FTSTicker::RemoveTicker(Later);
		                 return true;
	                 });
	// Fills the handle that "remover" reads. Having been added earlier, "remover" runs first and
	// cancels this one before its turn.
	Later = AddRecorder("removed by an earlier one", 0.f, true);
	Self = Ticker.AddTicker("self", 0.f,
	                        [this, &Self](float)
	                        {
		                        Calls.Add("self");
		                        // Removing itself wins over the true returned below.
		                        FTSTicker::RemoveTicker(Self);
		                        return true;
	                        });
	Ticker.RemoveTicker(Before);

	Ticker.Tick(1.f);
	// A second tick shows that the removed delegates stay away.
	Ticker.Tick(1.f);

	EXPECT_EQ(Calls, (TArray<FString>{"self"}));
	EXPECT_FALSE(Before.IsValid());
	EXPECT_FALSE(Self.IsValid());
}

TEST_F(TickerTest, WeakDelegateWhoseObjectIsGoneIsRemovedWithoutRunning)
{
	FWatchedObject Watched;
	const FTSTicker::FDelegateHandle Handle = Ticker.AddTicker(FTickerDelegate::CreateWeakLambda(&Watched,
	                                                                                             [this](float)
	                                                                                             {
		                                                                                             Calls.Add("weak");
		                                                                                             return true;
	                                                                                             }));

	Ticker.Tick(1.f);
	Watched.bAlive = false;
	Ticker.Tick(1.f);
	// Reviving the object must not revive the delegate, which the previous tick dropped for good.
	Watched.bAlive = true;
	Ticker.Tick(1.f);

	EXPECT_EQ(Calls, (TArray<FString>{"weak"}));
	EXPECT_FALSE(Handle.IsValid());
}

TEST_F(TickerTest, NegativeDelayCountsAsNone)
{
	AddRecorder("negative", -5.f);
	// A zero step is enough, so the delay of -5 was treated as 0.
	Ticker.Tick(0.f);
	EXPECT_EQ(Calls, (TArray<FString>{"negative"}));
}
} // namespace
