/*
 * Static shortcuts from any object to its world's players, actors, time and sound. Each world
 * lookup goes through GetWorldFromContext, and its null is answered with a neutral result: null,
 * an empty name, a dilation of 1 or no sound. OpenLevel is the exception, as it goes to GEngine
 * and ignores its context.
 */
#include "GameplayStatics.h"

#include "ActorIterator.h"
#include "AudioDevice.h"
#include "Engine.h"
#include "GameInstance.h"
#include "Pawn.h"
#include "PlayerController.h"
#include "World.h"

UWorld* UGameplayStatics::GetWorldFromContext(const UObject* WorldContextObject)
{
	// IsValid also turns away objects marked as garbage, not just null.
	return IsValid(WorldContextObject) ? WorldContextObject->GetWorld() : nullptr;
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	return World ? World->GetGameInstance() : nullptr;
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass)
{
	if (!ActorClass)
	{
		return nullptr;
	}
	// Walks the actors one by one until one matches, so the cost grows with the world; among
	// several matches the iteration order decides. Keep the result rather than asking every frame.
	for (TActorIterator<AActor> Actor(GetWorldFromContext(WorldContextObject)); Actor; ++Actor)
	{
		if (Actor->IsA(ActorClass))
		{
			return *Actor;
		}
	}
	return nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	// An empty array stands in for a missing world, so the index check below rejects every index,
	// 0 included. With one player, index 0 is valid, while 1 and -1 give null.
	const TArray<AActor*> Players = World ? World->GetPlayerControllers() : TArray<AActor*>();
	return Players.IsValidIndex(PlayerIndex) ? Cast<APlayerController>(Players[PlayerIndex]) : nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const APlayerController* Player = GetPlayerController(WorldContextObject, PlayerIndex);
	return Player ? Player->GetPawn() : nullptr;
}

APlayerCameraManager* UGameplayStatics::GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const APlayerController* Player = GetPlayerController(WorldContextObject, PlayerIndex);
	return Player ? Player->PlayerCameraManager : nullptr;
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	return World ? World->GetMapName() : FString();
}

void UGameplayStatics::OpenLevel(const UObject*, const FString& LevelName, bool, const FString&)
{
	// The level does not change inside this call: the name goes to the engine, and the caller's
	// world is still there when it returns.
	if (GEngine)
	{
		GEngine->SetClientTravel(LevelName);
	}
}

void UGameplayStatics::SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation)
{
	if (UWorld* World = GetWorldFromContext(WorldContextObject))
	{
		World->SetTimeDilation(TimeDilation);
	}
}

float UGameplayStatics::GetGlobalTimeDilation(const UObject* WorldContextObject)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	return World ? World->GetTimeDilation() : 1.f;
}

void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
                                   float PitchMultiplier, float StartTime)
{
	// The context only decides whether the sound plays; the device is not told which world asked.
	if (GetWorldFromContext(WorldContextObject))
	{
		FAudioDevice::Get().PlaySound2D(Sound, VolumeMultiplier, PitchMultiplier, StartTime);
	}
}

void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound,
                                           const FVector& Location, const FRotator&, float VolumeMultiplier,
                                           float PitchMultiplier, float StartTime,
                                           USoundAttenuation* AttenuationSettings)
{
	if (GetWorldFromContext(WorldContextObject))
	{
		// The rotation is dropped here; only the location places the sound.
		FAudioDevice::Get().PlaySoundAtLocation(Sound, Location, VolumeMultiplier, PitchMultiplier, StartTime,
		                                        AttenuationSettings);
	}
}
