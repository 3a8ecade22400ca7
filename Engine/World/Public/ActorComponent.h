#pragma once

#include "EngineTypes.h"
#include "Object.h"
#include "ObjectMacros.h"
#include "TickFunction.h"

class AActor;
class UWorld;

// A part of an actor, made in the actor's constructor (CreateDefaultSubobject) or later with
// NewObject<T>(Actor) followed by RegisterComponent. The actor owns its components and destroys them with itself.
//
// Only a registered component ticks and takes part in drawing and collision. Default components are registered
// when their actor's spawn finishes; one made later stays unregistered until RegisterComponent. A ticking
// component (PrimaryComponentTick.bCanEverTick) ticks right after its owner, in its own tick group.
class UActorComponent : public UObject
{
public:
	UActorComponent();

	FActorComponentTickFunction PrimaryComponentTick;

	// Registers the component with its owner's world; does nothing when it is registered already or its owner is
	// not in a world.
	void RegisterComponent();
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }
	// Unregisters the component, ends its play and destroys it; its owner keeps playing.
	void DestroyComponent();

	virtual void BeginPlay();
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	virtual void EndPlay(EEndPlayReason::Type Reason);
	bool HasBegunPlay() const { return bHasBegunPlay; }

	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }

	AActor* GetOwner() const { return Owner; }
	UWorld* GetWorld() const override;

protected:
	// Registration hooks: a subclass tells the world's listeners about itself here.
	virtual void OnRegister();
	virtual void OnUnregister();
	// Called once when the component or its actor is destroyed, after it is unregistered.
	virtual void OnComponentDestroyed() {}

private:
	friend class AActor;

	void DispatchBeginPlay();
	void DispatchEndPlay(EEndPlayReason::Type Reason);

	AActor* Owner = nullptr;
	bool bRegistered = false;
	bool bHasBegunPlay = false;
};
