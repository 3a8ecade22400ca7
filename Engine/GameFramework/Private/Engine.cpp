/*
 * Runs one world at a time: opens it, ticks it and ends it. LoadMap ends the current world before
 * it builds the next, so a requested level waits in PendingTravel until ProcessPendingTravel loads
 * it. Start comes before LoadMap, or the new world gets no game instance. Console commands enter
 * through Exec, and the start-up level and the game mode class come from the game ini.
 */
#include "Engine.h"

#include "ActorIterator.h"
#include "AudioDevice.h"
#include "ConfigCacheIni.h"
#include "ConsoleManager.h"
#include "ExecFunction.h"
#include "GameInstance.h"
#include "GameModeBase.h"
#include "GameplayStatics.h"
#include "LevelFile.h"
#include "Logging.h"
#include "Paths.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "RagdollPhysics.h"
#include "World.h"

DEFINE_LOG_CATEGORY_STATIC(LogEngine)

YORL_CLASS(UEngine, UObject, "/Script/Engine", "Engine");

UEngine* GEngine = nullptr;

UEngine::UEngine() = default;

UEngine::~UEngine() = default;

void UEngine::Start(UGameInstance* InGameInstance)
{
	GameInstance = InGameInstance;
	GEngine = this;
}

void UEngine::Shutdown()
{
	EndWorld(EEndPlayReason::Quit);
	PendingTravel = FString();
	// Another engine may have been started since; its pointer is left alone.
	if (GEngine == this)
	{
		GEngine = nullptr;
	}
}

UWorld* UEngine::LoadMap(const FString& LevelPath)
{
	EndWorld(EEndPlayReason::LevelTransition);
	World = NewObject<UWorld>();
	Physics = MakeUnique<FRagdollPhysics>(*World);
	World->SetGameInstance(GameInstance);
	if (GameInstance)
	{
		GameInstance->SetWorld(World);
	}
	AGameModeBase* GameMode = World->SpawnActor<AGameModeBase>(GetGameModeClass());

	FString LevelName;
	if (!FLevelFile::LevelNameFromPath(LevelPath, LevelName))
	{
		UE_LOG(LogEngine, Warning, "\"%s\" is not a level name; an empty world opens", *LevelPath);
	}
	else if (const FString File = FLevelFile::FilePathForLevel(LevelName); !FPaths::FileExists(File))
	{
		UE_LOG(LogEngine, Warning, "There is no level %s (%s); an empty world opens", *LevelName, *File);
		World->SetMapName(LevelName);
	}
	else
	{
		World->SetMapName(LevelName);
		FLevelFile::Load(*World, File);
	}
	// The player starts only after the level is loaded, because the game mode looks for a player
	// start among the world's actors. In an empty world it finds none and uses the origin.
	if (GameMode)
	{
		GameMode->StartPlayer();
	}
	World->BeginPlay();
	return World;
}

void UEngine::ProcessPendingTravel()
{
	if (HasPendingTravel())
	{
		// Copied and cleared before the load, so a travel requested while the new map opens is
		// kept for the next call instead of being wiped.
		const FString LevelPath = PendingTravel;
		PendingTravel = FString();
		LoadMap(LevelPath);
	}
}

void UEngine::TickWorld(float DeltaSeconds)
{
	if (!World)
	{
		return;
	}
	World->Tick(DeltaSeconds);
	// Cameras follow the world's tick, so they see where the actors have moved this frame. The
	// listener comes last, to hear from player 0's updated view.
	for (AActor* Actor : World->GetPlayerControllers())
	{
		const APlayerController* Player = Cast<APlayerController>(Actor);
		if (Player && IsValid(Player->PlayerCameraManager))
		{
			Player->PlayerCameraManager->UpdateCamera(World->GetDeltaSeconds());
		}
	}
	if (const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(World, 0))
	{
		FAudioDevice::Get().SetListener(Camera->GetCameraLocation(), FQuat(Camera->GetCameraRotation()));
	}
}

bool UEngine::Exec(UWorld* InWorld, const FString& Command)
{
	// The console has the first claim on a command, then the first player controller, then the
	// first game mode; the search stops at the one that accepts it.
	if (IConsoleManager::Get().ProcessUserConsoleInput(Command, InWorld))
	{
		return true;
	}
	const TArray<FString> Parts = IConsoleManager::SplitCommandLine(Command);
	APlayerController* Player = nullptr;
	AGameModeBase* GameMode = nullptr;
	if (InWorld)
	{
		Player = InWorld->GetFirstPlayerController();
		TActorIterator<AGameModeBase> FirstGameMode(InWorld);
		GameMode = FirstGameMode ? *FirstGameMode : nullptr;
	}
	if ((Player && FExecFunction::Call(*Player, Parts)) || (GameMode && FExecFunction::Call(*GameMode, Parts)))
	{
		return true;
	}
	UE_LOG(LogEngine, Warning, "Unknown command \"%s\"", *Command);
	return false;
}

FString UEngine::GetStartupLevelPath()
{
	FString LevelPath;
	GConfig->GetString(MapsSettingsSection, "GameDefaultMap", LevelPath, GGameIni);
	return LevelPath;
}

UClass* UEngine::GetGameModeClass()
{
	FString ClassPath;
	if (!GConfig->GetString(MapsSettingsSection, "GlobalDefaultGameMode", ClassPath, GGameIni) || ClassPath.IsEmpty())
	{
		return StaticClass<AGameModeBase>();
	}
	UClass* Class = UClass::FindClass(ClassPath);
	// A configured class has to be registered, derive from AGameModeBase and be concrete;
	// otherwise the base class stands in, so a bad setting still gives a world a game mode.
	if (!Class || !Class->IsChildOf(StaticClass<AGameModeBase>()) || Class->IsAbstract())
	{
		UE_LOG(LogEngine, Warning, "The game mode %s is not a registered game mode class; using GameModeBase",
		       *ClassPath);
		return StaticClass<AGameModeBase>();
	}
	return Class;
}

void UEngine::EndWorld(EEndPlayReason::Type Reason)
{
	if (!World)
	{
		return;
	}
	// EndPlay runs while the physics and the game instance's world are still in place for the
	// actors. The physics was built on this world, so it is destroyed before the world is given
	// up.
	World->EndPlay(Reason);
	Physics = nullptr;
	World->MarkAsGarbage();
	World = nullptr;
	if (GameInstance)
	{
		GameInstance->SetWorld(nullptr);
	}
}
