#include "EngineLoop.h"

#include "App.h"
#include "CoreGlobals.h"
#include "GameInstance.h"
#include "Paths.h"
#include "PlatformTime.h"
#include "Ticker.h"
#include "UObjectGlobals.h"

#include <chrono>
#include <csignal>
#include <thread>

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
	const FInterruptScope Interrupts;
	Init();
	for (int32 FramesDone = 0; ShouldContinue(FramesDone); ++FramesDone)
	{
		Tick(BeginFrame());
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
	LastFrameStart = FPlatformTime::Seconds();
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

void FEngineLoop::Tick(float DeltaTime)
{
	FApp::SetDeltaTime(DeltaTime);
	FTSTicker::GetCoreTicker().Tick(DeltaTime);
	CollectGarbage();
	if (bInterrupted)
	{
		RequestEngineExit("interrupted by a signal");
		bInterrupted = 0;
	}
}

void FEngineLoop::Exit()
{
	GameInstance->Shutdown();
	GameInstance->MarkAsGarbage();
	GameInstance = nullptr;
	CollectGarbage();
}

bool FEngineLoop::ShouldContinue(int32 FramesDone) const
{
	return (Options.MaxFrames == 0 || FramesDone < Options.MaxFrames) && !IsEngineExitRequested();
}
