#pragma once

#include "ActorComponent.h"
#include "ActorSpawnParameters.h"
#include "CoreMinimal.h"
#include "EngineTypes.h"
#include "Object.h"
#include "ObjectMacros.h"
#include "TickFunction.h"
#include "TimerManager.h"
#include "UObjectGlobals.h"
#include "WeakObjectPtr.h"

class UGameInstance;
class USceneComponent;
class UWorld;
struct FHitResult;

// A thing placed in a world. Actors are made only by their world (UWorld::SpawnActor), which owns them.
//
// Lifecycle: the constructor makes the default components (CreateDefaultSubobject); once the spawn finishes the
// world registers every component, then calls PostInitializeComponents; BeginPlay follows when the world plays
// (at once for an actor spawned during play). Tick runs each frame as PrimaryActorTick says. Destroy calls
// EndPlay (when BeginPlay ran), unregisters the components and marks the actor and its components destroyed:
// from then on IsValid and weak pointers see it as gone, it never ticks again, and it is freed at the frame's end.
//
// The transform is the root component's; an actor without a root component stands at the origin and ignores
// moves. A move with bSweep (SetActorLocation, SetActorLocationAndRotation, SetActorTransform, AddActorWorldOffset)
// sweeps the root's shape, when the root is a box or capsule component that queries see, from where it stands to
// the new place against the shapes its profile blocks, passing through its own actor, the components attached below
// it and those it ignores when moving: on a blocking hit the root stops there (where it started, when the sweep
// started in penetration) and the hit is reported. Rotation and scale are set without a sweep. Any other move,
// and a sweep of another kind of root, teleports and reports no hit.
class AActor : public UObject
{
public:
	AActor();

	// --- Play ---------------------------------------------------------------------------------------------------
	FActorTickFunction PrimaryActorTick;
	// Seconds of game time after the spawn before the actor destroys itself; 0 lives until destroyed.
	float InitialLifeSpan = 0.f;
	// Free-form labels that game code looks actors up by.
	TArray<FName> Tags;

	virtual void BeginPlay();
	virtual void Tick(float DeltaSeconds);
	virtual void EndPlay(EEndPlayReason::Type Reason);
	// Called once the components are registered, before BeginPlay.
	virtual void PostInitializeComponents();

	// Completes a deferred spawn (see UWorld::SpawnActorDeferred).
	void FinishSpawning(const FTransform& Transform);
	// Ends the actor (see the lifecycle above); true when it is destroyed, also when it already was.
	bool Destroy();
	bool IsActorBeingDestroyed() const { return IsGarbage(); }
	bool HasActorBegunPlay() const { return bActorHasBegunPlay; }

	// The actor destroys itself after Seconds of game time (a world timer, so it expires with the tick off too);
	// 0 or less cancels it.
	void SetLifeSpan(float Seconds);
	// Seconds left of the life span; 0 when there is none.
	float GetLifeSpan() const;

	// The world's timers; only for an actor in a world.
	FTimerManager& GetWorldTimerManager() const;

	void SetActorTickEnabled(bool bEnabled);
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
	void SetActorTickInterval(float Seconds) { PrimaryActorTick.TickInterval = Seconds; }

	// --- Transform ----------------------------------------------------------------------------------------------
	FTransform GetActorTransform() const;
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;

	// Each returns false when the actor has no root component to move.
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                      ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
	                                 FHitResult* OutSweepHitResult = nullptr,
	                                 ETeleportType Teleport = ETeleportType::None);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                       ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(const FVector& NewScale);
	void AddActorWorldOffset(const FVector& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                         ETeleportType Teleport = ETeleportType::None);
	void AddActorWorldRotation(const FRotator& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                           ETeleportType Teleport = ETeleportType::None);
	void AddActorLocalRotation(const FRotator& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                           ETeleportType Teleport = ETeleportType::None);

	// --- Components ---------------------------------------------------------------------------------------------
	USceneComponent* GetRootComponent() const { return RootComponent; }
	// Component must belong to this actor.
	bool SetRootComponent(USceneComponent* Component);
	// In the order they were made; destroyed components are left out.
	const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
	template <typename T>
	void GetComponents(TArray<T*>& OutComponents) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	template <typename T>
	T* FindComponentByClass() const
	{
		TArray<T*> Found;
		GetComponents(Found);
		return Found.IsEmpty() ? nullptr : Found[0];
	}

	// --- State for drawing and collision ------------------------------------------------------------------------
	// Hides the actor from drawing; it still collides.
	void SetActorHiddenInGame(bool bNewHidden);
	bool IsHidden() const { return bHidden; }
	// Turns collision off or on for all of the actor's components, keeping their own settings.
	void SetActorEnableCollision(bool bNewEnabled);
	bool GetActorEnableCollision() const { return bActorEnableCollision; }

	// --- Ownership ----------------------------------------------------------------------------------------------
	AActor* GetOwner() const { return Owner.Get(); }
	void SetOwner(AActor* NewOwner) { Owner = NewOwner; }
	UWorld* GetWorld() const override;
	UGameInstance* GetGameInstance() const;
	ESpawnActorCollisionHandlingMethod GetSpawnCollisionHandlingMethod() const { return SpawnCollisionHandling; }

protected:
	// Makes a component owned by this actor; called from constructors.
	template <typename T>
	T* CreateDefaultSubobject(FName Name)
	{
		return NewObject<T>(this, StaticClass<T>(), Name.ToString());
	}

private:
	friend class UActorComponent;
	friend class UWorld;

	// The world's steps of the lifecycle.
	void FinishSpawn(const FTransform& Transform);
	void DispatchBeginPlay();
	void DispatchEndPlay(EEndPlayReason::Type Reason);
	// Where the root may go on its way to Target turned by Rotation: Target, or where a sweep stopped it. Fills
	// OutHit when given (the default record without a hit).
	FVector SweepRootTo(const FVector& Target, const FQuat& Rotation, bool bSweep, FHitResult* OutHit) const;
	// Unregisters every component and lets go of attachments, so nothing points into this actor once it is freed.
	void ReleaseComponents();
	void NotifyPrimitivesOfState(bool bVisibility);

	USceneComponent* RootComponent = nullptr;
	TArray<UActorComponent*> OwnedComponents;
	TWeakObjectPtr<AActor> Owner;
	FTimerHandle LifeSpanTimer;
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandling = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	// The world frame in which the actor was spawned; it ticks from the next one.
	uint64 SpawnFrame = 0;
	bool bHidden = false;
	bool bActorEnableCollision = true;
	bool bSpawnFinished = false;
	bool bActorHasBegunPlay = false;
	bool bEndPlayDispatched = false;
};
