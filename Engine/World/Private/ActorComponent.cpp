/*
 * Ties a component to the actor that is its outer and takes it through registering, play and
 * destruction. The constructor enters it in the owner's list, which the actor walks for each of
 * these steps. Flags make repeated calls harmless.
 */
#include "ActorComponent.h"

#include "Actor.h"
#include "SceneComponent.h"

YORL_CLASS(UActorComponent, UObject, "/Script/Engine", "ActorComponent");

UActorComponent::UActorComponent() : Owner(Cast<AActor>(GetOuter()))
{
	if (Owner)
	{
		Owner->OwnedComponents.Add(this);
	}
}

void UActorComponent::RegisterComponent()
{
	if (bRegistered || !Owner || !GetWorld() || IsGarbage())
	{
		return;
	}
	bRegistered = true;
	OnRegister();
	// A component registered after its actor began play missed the actor's round, so it begins
	// here.
	if (Owner->HasActorBegunPlay())
	{
		DispatchBeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (bRegistered)
	{
		// The flag is cleared afterwards, so OnUnregister still sees a registered component.
		OnUnregister();
		bRegistered = false;
	}
}

void UActorComponent::DestroyComponent()
{
	if (IsGarbage())
	{
		return;
	}
	// Runs in reverse of setup: play ends, then registration, and only then does the owner forget
	// the component.
	DispatchEndPlay(EEndPlayReason::Destroyed);
	UnregisterComponent();
	OnComponentDestroyed();
	if (Owner)
	{
		Owner->OwnedComponents.Remove(this);
		if (Owner->RootComponent == this)
		{
			Owner->RootComponent = nullptr;
		}
	}
	MarkAsGarbage();
}

void UActorComponent::BeginPlay() {}

void UActorComponent::TickComponent(float, ELevelTick, FActorComponentTickFunction*) {}

void UActorComponent::EndPlay(EEndPlayReason::Type) {}

UWorld* UActorComponent::GetWorld() const
{
	return Owner ? Owner->GetWorld() : nullptr;
}

void UActorComponent::OnRegister() {}

void UActorComponent::OnUnregister() {}

void UActorComponent::DispatchBeginPlay()
{
	if (!bHasBegunPlay)
	{
		bHasBegunPlay = true;
		BeginPlay();
	}
}

void UActorComponent::DispatchEndPlay(EEndPlayReason::Type Reason)
{
	if (bHasBegunPlay)
	{
		bHasBegunPlay = false;
		EndPlay(Reason);
	}
}
