#pragma once

#include "Array.h"
#include "Class.h"
#include "Object.h"

class UGameInstanceSubsystem;

// The subsystems of one game instance, initialised so that each comes after those it depends on and
// deinitialised in the reverse order.
class FSubsystemCollectionBase
{
public:
	// Initialises the subsystem of class T (if not already done) and returns it; null, with a log line, when the
	// game instance has no such subsystem or the dependencies form a cycle.
	template <typename T>
	T* InitializeDependency()
	{
		return Cast<T>(InitializeDependency(StaticClass<T>()));
	}
	UGameInstanceSubsystem* InitializeDependency(UClass* SubsystemClass);

	// The first subsystem that is a SubsystemClass and whose initialisation has begun, or null.
	UGameInstanceSubsystem* GetSubsystem(const UClass* SubsystemClass) const;

private:
	friend class UGameInstance;

	// Makes one subsystem of each class, owned by Outer, then initialises them in that order (a subsystem's
	// dependencies go first).
	void Initialize(UObject* Outer, const TArray<UClass*>& SubsystemClasses);
	// Deinitialises the subsystems in the reverse order of their initialisation, then destroys them.
	void Deinitialize();

	enum class EState
	{
		Created,
		Initializing,
		Initialized,
	};
	struct FEntry
	{
		UGameInstanceSubsystem* Subsystem = nullptr;
		EState State = EState::Created;
	};

	const FEntry* FindEntry(const UClass* SubsystemClass) const;
	void InitializeEntry(FEntry& Entry);

	TArray<FEntry> Entries;
	TArray<UGameInstanceSubsystem*> InitializationOrder;
};
