/*
 * Creates subsystems, initializes them with their dependencies first, and ends them in reverse.
 * Each entry moves from Created through Initializing to Initialized, and a subsystem's Initialize
 * can call InitializeDependency to bring another one forward.
 */
#include "SubsystemCollection.h"

#include "GameInstanceSubsystem.h"
#include "Logging.h"
#include "UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogSubsystemCollection)

UGameInstanceSubsystem* FSubsystemCollectionBase::InitializeDependency(UClass* SubsystemClass)
{
	FEntry* Entry = const_cast<FEntry*>(FindEntry(SubsystemClass));
	if (!Entry)
	{
		UE_LOG(LogSubsystemCollection, Error, "No subsystem of class %s to depend on", *SubsystemClass->GetName());
		return nullptr;
	}
	// Reached when A's Initialize asks for B and B's asks for A: A is still at work, so B gets
	// null rather than endless recursion.
	if (Entry->State == EState::Initializing)
	{
		UE_LOG(LogSubsystemCollection, Error, "Subsystem %s depends on itself through its dependencies",
		       *SubsystemClass->GetName());
		return nullptr;
	}
	if (Entry->State == EState::Created)
	{
		InitializeEntry(*Entry);
	}
	return Entry->Subsystem;
}

UGameInstanceSubsystem* FSubsystemCollectionBase::GetSubsystem(const UClass* SubsystemClass) const
{
	const FEntry* Entry = FindEntry(SubsystemClass);
	// A subsystem that is still initializing is returned too; only one not yet started is hidden.
	return Entry && Entry->State != EState::Created ? Entry->Subsystem : nullptr;
}

void FSubsystemCollectionBase::Initialize(UObject* Outer, const TArray<UClass*>& SubsystemClasses)
{
	for (UClass* SubsystemClass : SubsystemClasses)
	{
		// The whole set is created before the first Initialize, so a dependency can be found
		// wherever it stands in the list.
		if (UGameInstanceSubsystem* Subsystem = NewObject<UGameInstanceSubsystem>(Outer, SubsystemClass))
		{
			Entries.Add(FEntry{Subsystem});
		}
	}
	for (FEntry& Entry : Entries)
	{
		// An earlier subsystem may have initialized this one as its dependency.
		if (Entry.State == EState::Created)
		{
			InitializeEntry(Entry);
		}
	}
}

void FSubsystemCollectionBase::Deinitialize()
{
	// Backwards, so a subsystem can still use its dependencies while it ends.
	for (int32 Index = InitializationOrder.Num() - 1; Index >= 0; --Index)
	{
		InitializationOrder[Index]->Deinitialize();
	}
	for (const FEntry& Entry : Entries)
	{
		Entry.Subsystem->MarkAsGarbage();
	}
	Entries.Reset();
	InitializationOrder.Reset();
}

const FSubsystemCollectionBase::FEntry* FSubsystemCollectionBase::FindEntry(const UClass* SubsystemClass) const
{
	// The first entry of that class or a derived one matches, so asking for a base class works.
	const int32 Index = Entries.IndexOfByPredicate([SubsystemClass](const FEntry& Entry)
	                                               { return Entry.Subsystem->IsA(SubsystemClass); });
	return Index == INDEX_NONE ? nullptr : &Entries[Index];
}

void FSubsystemCollectionBase::InitializeEntry(FEntry& Entry)
{
	// Set before the call, so that a circular request made inside it is noticed.
	Entry.State = EState::Initializing;
	Entry.Subsystem->Initialize(*this);
	Entry.State = EState::Initialized;
	// Added only after Initialize returns: if A depends on B, the order is B, A.
	InitializationOrder.Add(Entry.Subsystem);
}
