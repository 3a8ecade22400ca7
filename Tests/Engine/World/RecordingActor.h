#pragma once

#include "Actor.h"
#include "ActorComponent.h"
#include "Function.h"
#include "World.h"

#include <gtest/gtest.h>

// Lines joined for readable failures.
inline std::string Joined(const TArray<FString>& Lines)
{
	std::string Text;
	for (const FString& Line : Lines)
	{
		Text += Line.ToStdString() + "\n";
	}
	return Text;
}

// What the recording actors and components did, in order: "BeginPlay A", "Tick A 0.10", "EndPlay A", ...
inline TArray<FString>& Events()
{
	static TArray<FString> Recorded;
	return Recorded;
}

class URecordingComponent : public UActorComponent
{
public:
	URecordingComponent() { PrimaryComponentTick.bCanEverTick = true; }
	void BeginPlay() override { Events().Add("BeginPlay " + GetName()); }
	void TickComponent(float DeltaTime, ELevelTick, FActorComponentTickFunction*) override
	{
		Events().Add(FString::Printf("Tick %s %.2f", *GetName(), DeltaTime));
	}
};

// An actor that records its lifecycle and runs the test's hooks from BeginPlay and Tick.
class ARecordingActor : public AActor
{
public:
	ARecordingActor() { PrimaryActorTick.bCanEverTick = true; }

	TFunction<void(ARecordingActor&)> OnBeginPlay;
	TFunction<void(ARecordingActor&)> OnTick;
	// Set before BeginPlay by a deferred spawn; recorded by BeginPlay.
	int32 Payload = 0;

	void BeginPlay() override
	{
		Events().Add(Payload ? FString::Printf("BeginPlay %s %d", *GetName(), Payload) : "BeginPlay " + GetName());
		if (OnBeginPlay)
		{
			OnBeginPlay(*this);
		}
	}
	void Tick(float DeltaSeconds) override
	{
		Events().Add(FString::Printf("Tick %s %.2f", *GetName(), DeltaSeconds));
		if (OnTick)
		{
			OnTick(*this);
		}
	}
	void EndPlay(EEndPlayReason::Type) override { Events().Add("EndPlay " + GetName()); }
};

// Spawns a recording actor named Name.
inline ARecordingActor* SpawnRecorder(UWorld& World, const char* Name, ETickingGroup Group = TG_PrePhysics)
{
	FActorSpawnParameters Parameters;
	Parameters.Name = Name;
	Parameters.bDeferConstruction = true;
	ARecordingActor* Actor = World.SpawnActor<ARecordingActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	Actor->PrimaryActorTick.TickGroup = Group;
	World.FinishSpawning(Actor, FTransform::Identity);
	return Actor;
}

// A fresh world for each test, ended and freed afterwards.
class WorldTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Events().Reset();
		World = NewObject<UWorld>();
	}
	void TearDown() override
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}

	UWorld* World = nullptr;
};
