/*
 * Runs the program either as a single commandlet or as a loop of frames. For the loop, Init builds
 * the renderer, Slate, game instance and engine and loads the first level; then BeginFrame
 * supplies the time step and Tick runs one frame with it, until the frame limit or an exit request
 * stops the loop and Exit takes everything down. A fixed step drives a virtual clock; without one,
 * the real clock is used and frames are held to at most 60 a second.
 */
#include "EngineLoop.h"

#include "App.h"
#include "CameraActor.h"
#include "CommandLine.h"
#include "Commandlet.h"
#include "ConsoleManager.h"
#include "CoreGlobals.h"
#include "Engine.h"
#include "GameFrame.h"
#include "GameInstance.h"
#include "InputEventQueue.h"
#include "Logging.h"
#include "Paths.h"
#include "PlatformTime.h"
#include "PlayerController.h"
#include "RendererFontMeasure.h"
#include "SlateApplication.h"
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
const char* const ScreenshotCommand = "screenshot";
const char* const CameraCommand = "camera";

// Makes the first player look through a camera spawned at the place the arguments give (X Y Z Pitch Yaw), so that
// any level can be looked at from any point without a pawn.
void PlaceCamera(const TArray<FString>& Args, UWorld* World)
{
	APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
	// The count must match exactly; roll cannot be given and is set to 0.
	if (Args.Num() != 5 || !Player)
	{
		UE_LOG(LogEngineLoop, Warning, "camera needs X Y Z Pitch Yaw and a player");
		return;
	}
	float Values[5];
	for (int32 Index = 0; Index < 5; ++Index)
	{
		Values[Index] = FCString::Atof(*Args[Index]);
	}
	const FVector Location(Values[0], Values[1], Values[2]);
	const FRotator Rotation(Values[3], Values[4], 0.f);
	Player->SetViewTarget(World->SpawnActor<ACameraActor>(StaticClass<ACameraActor>(), Location, Rotation));
}

// A signal handler may do little more than set a flag of this type. Tick turns it into an exit
// request at the end of the frame.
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
		// Cleared before the handlers are installed, so a signal left from an earlier run is
		// dropped but a new one is not lost.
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

FEngineLoop::~FEngineLoop() = default;

int32 FEngineLoop::Run()
{
	if (!Options.Commandlet.IsEmpty())
	{
		return RunCommandlet();
	}
	// Lives until after Exit, so a signal during shutdown only sets the flag instead of killing
	// the process halfway.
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
	// A request left from an earlier run would otherwise end the loop before its first frame.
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
	// Comes before Slate, which needs the renderer's viewport size and fonts.
	Frame = MakeUnique<FGameFrame>(FRenderOptions::Parse(FCommandLine::Get()));
	RegisterConsoleCommands();
	FSlateApplication::Create();
	FSlateApplication::Get().GetGameViewport().SetViewportSize(Frame->GetRenderer().GetViewportSize());
	FSlateApplication::Get().SetRenderer(
	    MakeShared<FSlateRenderer>(MakeShared<FRendererFontMeasure>(Frame->GetRenderer().GetFonts())));
	GameInstance = NewObject<UGameInstance>();
	GameInstance->Init();
	Engine = NewObject<UEngine>();
	Engine->Start(GameInstance);
	Engine->LoadMap(Options.LevelPath.IsEmpty() ? UEngine::GetStartupLevelPath() : Options.LevelPath);
	// Taken after the level has loaded, so that the loading time does not count toward the first
	// frame's step.
	LastFrameStart = FPlatformTime::Seconds();
}

void FEngineLoop::RegisterConsoleCommands()
{
	IConsoleManager& Console = IConsoleManager::Get();
	Console.RegisterConsoleCommand(ScreenshotCommand, "screenshot <file>: writes the next frame drawn as a PNG",
	                               [this](const TArray<FString>& Args, UWorld*)
	                               {
		                               if (Args.IsEmpty())
		                               {
			                               UE_LOG(LogEngineLoop, Warning, "screenshot needs a file name");
			                               return;
		                               }
		                               // Uses this object's Frame, so Exit must unregister the
		                               // command before it releases Frame.
		                               Frame->GetRenderer().RequestScreenshot(Args[0]);
	                               });
	Console.RegisterConsoleCommand(CameraCommand,
	                               "camera X Y Z Pitch Yaw: the player looks through a camera placed there",
	                               [](const TArray<FString>& Args, UWorld* World) { PlaceCamera(Args, World); });
	// The engine shows no messages on the screen, so there are none to turn off; levels still ask.
	Console.RegisterConsoleCommand("DisableAllScreenMessages", "DisableAllScreenMessages: no on-screen messages",
	                               [](const TArray<FString>&, UWorld*) {});
}

int32 FEngineLoop::RunCommandlet()
{
	if (!Options.ProjectDir.IsEmpty())
	{
		FPaths::SetProjectDir(Options.ProjectDir);
	}
	const FString& Name = Options.Commandlet;
	// The suffix is optional: Cook and CookCommandlet both look up CookCommandlet.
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
	// The commandlet gets the command line without its own switch: "-run=Cook -all" becomes
	// "-all". If the switch is not found in that exact spelling, the whole line is passed on.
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
		// There is no waiting here: 60 frames with a step of 0.1 advance the clock by 6 seconds,
		// however long they really take.
		FPlatformTime::AdvanceVirtualClock(Options.FixedStep);
		return Options.FixedStep;
	}
	// If the last frame began at 10.000 s and it is now 10.010 s, about 0.0067 s are left to wait.
	// A frame that is already late does not sleep.
	const double Wait = LastFrameStart + RealClockMinFrameSeconds - FPlatformTime::Seconds();
	if (Wait > 0.0)
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(Wait));
	}
	// The clock is read again because a sleep can last longer than asked. The step is the time
	// really passed, with no upper limit, so a half-second stall gives a step of 0.5.
	const double Now = FPlatformTime::Seconds();
	const float DeltaTime = static_cast<float>(Now - LastFrameStart);
	LastFrameStart = Now;
	return DeltaTime;
}

void FEngineLoop::Tick(float DeltaTime, int32 FrameIndex)
{
	Frame->BeginFrame();
	FApp::SetDeltaTime(DeltaTime);
	FTSTicker::GetCoreTicker().Tick(DeltaTime);
	FSlateApplication& Slate = FSlateApplication::Get();
	// Input is delivered before the world ticks, so it can take effect in the same frame.
	FInputEventQueue::Get().ProcessEvents([&Slate](const FRawInputEvent& Event) { Slate.ProcessInputEvent(Event); });
	Engine->TickWorld(DeltaTime);
	Slate.Tick(DeltaTime);
	Frame->DrawFrame(Engine->GetCurrentPlayWorld());
	// Level changes wait until the world has ticked and been drawn, so the world is not replaced
	// while either is under way.
	if (Engine->HasPendingTravel())
	{
		Engine->ProcessPendingTravel();
		Slate.ResetForLevelChange();
	}
	if (FrameIndex == 0)
	{
		// Runs after the first frame, so the commands find a loaded level that has already ticked
		// once.
		RunExecCmds();
	}
	// Collecting here, between frames, keeps objects from being destroyed in the middle of a world
	// tick or a draw.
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
	// The engine goes first because it was started with the game instance and may still use it
	// while shutting down.
	Engine->Shutdown();
	Engine->MarkAsGarbage();
	Engine = nullptr;
	GameInstance->Shutdown();
	GameInstance->MarkAsGarbage();
	GameInstance = nullptr;
	// Collected while Slate and the renderer still exist, in case objects being destroyed still
	// refer to them.
	CollectGarbage();
	FSlateApplication::Shutdown();
	IConsoleManager::Get().UnregisterConsoleCommand(ScreenshotCommand);
	IConsoleManager::Get().UnregisterConsoleCommand(CameraCommand);
	Frame = nullptr;
}

bool FEngineLoop::ShouldContinue(int32 FramesDone) const
{
	// A limit of 0 means no limit; a limit of 3 runs frames 0, 1 and 2.
	return (Options.MaxFrames == 0 || FramesDone < Options.MaxFrames) && !IsEngineExitRequested();
}
