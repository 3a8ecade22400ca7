// The HUD's draw for one frame in the start city, the texts measured with the shipped fonts as the game measures
// them: with argument 0 a quiet moment on foot in an offline session (the minimap's pixels painted and uploaded,
// the hints, the health bar and the status line); with 1 a busy one besides (a mission with its marker, a feed,
// three wanted stars, a title card, a team of three allies, a running rampage, 60 NPCs and 12 shots in the
// snapshot, 8 speech bubbles, a held pistol with 6 tracers, a waypoint, a ringing call with its portrait and the
// city list open). Goal: under 1 ms a frame.

#include "Backend/YorlNet.h"
#include "Canvas.h"
#include "Controller/YorlPlayerController.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "Paths.h"
#include "Pawns/YorlCharacter.h"
#include "Pawns/YorlNpc.h"
#include "PlatformTime.h"
#include "PlayerCameraManager.h"
#include "RenderTextureCache.h"
#include "Renderer.h"
#include "RendererFontMeasure.h"
#include "SlateApplication.h"
#include "SlateRenderer.h"
#include "UI/YorlHUD.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "World/YorlSpirit.h"
#include "World/YorlSpots.h"
#include "World/YorlWorldSync.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
// Fills the game state and the level with what a busy moment shows.
void MakeBusy(UWorld& World, UYorlGame& Game, UYorlNet& Net, AYorlPlayerController& Controller, AYorlCharacter& Player,
              FVector2D Spawn, FVector At)
{
	Net.Wanted = 3;
	Game.StatusLine = "DELIVER THE JAR  \u00B7  420m";
	Game.Mission.bActive = true;
	Game.Mission.MapId = "zaziroradoz";
	Game.Mission.Dest = Spawn + FVector2D(600, 40);
	Game.Mission.NpcIds = {900003};
	Game.Feed("HIRED: COURIER");
	Game.Feed("JOB: A JAR FOR OLD MUDER");
	Game.ShowCard("CHAPTER 1", "A JAR FOR OLD MUDER");
	for (int32 Slot = 0; Slot < 3; ++Slot)
	{
		Game.Team.Add({"spirit_wisp", 1, 0});
		AYorlSpirit* Ally = World.SpawnActor<AYorlSpirit>(At + FVector(150.0, 60.0 * Slot, 0.0));
		Ally->TeamSlot = Slot;
		Ally->Setup("spirit_wisp", true, 1);
	}
	if (AYorlSpots* Spots = Cast<AYorlSpots>(UGameplayStatics::GetActorOfClass(&World, StaticClass<AYorlSpots>())))
	{
		Spots->RampageId = "skull_1";
		Spots->RampageLabel = "WRECK 10 CARS";
		Spots->RampageTarget = 10;
		Spots->RampageTimeLeft = 60.f;
	}
	for (int32 Index = 0; Index < 60; ++Index)
	{
		const FVector2D Offset((Index % 10) * 40.0 - 200.0, (Index / 10) * 40.0 - 120.0);
		Net.Snapshot.Npcs.Add(FYorlNpcSnap{900000 + Index, Index % 6 == 0 ? "cop" : "civilian",
		                                    static_cast<float>(Spawn.X + Offset.X),
		                                    static_cast<float>(Spawn.Y + Offset.Y), 30, Index % 3 == 0 ? "aim" : ""});
	}
	for (int32 Index = 0; Index < 12; ++Index)
	{
		Net.Snapshot.Shots.Add(FYorlShotSnap{static_cast<float>(Spawn.X + 80 + 10 * Index),
		                                      static_cast<float>(Spawn.Y - 30 + 5 * Index), -900.f, 120.f});
	}
	for (int32 Index = 0; Index < 8; ++Index)
	{
		AYorlNpc* Npc = World.SpawnActor<AYorlNpc>(At + FVector(400.0 + 60.0 * Index, 80.0 * Index - 300.0, -100.0));
		Npc->Say("HEY, NICE LANTERN YOU GOT THERE");
	}
	Game.Weapon = "pistol";
	Game.Ammo.Add("pistol", 12);
	for (int32 Index = 0; Index < 6; ++Index)
	{
		Player.Shots.Add({At + FVector(50.0, 0.0, 40.0), At + FVector(3000.0, 100.0 * Index, 40.0), 1000.0});
	}
	Controller.SetWaypoint(Spawn + FVector2D(-300, 200), "THE DOCKS");
	Controller.bRinging = true;
	Controller.CallerId = "maudlin";
	Controller.bMapOpen = true;
}

void HudDraw(benchmark::State& State)
{
	if (const char* SourceDir = std::getenv("YORL_SOURCE_DIR"))
	{
		FPaths::SetProjectDir(SourceDir);
	}
	FPlatformTime::UseVirtualClock(1000.0);
	UGameInstance* Instance = NewObject<UGameInstance>();
	Instance->Init();
	UYorlGame* Game = Instance->GetSubsystem<UYorlGame>();
	UYorlNet* Net = Instance->GetSubsystem<UYorlNet>();
	const FYorlCity* City = Game->Cities.Find("zaziroradoz");
	if (!City)
	{
		State.SkipWithError("no start city: set YORL_SOURCE_DIR to the source tree");
		Instance->Shutdown();
		return;
	}
	UWorld* World = NewObject<UWorld>();
	World->SetGameInstance(Instance);
	Instance->SetWorld(World);
	World->BeginPlay();

	FRenderer Renderer(FRenderOptions{FIntPoint(1280, 720), true});
	FRenderTextureCache Textures(Renderer);
	FSlateApplication::Create();
	FSlateApplication::Get().SetRenderer(
	    MakeShared<FSlateRenderer>(MakeShared<FRendererFontMeasure>(Renderer.GetFonts())));

	World->SpawnActor<AYorlWorldSync>();
	AYorlPlayerController* Controller = World->SpawnActor<AYorlPlayerController>();
	Controller->ClientSetHUD(StaticClass<AYorlHUD>());
	AYorlHUD* HUD = Cast<AYorlHUD>(Controller->GetHUD());
	const FVector2D Spawn = City->Spawn;
	const FVector At(Spawn.X * 6.25, Spawn.Y * 6.25, 100.0);
	AYorlCharacter* Player = World->SpawnActor<AYorlCharacter>(At);
	Controller->Possess(Player);
	Controller->PlayerCameraManager->UpdateCamera(0.f);
	Renderer.SetView({Controller->PlayerCameraManager->GetCameraLocation(),
	                  Controller->PlayerCameraManager->GetCameraRotation(), 90.f});

	Net->bOffline = true;
	if (State.range(0) == 1)
	{
		MakeBusy(*World, *Game, *Net, *Controller, *Player, Spawn, At);
	}
	UCanvas* Canvas = NewObject<UCanvas>();
	const auto DrawOnce = [&]
	{
		Canvas->Begin(Renderer, Textures);
		HUD->Canvas = Canvas;
		HUD->DrawHUD();
		HUD->Canvas = nullptr;
		Canvas->End();
	};
	DrawOnce();

	// The frames run through the same second and a half, so the card and the hints stay on.
	int32 Frame = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		Renderer.GetCanvas().Reset();
		FPlatformTime::SetVirtualSeconds(1000.5 + (Frame++ % 90) / 60.0);
		State.ResumeTiming();
		DrawOnce();
	}

	Canvas->MarkAsGarbage();
	FSlateApplication::Shutdown();
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	Instance->SetWorld(nullptr);
	Instance->Shutdown();
	Instance->MarkAsGarbage();
	CollectGarbage();
	FPlatformTime::UseRealClock();
}
BENCHMARK(HudDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
