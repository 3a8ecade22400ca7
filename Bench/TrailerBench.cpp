// Frames a second of a trailer shot rendered headless: each frame the level ticks on the fixed step (the trailer
// plays its timeline and asks for the frame's screenshot), the scene is drawn from the shot camera and the frame is
// read back and handed to the PNG writers, which encode it while the next frame is drawn; the last frame's PNG is
// waited for inside the timing. The warm-up and the set-up run before the timing.
#include "ActorIterator.h"
#include "Backend/YorlNet.h"
#include "CameraActor.h"
#include "CameraComponent.h"
#include "ConsoleManager.h"
#include "CoreGlobals.h"
#include "FileManager.h"
#include "GameInstance.h"
#include "LevelFile.h"
#include "Paths.h"
#include "Pawns/YorlCharacter.h"
#include "PlatformTime.h"
#include "PlayerController.h"
#include "PlayerStart.h"
#include "Renderer.h"
#include "SelfTest/YorlTrailer.h"
#include "Ticker.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "WorldRenderScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
constexpr float FrameSeconds = 1.f / 30.f;
constexpr FIntPoint Resolution{1280, 720};
const char* const Shots[] = {"skyline", "street", "drive"};

// A project folder of its own under /tmp whose Content and Config link to the source tree's (YORL_SOURCE_DIR, else
// the working folder), so that the frames and the save land outside the tree; removed with what was written.
class FBenchProject
{
public:
	FBenchProject()
	{
		const char* SourceDir = std::getenv("YORL_SOURCE_DIR");
		const std::filesystem::path Source = SourceDir ? SourceDir : std::filesystem::current_path();
		std::string Pattern = (std::filesystem::temp_directory_path() / "yorl-trailer-bench-XXXXXX").string();
		Folder = mkdtemp(Pattern.data());
		std::filesystem::create_directory_symlink(Source / "Content", Folder / "Content");
		std::filesystem::create_directory_symlink(Source / "Config", Folder / "Config");
		FPaths::SetProjectDir(FString(Folder.string().c_str()));
	}
	~FBenchProject()
	{
		FPaths::SetProjectDir(FString());
		std::filesystem::remove(Folder / "Content");
		std::filesystem::remove(Folder / "Config");
		std::filesystem::remove_all(Folder);
	}

private:
	std::filesystem::path Folder;
};

void TickLevel(UWorld& World)
{
	FPlatformTime::AdvanceVirtualClock(FrameSeconds);
	FTSTicker::GetCoreTicker().Tick(FrameSeconds);
	World.Tick(FrameSeconds);
}

void TrailerFrames(benchmark::State& State)
{
	const char* const Shot = Shots[State.range(0)];
	State.SetLabel(Shot);
	const FBenchProject Project;
	FPlatformTime::UseVirtualClock(5000.0);
	srand(7);
	FRenderer Renderer(FRenderOptions{Resolution, true});
	if (!Renderer.CanDraw())
	{
		State.SkipWithError("no headless OpenGL here");
		return;
	}
	IConsoleManager::Get().RegisterConsoleCommand("screenshot", "writes the next frame drawn as a PNG",
	                                              [&Renderer](const TArray<FString>& Args, UWorld*)
	                                              { Renderer.RequestScreenshot(Args[0]); });
	ResetEngineExitRequest();
	UGameInstance* Instance = NewObject<UGameInstance>();
	Instance->Init();
	UWorld* World = NewObject<UWorld>();
	World->SetGameInstance(Instance);
	Instance->SetWorld(World);
	World->BeginPlay();
	FLevelFile::Load(*World, FLevelFile::FilePathForLevel("Zaziroradoz"));
	const APlayerStart* Start = *TActorIterator<APlayerStart>(World);
	AYorlCharacter* Me = World->SpawnActor<AYorlCharacter>(Start->GetActorLocation(), Start->GetActorRotation());
	World->SpawnActor<APlayerController>()->Possess(Me);
	Instance->GetSubsystem<UYorlNet>()->StartOffline();
	AYorlTrailer* Trailer = World->SpawnActor<AYorlTrailer>();
	Trailer->Shot = Shot;
	while (!Trailer->bDone && Trailer->FrameIndex == 0)
	{
		TickLevel(*World);
	}

	FWorldRenderScene Scene(Renderer);
	Scene.ReadLights(*World);
	Scene.Follow(World);
	using Clock = std::chrono::steady_clock;
	int64 Frames = 0;
	double TickSeconds = 0.0;
	double DrawSeconds = 0.0;
	double WriteSeconds = 0.0;
	for (auto _ : State)
	{
		if (Trailer->bDone || !Trailer->CamA)
		{
			State.SkipWithError("the shot ended or has no camera");
			break;
		}
		const auto Began = Clock::now();
		Renderer.BeginFrame();
		TickLevel(*World);
		const auto Ticked = Clock::now();
		const UCameraComponent* Camera = Trailer->CamA->GetCameraComponent();
		Renderer.SetView(FRenderView{Trailer->CamA->GetActorLocation(), Trailer->CamA->GetActorRotation(),
		                             Camera ? Camera->FieldOfView : 90.f});
		Scene.Follow(World);
		Renderer.DrawScene();
		const auto Drawn = Clock::now();
		Renderer.EndFrame();
		TickSeconds += std::chrono::duration<double>(Ticked - Began).count();
		DrawSeconds += std::chrono::duration<double>(Drawn - Ticked).count();
		WriteSeconds += std::chrono::duration<double>(Clock::now() - Drawn).count();
		++Frames;
	}
	const auto Flushing = Clock::now();
	Renderer.FlushScreenshots();
	WriteSeconds += std::chrono::duration<double>(Clock::now() - Flushing).count();
	// Wall-clock shares of a frame: the level's tick, drawing the scene, and reading it back and handing it to the
	// writers (with any wait for the previous frame's PNG).
	const double PerFrameMs = 1000.0 / static_cast<double>(std::max<int64>(Frames, 1));
	State.counters["frames_per_s"] =
	    benchmark::Counter(static_cast<double>(Frames) / (TickSeconds + DrawSeconds + WriteSeconds));
	State.counters["tick_ms"] = TickSeconds * PerFrameMs;
	State.counters["draw_ms"] = DrawSeconds * PerFrameMs;
	State.counters["png_ms"] = WriteSeconds * PerFrameMs;
	State.counters["png_bytes"] = static_cast<double>(
	    IFileManager::Get().FileSize(FPaths::Combine(Trailer->CaptureFolder, AYorlTrailer::FrameFileName(0))));

	IConsoleManager::Get().UnregisterConsoleCommand("screenshot");
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	Instance->SetWorld(nullptr);
	Instance->Shutdown();
	Instance->MarkAsGarbage();
	CollectGarbage();
	FPlatformTime::UseRealClock();
	ResetEngineExitRequest();
}
} // namespace

BENCHMARK(TrailerFrames)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

BENCHMARK_MAIN();
