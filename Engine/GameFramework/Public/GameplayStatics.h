#pragma once

#include "Class.h"
#include "UnrealString.h"

class AActor;
class APawn;
class APlayerCameraManager;
class APlayerController;
class UGameInstance;
class UObject;
class UWorld;

// Helpers that game code calls with a world context: any object that lives in a world (an actor, a component, a
// subsystem while a level plays). A context without a world gives null, empty or no effect.
class UGameplayStatics
{
public:
	static UWorld* GetWorldFromContext(const UObject* WorldContextObject);
	static UGameInstance* GetGameInstance(const UObject* WorldContextObject);

	// The first live actor of ActorClass or a subclass in the world's actor order; null when there is none.
	static AActor* GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass);
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
	static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
	static APlayerCameraManager* GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex);

	// "Vegas" for "/Game/Maps/Vegas". There is no prefix to remove in this engine, so both forms are the same.
	static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);
	// Opens the level at the end of the frame (see UEngine::SetClientTravel); Options are not used.
	static void OpenLevel(const UObject* WorldContextObject, const FString& LevelName, bool bAbsolute = true,
	                      const FString& Options = FString());

	// Scales game time: ticks, world time, timers and life spans (not platform time, the core ticker or screens).
	static void SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation);
	static float GetGlobalTimeDilation(const UObject* WorldContextObject);
};
