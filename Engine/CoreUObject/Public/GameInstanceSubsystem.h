#pragma once

#include "Object.h"
#include "ObjectMacros.h"
#include "SubsystemCollection.h"

class UGameInstance;

// A service that lives as long as the game instance. Every registered subclass is made and initialised when the
// game instance starts, and deinitialised when it shuts down.
class UGameInstanceSubsystem : public UObject
{
public:
	// Called once, after the game instance made this subsystem. Collection.InitializeDependency<T>() initialises
	// another subsystem first.
	virtual void Initialize(FSubsystemCollectionBase& Collection);
	// Called once at shutdown, before the subsystems this one depends on are deinitialised.
	virtual void Deinitialize();

	UGameInstance* GetGameInstance() const;
};
