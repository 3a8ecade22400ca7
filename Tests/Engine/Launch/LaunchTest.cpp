/*
 * Follows a launch from the program's arguments to its exit code: joining the arguments into one
 * line, parsing that line into options, and running the engine loop with them. In game runs a
 * subsystem started by the engine notes its start, its ticks and its end in one shared record,
 * which the loop tests check afterwards. A commandlet run takes another path, where no game starts
 * and the commandlet's result becomes the exit code. Log lines are captured where a bad option
 * must be reported.
 */
#include "Launch.h"
#include "../Core/TemporaryProject.h"
#include "App.h"
#include "CommandLine.h"
#include "Commandlet.h"
#include "ConsoleManager.h"
#include "CoreGlobals.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "GameInstanceSubsystem.h"
#include "GameplayStatics.h"
#include "LaunchOptions.h"
#include "Logging.h"
#include "Paths.h"
#include "PlatformTime.h"
#include "Ticker.h"
#include "World.h"

#include <gtest/gtest.h>

namespace
{
// What the launch subsystem saw during a run.
struct FRunRecord
{
	bool bInitialized = false;
	bool bDeinitialized = false;
	// One entry for each tick, so its length is also the number of frames run.
	TArray<float> TickDeltas;
	// Both times are read from the platform clock, so they show whether that clock moves along
	// with the frames.
	double FirstTickSeconds = 0.0;
	double LastTickSeconds = 0.0;
	// Asks for an exit from within this frame (1-based); 0 for never.
	int32 ExitAtFrame = 0;
};
// Global because the engine creates the subsystem itself and a test has no way to hand it a
// record.
FRunRecord Record;
} // namespace

// Sends a request from its initialisation, as the game's subsystems do, and keeps a heartbeat on the core ticker
// bound weakly to itself.
class UTestLaunchSubsystem : public UGameInstanceSubsystem
{
public:
	void Initialize(FSubsystemCollectionBase&) override
	{
		Record.bInitialized = true;
		// Nothing removes this ticker by hand: it falls away with the subsystem, which the
		// fixed-step test checks by ticking once more after the run.
		FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateUObject(this, &UTestLaunchSubsystem::OnTick));
	}
	void Deinitialize() override { Record.bDeinitialized = true; }

private:
	bool OnTick(float DeltaTime)
	{
		Record.TickDeltas.Add(DeltaTime);
		Record.LastTickSeconds = FPlatformTime::Seconds();
		if (Record.TickDeltas.Num() == 1)
		{
			Record.FirstTickSeconds = Record.LastTickSeconds;
		}
		// The count is at least 1 here, so an ExitAtFrame of 0 never matches.
		if (Record.TickDeltas.Num() == Record.ExitAtFrame)
		{
			RequestEngineExit("the test is done");
		}
		return true;
	}
};

// Registration is what brings the subsystem into a run; no test creates one.
YORL_CLASS(UTestLaunchSubsystem, UGameInstanceSubsystem, "/Script/LaunchTests", "TestLaunchSubsystem");

namespace
{
// Keeps just the text of each line, without category or verbosity. The sink holds a pointer to
// this object, so it must stay where it was built; the destructor puts the earlier sink back.
class LogLines
{
public:
	LogLines()
	    : Previous(FLog::SetSink([this](const FLogCategory&, ELogVerbosity, const FString& Text) { Lines.Add(Text); }))
	{
	}
	~LogLines() { FLog::SetSink(Previous); }

	// Declared before Previous so that it exists by the time the initialiser of Previous installs
	// the sink that adds to it.
	TArray<FString> Lines;

private:
	FLog::FSink Previous;
};

TEST(LaunchCommandLineTest, ArgumentsAreJoinedAndQuotedWhereTheyHoldBlanks)
{
	struct FCase
	{
		TArray<const char*> Arguments;
		const char* Expected;
	};
	// Only blanks call for quotes. In an option they go around the value after the equals sign,
	// otherwise around the whole argument. An argument that already brings its own quotes, as in
	// the last row, is not quoted again.
	const FCase Cases[] = {
	    {{}, ""},
	    {{"-maxframes=3"}, "-maxframes=3"},
	    {{"/Game/Maps/Vegas", "-offline", "-nostats"}, "/Game/Maps/Vegas -offline -nostats"},
	    {{"-ExecCmds=YorlGoto weapons, YorlCash 5"}, "-ExecCmds=\"YorlGoto weapons, YorlCash 5\""},
	    {{"-project=/tmp/my project", "-selftest"}, "-project=\"/tmp/my project\" -selftest"},
	    {{"two words"}, "\"two words\""},
	    {{"-trailer=\"city night\""}, "-trailer=\"city night\""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Expected);
		// The program's name comes first, as in main, and must not reach the result: the row
		// without arguments expects an empty line.
		TArray<const char*> ArgV = {"VellicorHD"};
		ArgV.Append(Case.Arguments);
		EXPECT_EQ(BuildCommandLine(ArgV.Num(), ArgV.GetData()).ToStdString(), Case.Expected);
	}
}

TEST(LaunchOptionsTest, GoodValuesAreTakenAndBadOnesLoggedAndDefaulted)
{
	const FTemporaryProject Project;
	const FString ProjectDir(Project.Path());
	struct FCase
	{
		FString CommandLine;
		int32 MaxFrames;
		float FixedStep;
		FString ProjectDir;
		const char* LoggedOption; // null when nothing should be logged
		bool bFatal = false;
	};
	// A bad number is logged and falls back to 0, while a bad project folder also sets Error; the
	// options after it are still read. The whole value has to fit: 2.5 is not taken as 2 frames,
	// and 1e60 is beyond a float. Zero is a valid frame count but not a valid step, so only the
	// step is logged.
	const FCase Cases[] = {
	    {"", 0, 0.f, "", nullptr},
	    {"-MaxFrames=3 -fixedstep=0.25", 3, 0.25f, "", nullptr},
	    {"-maxframes=0", 0, 0.f, "", nullptr},
	    {"-maxframes=-1", 0, 0.f, "", "-maxframes=-1"},
	    {"-maxframes=abc", 0, 0.f, "", "-maxframes=abc"},
	    {"-maxframes=", 0, 0.f, "", "-maxframes="},
	    {"-maxframes=2.5", 0, 0.f, "", "-maxframes=2.5"},
	    {"-fixedstep=0", 0, 0.f, "", "-fixedstep=0"},
	    {"-fixedstep=-0.5", 0, 0.f, "", "-fixedstep=-0.5"},
	    {"-fixedstep=fast", 0, 0.f, "", "-fixedstep=fast"},
	    {"-fixedstep=nan", 0, 0.f, "", "-fixedstep=nan"},
	    {"-fixedstep=1e60", 0, 0.f, "", "-fixedstep=1e60"},
	    {"-project=\"" + ProjectDir + "\"", 0, 0.f, ProjectDir, nullptr},
	    {"-project=/no/such/folder -maxframes=2", 2, 0.f, "", "-project=/no/such/folder", true},
	    {"-project=" + ProjectDir + "/no-such-folder", 0, 0.f, "", "-project=", true},
	    {"-project=", 0, 0.f, "", "-project=", true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*Case.CommandLine);
		const LogLines Log;

		const FLaunchOptions Options = FLaunchOptions::Parse(*Case.CommandLine);

		EXPECT_EQ(Options.MaxFrames, Case.MaxFrames);
		EXPECT_EQ(Options.FixedStep, Case.FixedStep);
		EXPECT_EQ(Options.ProjectDir, Case.ProjectDir);
		EXPECT_EQ(!Options.Error.IsEmpty(), Case.bFatal);
		// No row has more than one bad option, so there is either one line or none.
		if (Case.LoggedOption)
		{
			ASSERT_EQ(Log.Lines.Num(), 1);
			EXPECT_TRUE(Log.Lines[0].StartsWith(FString(Case.LoggedOption))) << *Log.Lines[0];
			EXPECT_TRUE(Log.Lines[0].Contains(" is not ")) << *Log.Lines[0];
		}
		else
		{
			EXPECT_TRUE(Log.Lines.IsEmpty());
		}
	}
}

class EngineLoopTest : public testing::Test
{
protected:
	void SetUp() override { Record = FRunRecord(); }
	// Fixed steps replace the clock and LaunchMain sets the project folder, both for the whole
	// process, so later tests need them put back.
	void TearDown() override
	{
		FPlatformTime::UseRealClock();
		FPaths::SetProjectDir("");
	}
};

TEST_F(EngineLoopTest, FixedStepRunTicksFromTheFirstFrameAndShutsDownCleanly)
{
	FLaunchOptions Options;
	Options.MaxFrames = 3;
	Options.FixedStep = 0.25f;

	EXPECT_EQ(FEngineLoop(Options).Run(), 0);

	EXPECT_TRUE(Record.bInitialized);
	EXPECT_TRUE(Record.bDeinitialized);
	EXPECT_EQ(Record.TickDeltas, (TArray<float>{0.25f, 0.25f, 0.25f}));
	// Three ticks have two steps between the first and the last: 2 * 0.25 = 0.5. The clock itself
	// has to advance by the step, not just the delta handed to the tickers.
	EXPECT_DOUBLE_EQ(Record.LastTickSeconds - Record.FirstTickSeconds, 0.5);
	EXPECT_EQ(FApp::GetDeltaTime(), 0.25);

	FTSTicker::GetCoreTicker().Tick(1.f);
	EXPECT_EQ(Record.TickDeltas.Num(), 3) << "the subsystem is gone, and its weak ticker with it";
}

TEST_F(EngineLoopTest, ExitRequestEndsTheRunAfterThatFrame)
{
	// MaxFrames stays at 0, so the request made in the second tick is all that ends this run. The
	// frame that asks is still completed and counted.
	Record.ExitAtFrame = 2;
	FLaunchOptions Options;
	Options.FixedStep = 0.5f;

	EXPECT_EQ(FEngineLoop(Options).Run(), 0);

	EXPECT_EQ(Record.TickDeltas.Num(), 2);
	EXPECT_TRUE(Record.bDeinitialized);
}

TEST_F(EngineLoopTest, RealClockFramesTakeTheirMeasuredTime)
{
	// Without a fixed step the frames last as long as they really take, so the test can only ask
	// that time moves forward.
	FLaunchOptions Options;
	Options.MaxFrames = 2;

	EXPECT_EQ(FEngineLoop(Options).Run(), 0);

	ASSERT_EQ(Record.TickDeltas.Num(), 2);
	EXPECT_GT(Record.TickDeltas[0], 0.f);
	EXPECT_GT(Record.LastTickSeconds, Record.FirstTickSeconds);
}

TEST_F(EngineLoopTest, LaunchMainSetsTheProjectFolderAndReturnsZero)
{
	const FTemporaryProject Project;
	// Held in a variable because ArgV points into its characters, which must stay alive during the
	// call.
	const FString ProjectArgument = FString("-project=") + FString(Project.Path());
	const char* ArgV[] = {"VellicorHD", *ProjectArgument, "-maxframes=1", "-fixedstep=0.1"};

	EXPECT_EQ(LaunchMain(4, ArgV), 0);

	// The folder gets a slash at its end and stays set after the run.
	EXPECT_EQ(FPaths::ProjectDir(), FString(Project.Path() + "/"));
	EXPECT_EQ(Record.TickDeltas.Num(), 1);
}

TEST_F(EngineLoopTest, LaunchMainWithAMissingProjectFolderRunsNothingAndFails)
{
	const FTemporaryProject Project;
	const FString ProjectArgument = FString("-project=") + FString(Project.Path()) + "/missing";
	const char* ArgV[] = {"VellicorHD", *ProjectArgument, "-maxframes=1", "-fixedstep=0.1"};
	const LogLines Log;

	EXPECT_NE(LaunchMain(4, ArgV), 0);

	EXPECT_FALSE(Record.bInitialized);
	EXPECT_EQ(Record.TickDeltas.Num(), 0);
	// The folder set before the call stays in force: the refused path, which ends in /missing,
	// must not replace it.
	EXPECT_EQ(FPaths::ProjectDir(), FString(Project.Path() + "/"));
	ASSERT_EQ(Log.Lines.Num(), 1);
	EXPECT_TRUE(Log.Lines[0].Contains("/missing is not an existing folder")) << *Log.Lines[0];
}
} // namespace

// A commandlet that records its parameters and returns a code of its own.
class UTestLaunchCommandlet : public UCommandlet
{
public:
	static inline FString LastParams;
	int32 Main(const FString& Params) override
	{
		LastParams = Params;
		// Differs from the 0 of a good game run and the 1 of a commandlet that cannot run, so a 7
		// can only come from here.
		return 7;
	}
};

// The option -run=TestLaunch finds this class, so the ending "Commandlet" may be left out on the
// command line.
YORL_CLASS(UTestLaunchCommandlet, UCommandlet, "/Script/LaunchTests", "TestLaunchCommandlet");

namespace
{
TEST(LaunchOptionsTest, LevelExecCommandsAndCommandletAreRead)
{
	struct FCase
	{
		const char* CommandLine;
		const char* LevelPath;
		const char* ExecCmds; // joined with "|"
		const char* Commandlet;
	};
	// The level is taken only from the first argument, and only when that is a plain name: "Vegas"
	// after -offline is ignored, and so is "trailer=drive". Commands are split at commas, trimmed,
	// and dropped when empty, so the two commas at the end of the quoted list add nothing. Without
	// quotes the list ends at the first blank.
	const FCase Cases[] = {
	    {"", "", "", ""},
	    {"Vegas -maxframes=3", "Vegas", "", ""},
	    {"/Game/Maps/Vegas", "/Game/Maps/Vegas", "", ""},
	    {"-offline Vegas", "", "", ""},
	    {"trailer=drive", "", "", ""},
	    {"-ExecCmds=\"YorlGoto weapons, r.ScreenPercentage 75,,\"", "", "YorlGoto weapons|r.ScreenPercentage 75", ""},
	    {"-ExecCmds=screenshot", "", "screenshot", ""},
	    {"-ExecCmds=stat,YorlCash -maxframes=2", "", "stat|YorlCash", ""},
	    {"-run=YorlStripProps -quiet", "", "", "YorlStripProps"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.CommandLine);
		const FLaunchOptions Options = FLaunchOptions::Parse(Case.CommandLine);
		EXPECT_EQ(Options.LevelPath, Case.LevelPath);
		FString Joined;
		for (const FString& Command : Options.ExecCmds)
		{
			// No command here contains a bar, so the joined text shows both where the list was
			// split and how many commands came out.
			Joined += (Joined.IsEmpty() ? "" : "|") + Command;
		}
		EXPECT_EQ(Joined, Case.ExecCmds);
		EXPECT_EQ(Options.Commandlet, Case.Commandlet);
	}
}

TEST_F(EngineLoopTest, CommandletRunsWithoutAGameAndExitsWithItsResult)
{
	FCommandLine::Set("-run=TestLaunch -flag value");
	FLaunchOptions Options = FLaunchOptions::Parse(FCommandLine::Get());

	EXPECT_EQ(FEngineLoop(Options).Run(), 7);
	// The -run option itself is taken out, and the rest is passed on as it was written.
	EXPECT_EQ(UTestLaunchCommandlet::LastParams, "-flag value");
	EXPECT_FALSE(Record.bInitialized) << "no game instance starts";
	EXPECT_EQ(GEngine, nullptr);

	// An unknown name and a registered class that is no commandlet end alike, with 1 in place of a
	// commandlet's result.
	Options.Commandlet = "NoSuch";
	EXPECT_EQ(FEngineLoop(Options).Run(), 1);
	Options.Commandlet = "TestLaunchSubsystem";
	EXPECT_EQ(FEngineLoop(Options).Run(), 1) << "only commandlet classes run";
	FCommandLine::Set("");
}

TEST_F(EngineLoopTest, GameRunOpensTheLevelTicksItAndRunsTheCommandsAfterTheFirstFrame)
{
	TArray<FString> Seen;
	// The command refers to the local Seen, so it has to be unregistered before the test ends.
	IConsoleManager::Get().RegisterConsoleCommand(
	    "test.launch.record", "Records the frame and level.",
	    [&Seen](const TArray<FString>& Args, UWorld* World)
	    {
		    // Notes the subsystem's tick count beside the world's own frame number, so the two can
		    // be compared; -1 would mean that the command got no world.
		    Seen.Add(FString::Printf("%s frame %d %s world-frame %d", *Args[0], Record.TickDeltas.Num(),
		                             *UGameplayStatics::GetCurrentLevelName(World),
		                             World ? static_cast<int32>(World->GetFrameNumber()) : -1));
	    });
	FLaunchOptions Options;
	Options.MaxFrames = 3;
	Options.FixedStep = 0.1f;
	Options.LevelPath = "/Game/Maps/NoSuchLevel";
	Options.ExecCmds = {"test.launch.record a", "test.launch.record b"};

	EXPECT_EQ(FEngineLoop(Options).Run(), 0);

	IConsoleManager::Get().UnregisterConsoleCommand("test.launch.record");
	EXPECT_EQ(Seen.Num(), 2);
	// Both commands report frame 1, so the whole list runs after the first frame and not one
	// command per frame.
	EXPECT_EQ(Seen[0], "a frame 1 NoSuchLevel world-frame 1");
	EXPECT_EQ(Seen[1], "b frame 1 NoSuchLevel world-frame 1");
	EXPECT_EQ(GEngine, nullptr) << "the engine shut down with the run";
}
} // namespace
