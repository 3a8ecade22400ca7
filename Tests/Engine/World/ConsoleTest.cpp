/*
 * Checks that typed text reaches the right code with the right values. The first test drives the
 * shared console manager: a variable is found and set by name, then a command is registered, run
 * and removed. The second splits each input into words and hands them to FExecFunction::Call on a
 * spawned actor, whose functions note in Calls what they received; the table compares that record,
 * the return value and the number of logged lines.
 */
#include "ConsoleManager.h"

#include "../Core/LogCapture.h"
#include "ExecFunction.h"
#include "RecordingActor.h"

#include <gtest/gtest.h>

// Exec functions of each argument type.
class AExecTarget : public AActor
{
public:
	void TestCash(int32 Amount) { Calls.Add(FString::Printf("Cash %d", Amount)); }
	void TestGoto(FString What) { Calls.Add("Goto " + What); }
	void TestTune(float Scale, bool bOn) { Calls.Add(FString::Printf("Tune %.2f %d", Scale, bOn ? 1 : 0)); }

	TArray<FString> Calls;
};
// Declares no exec functions of its own, so a call on it has to find them in the parent class.
class AExecTargetChild : public AExecTarget
{
};

YORL_CLASS(AExecTarget, AActor, "/Script/WorldTests", "ExecTarget");
YORL_CLASS(AExecTargetChild, AExecTarget, "/Script/WorldTests", "ExecTargetChild");
YORL_EXEC_FUNCTION(AExecTarget, TestCash);
YORL_EXEC_FUNCTION(AExecTarget, TestGoto);
YORL_EXEC_FUNCTION(AExecTarget, TestTune);

namespace
{
TEST(ConsoleTest, VariablesAreFoundSetAndReadByName)
{
	IConsoleManager& Console = IConsoleManager::Get();
	IConsoleVariable* Percentage = Console.FindConsoleVariable("r.screenpercentage");
	ASSERT_NE(Percentage, nullptr) << "the renderer's variables exist, found ignoring case";
	EXPECT_EQ(Console.FindConsoleVariable("r.NoSuchThing"), nullptr);

	Percentage->Set(75);
	EXPECT_EQ(Percentage->GetInt(), 75);
	EXPECT_TRUE(Console.ProcessUserConsoleInput("  r.ScreenPercentage   62.5 ", nullptr));
	EXPECT_EQ(Percentage->GetString(), "62.5");
	EXPECT_FLOAT_EQ(Percentage->GetFloat(), 62.5f);
	Percentage->Set("fast");
	EXPECT_EQ(Percentage->GetInt(), 0) << "text that is not a number reads as 0";
	// The console manager outlives this test, so the variable is left at a number instead of
	// "fast".
	Percentage->Set(100);

	TArray<FString> Received;
	Console.RegisterConsoleCommand("test.echo", "Echoes its arguments.",
	                               [&Received](const TArray<FString>& Args, UWorld*) { Received = Args; });
	EXPECT_TRUE(Console.ProcessUserConsoleInput("Test.Echo one  two", nullptr));
	EXPECT_EQ(Joined(Received), "one\ntwo\n");
	// The command holds a reference to the local Received, so it must be gone before the test
	// returns.
	Console.UnregisterConsoleCommand("test.echo");
	EXPECT_FALSE(Console.ProcessUserConsoleInput("test.echo", nullptr));
	EXPECT_FALSE(Console.ProcessUserConsoleInput("   ", nullptr));
}

TEST_F(WorldTest, ExecFunctionsParseTheirArgumentsByType)
{
	AExecTargetChild* Target = World->SpawnActor<AExecTargetChild>();
	struct FCase
	{
		const char* Input;
		bool bFound;
		const char* Call; // null: nothing called
	};
	const FCase Cases[] = {
	    {"TestCash 500", true, "Cash 500"},
	    {"testcash -3", true, "Cash -3"},
	    {"TestCash", true, "Cash 0"},
	    {"TestCash lots", true, nullptr},
	    {"TestCash 5x", true, nullptr},
	    {"TestGoto weapons", true, "Goto weapons"},
	    {"TestTune 0.25 on", true, "Tune 0.25 1"},
	    {"TestTune 2 maybe", true, nullptr},
	    {"TestTune inf", true, nullptr},
	    {"TestNothing 1", false, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Input);
		Target->Calls.Reset();
		const FLogCapture Log;

		// The result tells only whether the name was found: "TestCash 5x" gives true although
		// nothing is called.
		EXPECT_EQ(FExecFunction::Call(*Target, IConsoleManager::SplitCommandLine(Case.Input)), Case.bFound);

		EXPECT_EQ(Joined(Target->Calls), Case.Call ? std::string(Case.Call) + "\n" : "");
		// Refused arguments log one line; a call that runs and an unknown name log none.
		EXPECT_EQ(Log.Lines.Num(), Case.bFound && !Case.Call ? 1 : 0);
	}
}
} // namespace
