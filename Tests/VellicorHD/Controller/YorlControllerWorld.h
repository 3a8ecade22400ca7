#pragma once

#include "../../Engine/Core/TemporaryProject.h"
#include "Backend/YorlNet.h"
#include "CommandLine.h"
#include "ConfigCacheIni.h"
#include "Controller/YorlPlayerController.h"
#include "Engine.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputLocalPlayerSubsystem.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "GameModeBase.h"
#include "InputAction.h"
#include "InputEventQueue.h"
#include "InputMappingContext.h"
#include "LocalPlayer.h"
#include "Pawn.h"
#include "PlatformTime.h"
#include "SceneComponent.h"
#include "SlateApplication.h"
#include "Ticker.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// The player's pawn in these tests: an on-foot context with an action on key One, as the character's spirit surge
// has, that counts its presses.
class AYorlSurgePawn : public APawn
{
public:
	AYorlSurgePawn()
	{
		SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
		Surge = NewObject<UInputAction>(this);
		Context = NewObject<UInputMappingContext>(this);
		Context->MapKey(Surge, EKeys::One);
	}
	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override
	{
		const auto* Player = Cast<APlayerController>(GetController());
		if (auto* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player->GetLocalPlayer()))
		{
			Input->AddMappingContext(Context, 0);
		}
		if (auto* Enhanced = Cast<UEnhancedInputComponent>(PlayerInputComponent))
		{
			Enhanced->BindAction(Surge, ETriggerEvent::Started, this, &AYorlSurgePawn::OnSurge);
		}
	}
	int32 Surges = 0;

private:
	void OnSurge(const FInputActionValue&) { ++Surges; }

	UInputAction* Surge = nullptr;
	UInputMappingContext* Context = nullptr;
};

class AYorlControllerTestMode : public AGameModeBase
{
public:
	AYorlControllerTestMode()
	{
		DefaultPawnClass = StaticClass<AYorlSurgePawn>();
		PlayerControllerClass = StaticClass<AYorlPlayerController>();
	}
};

// The game's player controller in a running engine, over the shipped content but with no levels of its
// own: every level opened is an empty world with the player in it. Frames run as the launcher runs
// them: queued key events through the Slate application, the world's tick, then any level change.
class FYorlControllerWorld : public testing::Test
{
protected:
	// The command line the run starts with.
	virtual const char* CommandLine() const { return ""; }

	void SetUp() override
	{
		const std::filesystem::path Source = std::filesystem::path(SourceDir) / "Content";
		const std::filesystem::path Content = std::filesystem::path(Project.Path()) / "Content";
		std::filesystem::create_directories(Content);
		// Everything but the levels. A failed asset load is remembered for the whole run, so a folder missing here
		// would break later tests that load from it.
		for (const std::filesystem::directory_entry& Folder : std::filesystem::directory_iterator(Source))
		{
			if (Folder.path().filename() != "Maps")
			{
				std::filesystem::create_directory_symlink(std::filesystem::canonical(Folder.path()),
				                                          Content / Folder.path().filename());
			}
		}
		std::filesystem::create_directories(Project.Path() + "/Config");
		std::ofstream(Project.Path() + "/Config/DefaultGame.ini")
		    << "[/Script/EngineSettings.GameMapsSettings]\n"
		       "GlobalDefaultGameMode=/Script/VellicorHDTests.YorlControllerTestMode\n";
		GConfig->Reset();
		FCommandLine::Set(CommandLine());
		FPlatformTime::UseVirtualClock(1000.0);
		FSlateApplication::Create();
		FInputEventQueue::Get().Reset();
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		Net = Instance->GetSubsystem<UYorlNet>();
		Game = Instance->GetSubsystem<UYorlGame>();
		Engine = NewObject<UEngine>();
		Engine->Start(Instance);
		Engine->LoadMap("Zaziroradoz");
	}
	void TearDown() override
	{
		Engine->Shutdown();
		Engine->MarkAsGarbage();
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
		FInputEventQueue::Get().Reset();
		FSlateApplication::Shutdown();
		FPlatformTime::UseRealClock();
		FCommandLine::Set("");
		GConfig->Reset();
	}

	AYorlPlayerController* Player() const
	{
		return Cast<AYorlPlayerController>(Engine->GetCurrentPlayWorld()->GetFirstPlayerController());
	}
	AYorlSurgePawn* Pawn() const { return Player()->GetPawn<AYorlSurgePawn>(); }
	UWorld* World() const { return Engine->GetCurrentPlayWorld(); }
	static FSlateApplication& Slate() { return FSlateApplication::Get(); }

	// One frame of Seconds with these key events.
	void Frame(const TArray<FRawInputEvent>& Events = {}, float Seconds = 1.f / 60.f)
	{
		for (const FRawInputEvent& Event : Events)
		{
			FInputEventQueue::Get().Add(Event);
		}
		FPlatformTime::AdvanceVirtualClock(Seconds);
		FTSTicker::GetCoreTicker().Tick(Seconds);
		FInputEventQueue::Get().ProcessEvents([](const FRawInputEvent& Event) { Slate().ProcessInputEvent(Event); });
		Engine->TickWorld(Seconds);
		if (Engine->HasPendingTravel())
		{
			Engine->ProcessPendingTravel();
			Slate().ResetForLevelChange();
		}
	}
	// A key pressed in one frame and let go in the next.
	void Press(const FKey& Key)
	{
		Frame({{Key, IE_Pressed}});
		Frame({{Key, IE_Released}});
	}
	// Frames of 0.05 s until Seconds have passed.
	void Wait(float Seconds)
	{
		for (float Passed = 0.f; Passed < Seconds - 1e-4f; Passed += 0.05f)
		{
			Frame({}, 0.05f);
		}
	}

	// The source tree, found before the project folder takes the engine's paths over.
	static std::string FindSourceDir()
	{
		if (const char* Named = std::getenv("YORL_SOURCE_DIR"))
		{
			return Named;
		}
		FPaths::SetProjectDir(FString());
		return FPaths::ProjectDir().ToStdString();
	}

	const std::string SourceDir = FindSourceDir();
	FTemporaryProject Project;
	UGameInstance* Instance = nullptr;
	UEngine* Engine = nullptr;
	UYorlNet* Net = nullptr;
	UYorlGame* Game = nullptr;
};
