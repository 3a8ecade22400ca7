#pragma once

#include "Class.h"
#include "Rotator.h"
#include "UnrealString.h"
#include "Vector.h"

class AActor;
class APawn;
class APlayerCameraManager;
class APlayerController;
class UGameInstance;
class UObject;
class USoundAttenuation;
class USoundBase;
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

	// Plays Sound once, without a place, at Volume and Pitch (multipliers), StartTime seconds into it (see
	// FAudioDevice). Nothing plays for a null sound or a context without a world.
	static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f,
	                        float PitchMultiplier = 1.f, float StartTime = 0.f);
	// As PlaySound2D, heard from Location (world centimetres) and faded by AttenuationSettings when given. Sounds
	// have no direction, so Rotation is not used.
	static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, const FVector& Location,
	                                const FRotator& Rotation = FRotator::ZeroRotator, float VolumeMultiplier = 1.f,
	                                float PitchMultiplier = 1.f, float StartTime = 0.f,
	                                USoundAttenuation* AttenuationSettings = nullptr);
};
