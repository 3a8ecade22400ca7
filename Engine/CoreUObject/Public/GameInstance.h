#pragma once

#include "Array.h"
#include "GameInstanceSubsystem.h"
#include "Object.h"
#include "ObjectMacros.h"
#include "SubsystemCollection.h"
#include "UnrealString.h"

// The game's single instance for the whole run; it outlives levels and owns the game-instance subsystems.
class UGameInstance : public UObject
{
public:
	// Makes every registered UGameInstanceSubsystem class (abstract ones aside) and initialises each.
	virtual void Init();
	// Deinitialises the subsystems in the reverse order of their initialisation and destroys them.
	virtual void Shutdown();

	// The subsystem of class T, or null when there is none (also before Init and after Shutdown).
	template <typename T>
	T* GetSubsystem() const
	{
		return Cast<T>(Subsystems.GetSubsystem(StaticClass<T>()));
	}

	// The world being played, which the engine sets when it opens a level and clears when the level ends.
	UWorld* GetWorld() const override { return World; }
	void SetWorld(UWorld* InWorld) { World = InWorld; }

	// Tests: the classes named here (by class name) are made first, in this order, before the others, which keep
	// their registration order. An empty list restores the registration order.
	static void SetSubsystemOrderForTesting(TArray<FString> ClassNames);

private:
	static TArray<UClass*> SubsystemClassesInCreationOrder();

	FSubsystemCollectionBase Subsystems;
	UWorld* World = nullptr;
	bool bInitialized = false;
};
