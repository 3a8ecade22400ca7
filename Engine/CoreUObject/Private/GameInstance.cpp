/*
 * Starts and stops a game instance's subsystems. Init collects the concrete subsystem classes and
 * hands them to the collection in creation order; Shutdown ends them and allows another Init.
 */
#include "GameInstance.h"

#include "Logging.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameInstance)

YORL_CLASS(UGameInstance, UObject, "/Script/Engine", "GameInstance");

namespace
{
TArray<FString>& SubsystemOrderForTesting()
{
	static TArray<FString> ClassNames;
	return ClassNames;
}
} // namespace

void UGameInstance::Init()
{
	check(!bInitialized);
	bInitialized = true;
	Subsystems.Initialize(this, SubsystemClassesInCreationOrder());
}

void UGameInstance::Shutdown()
{
	if (bInitialized)
	{
		Subsystems.Deinitialize();
		bInitialized = false;
	}
}

// Takes effect at the next Init, since the order is read only there.
void UGameInstance::SetSubsystemOrderForTesting(TArray<FString> ClassNames)
{
	SubsystemOrderForTesting() = std::move(ClassNames);
}

TArray<UClass*> UGameInstance::SubsystemClassesInCreationOrder()
{
	const UClass* const BaseClass = StaticClass<UGameInstanceSubsystem>();
	TArray<UClass*> Remaining;
	for (UClass* Class : UClass::AllClasses())
	{
		if (Class != BaseClass && Class->IsChildOf(BaseClass) && !Class->IsAbstract())
		{
			Remaining.Add(Class);
		}
	}
	TArray<UClass*> Ordered;
	for (const FString& Name : SubsystemOrderForTesting())
	{
		const int32 Index =
		    Remaining.IndexOfByPredicate([&Name](const UClass* Class) { return Class->GetName() == Name; });
		if (Index == INDEX_NONE)
		{
			// A name listed twice also ends up here, as its class has already left Remaining.
			UE_LOG(LogGameInstance, Warning, "No subsystem class %s to place first", *Name);
			continue;
		}
		Ordered.Add(Remaining[Index]);
		Remaining.RemoveAt(Index);
	}
	// Classes not named follow: with A, B and C registered and C named, the order is C, A, B.
	Ordered.Append(Remaining);
	return Ordered;
}
