#pragma once

#include "CoreTypes.h"
#include "NameTypes.h"

class AActor;
class APawn;

// What to do when a new actor would overlap blocking geometry. The collision join honours the handling; until
// then every spawn is placed where asked.
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	// Use the actor's own default (which is to always spawn).
	Undefined,
	// Spawn where asked, whatever overlaps it.
	AlwaysSpawn,
	// Move the actor out of blocking geometry where possible (upward first), and spawn it anyway.
	AdjustIfPossibleButAlwaysSpawn,
};

struct FActorSpawnParameters
{
	// The object name; empty gives the class name with a running number ("StaticMeshActor_3").
	FName Name;
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	// The actor is constructed but gets BeginPlay only at FinishSpawning (see UWorld::SpawnActorDeferred).
	bool bDeferConstruction = false;
};
