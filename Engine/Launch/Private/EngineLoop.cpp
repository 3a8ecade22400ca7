#include "EngineLoop.h"

#include "App.h"
#include "CommandLine.h"
#include "Commandlet.h"
#include "CoreGlobals.h"
#include "Engine.h"
#include "GameInstance.h"
#include "Logging.h"
#include "Paths.h"
#include "PlatformTime.h"
#include "Ticker.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <chrono>
#include <csignal>
#include <thread>

DEFINE_LOG_CATEGORY_STATIC(LogEngineLoop)

namespace
{
constexpr double RealClockMinFrameSeconds = 1.0 / 60.0;

volatile std::sig_atomic_t bInterrupted = 0;

void OnInterrupt(int)
{
	bInterrupted = 1;
}

// Turns SIGINT and SIGTERM into an exit request while the loop runs.
class FInterruptScope
{
public:
	FInterruptScope()
	{
		bInterrupted = 0;
		PreviousInterrupt = std::signal(SIGINT, OnInterrupt);
		PreviousTerminate = std::signal(SIGTERM, OnInterrupt);
	}
	~FInterruptScope()
	{
		std::signal(SIGINT, PreviousInterrupt);
		std::signal(SIGTERM, PreviousTerminate);
	}

private:
	void (*PreviousInterrupt)(int) = SIG_DFL;
	void (*PreviousTerminate)(int) = SIG_DFL;
};
} // namespace

FEngineLoop::FEngineLoop(FLaunchOptions Options) : Options(std::move(Options)) {}

int32 FEngineLoop::Run()
{
	if (!Options.Commandlet.IsEmpty())
	{
		return RunCommandlet();
	}
	const FInterruptScope Interrupts;
	Init();
	for (int32 FramesDone = 0; ShouldContinue(FramesDone); ++FramesDone)
	{
		Tick(BeginFrame(), FramesDone);
	}
	Exit();
	return 0;
}

void FEngineLoop::Init()
{
	ResetEngineExitRequest();
	if (!Options.ProjectDir.IsEmpty())
	{
		FPaths::SetProjectDir(Options.ProjectDir);
	}
	if (Options.FixedStep > 0.f)
	{
		// Starts where the real clock stands, so times kept as 0 for "never" stay far in the past.
		FPlatformTime::UseVirtualClock(FPlatformTime::Seconds());
	}
	GameInstance = NewObject<UGameInstance>();
	GameInstance->Init();
	Engine = NewObject<UEngine>();
	Engine->Start(GameInstance);
	Engine->LoadMap(Options.LevelPath.IsEmpty() ? UEngine::GetStartupLevelPath() : Options.LevelPath);
	LastFrameStart = FPlatformTime::Seconds();
}

int32 FEngineLoop::RunCommandlet()
{
	if (!Options.ProjectDir.IsEmpty())
	{
		FPaths::SetProjectDir(Options.ProjectDir);
	}
	const FString& Name = Options.Commandlet;
	UClass* Class = UClass::FindClass(Name.EndsWith("Commandlet") ? Name : Name + "Commandlet");
	if (!Class || !Class->IsChildOf(StaticClass<UCommandlet>()) || Class->IsAbstract())
	{
		UE_LOG(LogEngineLoop, Error, "There is no commandlet %s", *Name);
		return 1;
	}
	UCommandlet* Commandlet = NewObject<UCommandlet>(nullptr, Class);
	const FString Switch = "-run=" + Name;
	const FString CommandLine = FCommandLine::Get();
	FString Before;
	FString After;
	const FString Params =
	    CommandLine.Split(Switch, &Before, &After) ? (Before + After).TrimStartAndEnd() : CommandLine;
	const int32 Result = Commandlet->Main(Params);
	Commandlet->MarkAsGarbage();
	CollectGarbage();
	return Result;
}

float FEngineLoop::BeginFrame()
{
	if (Options.FixedStep > 0.f)
	{
		FPlatformTime::AdvanceVirtualClock(Options.FixedStep);
		return Options.FixedStep;
	}
	const double Wait = LastFrameStart + RealClockMinFrameSeconds - FPlatformTime::Seconds();
	if (Wait > 0.0)
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(Wait));
	}
	const double Now = FPlatformTime::Seconds();
	const float DeltaTime = static_cast<float>(Now - LastFrameStart);
	LastFrameStart = Now;
	return DeltaTime;
}

void FEngineLoop::Tick(float DeltaTime, int32 FrameIndex)
{
	FApp::SetDeltaTime(DeltaTime);
	FTSTicker::GetCoreTicker().Tick(DeltaTime);
	// The input module processes the frame's input events here.
	Engine->TickWorld(DeltaTime);
	// The render module draws the frame here.
	Engine->ProcessPendingTravel();
	if (FrameIndex == 0)
	{
		RunExecCmds();
	}
	CollectGarbage();
	if (bInterrupted)
	{
		RequestEngineExit("interrupted by a signal");
		bInterrupted = 0;
	}
}

void FEngineLoop::RunExecCmds()
{
	for (const FString& Command : Options.ExecCmds)
	{
		Engine->Exec(Engine->GetCurrentPlayWorld(), Command);
	}
}

void FEngineLoop::Exit()
{
	Engine->Shutdown();
	Engine->MarkAsGarbage();
	Engine = nullptr;
	GameInstance->Shutdown();
	GameInstance->MarkAsGarbage();
	GameInstance = nullptr;
	CollectGarbage();
}

bool FEngineLoop::ShouldContinue(int32 FramesDone) const
{
	return (Options.MaxFrames == 0 || FramesDone < Options.MaxFrames) && !IsEngineExitRequested();
}
