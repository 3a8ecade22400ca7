/*
 * Carries an actor through its life in a world and moves it by moving its root component.
 * FinishSpawn places the actor and registers its components; DispatchBeginPlay and DispatchEndPlay
 * then bring the components and the overridable hooks into and out of play, guarded by flags so
 * that neither runs twice. Destroy ends play, releases the components, clears what the world keeps
 * for the actor and marks it as garbage last. The actor has no transform of its own: getters read
 * the root component, and the setters that can sweep ask SweepRootTo how far the root may go.
 */
#include "Actor.h"

#include "EditableProperty.h"
#include "GameInstance.h"
#include "PrimitiveComponent.h"
#include "SceneComponent.h"
#include "World.h"
#include "WorldCollision.h"

YORL_CLASS(AActor, UObject, "/Script/Engine", "Actor");
YORL_PROPERTY(AActor, Tags);

AActor::AActor()
{
	PrimaryActorTick.bCanEverTick = false;
}

void AActor::BeginPlay() {}

void AActor::Tick(float) {}

void AActor::EndPlay(EEndPlayReason::Type) {}

void AActor::PostInitializeComponents() {}

void AActor::FinishSpawning(const FTransform& Transform)
{
	if (UWorld* World = GetWorld())
	{
		World->FinishSpawning(this, Transform);
	}
}

bool AActor::Destroy()
{
	// A repeated call still reports success, but play is not ended and components are not released
	// a second time.
	if (IsActorBeingDestroyed())
	{
		return true;
	}
	// EndPlay comes first, while the components are still registered and the world can still be
	// reached, so that handlers can use both.
	DispatchEndPlay(EEndPlayReason::Destroyed);
	ReleaseComponents();
	if (UWorld* World = GetWorld())
	{
		// The timer has no purpose once the actor is going, whether Destroy came from that timer
		// or from elsewhere.
		World->GetTimerManager().ClearTimer(LifeSpanTimer);
		World->ForgetActorName(*this);
	}
	MarkAsGarbage();
	return true;
}

void AActor::SetLifeSpan(float Seconds)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	if (Seconds > 0.f)
	{
		// The weak binding to this keeps a timer that outlives the actor from calling Destroy on
		// it. The last argument makes the timer fire once, and the kept handle lets a later call
		// clear it.
		World->GetTimerManager().SetTimer(
		    LifeSpanTimer, FTimerDelegate::CreateWeakLambda(this, [this]() { Destroy(); }), Seconds, false);
	}
	else
	{
		World->GetTimerManager().ClearTimer(LifeSpanTimer);
	}
}

float AActor::GetLifeSpan() const
{
	const UWorld* World = GetWorld();
	// A negative remainder, also used here when there is no world, means that no life span is
	// running and is returned as 0.
	const float Remaining = World ? World->GetTimerManager().GetTimerRemaining(LifeSpanTimer) : -1.f;
	return Remaining < 0.f ? 0.f : Remaining;
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	PrimaryActorTick.SetTickFunctionEnable(bEnabled);
}

FTimerManager& AActor::GetWorldTimerManager() const
{
	UWorld* World = GetWorld();
	// Callers need an actor that is in a world; this accessor returns a reference and so has no
	// way to report that there is none.
	check(World != nullptr);
	return World->GetTimerManager();
}

FTransform AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorLocation() const
{
	return GetActorTransform().GetLocation();
}

FRotator AActor::GetActorRotation() const
{
	return GetActorTransform().Rotator();
}

FQuat AActor::GetActorQuat() const
{
	return GetActorTransform().Rotation;
}

FVector AActor::GetActorScale3D() const
{
	return GetActorTransform().GetScale3D();
}

FVector AActor::GetActorForwardVector() const
{
	return GetActorQuat().GetForwardVector();
}

FVector AActor::GetActorRightVector() const
{
	return GetActorQuat().GetRightVector();
}

FVector AActor::GetActorUpVector() const
{
	return GetActorQuat().GetUpVector();
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType)
{
	if (!RootComponent)
	{
		return false;
	}
	// The sweep uses the current rotation, since only the location changes. True means that there
	// was a root to move, not that NewLocation was reached: a blocked sweep stops short and still
	// returns true.
	RootComponent->SetWorldLocation(
	    SweepRootTo(NewLocation, RootComponent->GetComponentQuat(), bSweep, OutSweepHitResult));
	return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation, ETeleportType)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation);
	return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep,
                                         FHitResult* OutSweepHitResult, ETeleportType)
{
	if (!RootComponent)
	{
		return false;
	}
	// The sweep already uses the new rotation, and that rotation is applied in full even when a
	// hit shortens the move.
	RootComponent->SetWorldLocationAndRotation(SweepRootTo(NewLocation, FQuat(NewRotation), bSweep, OutSweepHitResult),
	                                           NewRotation);
	return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                               ETeleportType)
{
	if (!RootComponent)
	{
		return false;
	}
	// Only the location can be cut short by a hit; rotation and scale are taken from NewTransform
	// unchanged.
	FTransform Reached = NewTransform;
	Reached.SetLocation(SweepRootTo(NewTransform.GetLocation(), NewTransform.Rotation, bSweep, OutSweepHitResult));
	RootComponent->SetWorldTransform(Reached);
	return true;
}

void AActor::SetActorScale3D(const FVector& NewScale)
{
	if (RootComponent)
	{
		RootComponent->SetWorldScale3D(NewScale);
	}
}

void AActor::AddActorWorldOffset(const FVector& Delta, bool bSweep, FHitResult* OutSweepHitResult,
                                 ETeleportType Teleport)
{
	SetActorLocation(GetActorLocation() + Delta, bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorWorldRotation(const FRotator& Delta, bool, FHitResult*, ETeleportType)
{
	if (RootComponent)
	{
		RootComponent->AddWorldRotation(Delta);
	}
}

void AActor::AddActorLocalRotation(const FRotator& Delta, bool, FHitResult*, ETeleportType)
{
	if (RootComponent)
	{
		RootComponent->AddLocalRotation(Delta);
	}
}

bool AActor::SetRootComponent(USceneComponent* Component)
{
	// The root must belong to this actor, otherwise moving the actor would move another actor's
	// component. Null is accepted and leaves the actor without a root, so its transform reads as
	// identity.
	if (Component && Component->GetOwner() != this)
	{
		return false;
	}
	RootComponent = Component;
	return true;
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
	// Primitives are notified only on a real change, so setting the same value again costs
	// nothing.
	if (bHidden != bNewHidden)
	{
		bHidden = bNewHidden;
		NotifyPrimitivesOfState(true);
	}
}

void AActor::SetActorEnableCollision(bool bNewEnabled)
{
	if (bActorEnableCollision != bNewEnabled)
	{
		bActorEnableCollision = bNewEnabled;
		NotifyPrimitivesOfState(false);
	}
}

UWorld* AActor::GetWorld() const
{
	// The world is the actor's outer; an actor created inside anything else has none, and callers
	// must expect null.
	return Cast<UWorld>(GetOuter());
}

UGameInstance* AActor::GetGameInstance() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetGameInstance() : nullptr;
}

void AActor::FinishSpawn(const FTransform& Transform)
{
	bSpawnFinished = true;
	// The transform is set before the components register, so that OnRegister already sees the
	// final place.
	SetActorTransform(Transform);
	// A copy: registering may make more components.
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		Component->RegisterComponent();
	}
	PostInitializeComponents();
	// The countdown starts only now, after PostInitializeComponents, which may therefore still
	// change InitialLifeSpan.
	if (InitialLifeSpan > 0.f)
	{
		SetLifeSpan(InitialLifeSpan);
	}
}

void AActor::DispatchBeginPlay()
{
	if (bActorHasBegunPlay || IsActorBeingDestroyed())
	{
		return;
	}
	// Set before any handler runs, so that a nested call returns at once instead of beginning play
	// again.
	bActorHasBegunPlay = true;
	// Components begin play before the actor, so BeginPlay can rely on them. Unregistered ones are
	// passed over; they catch up in RegisterComponent. The loop runs over a copy because handlers
	// may add or remove components.
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (Component->IsRegistered())
		{
			Component->DispatchBeginPlay();
		}
	}
	BeginPlay();
}

void AActor::DispatchEndPlay(EEndPlayReason::Type Reason)
{
	// An actor that never began play gets no EndPlay. The second flag is set before the call, so
	// that an EndPlay that leads back here does not run twice.
	if (!bActorHasBegunPlay || bEndPlayDispatched)
	{
		return;
	}
	bEndPlayDispatched = true;
	EndPlay(Reason);
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		Component->DispatchEndPlay(Reason);
	}
}

// Returns where the root ends up on its way to Target. Without a sweep, a world or a primitive as
// root, that is Target itself. With a hit it is the hit's location: a move from X = 0 to X = 100
// that hits at X = 60 returns 60. Nothing is moved here; the caller applies the result.
FVector AActor::SweepRootTo(const FVector& Target, const FQuat& Rotation, bool bSweep, FHitResult* OutHit) const
{
	FHitResult Hit;
	FVector Reached = Target;
	const UWorld* World = GetWorld();
	const auto* Root = Cast<UPrimitiveComponent>(RootComponent);
	if (bSweep && World && Root &&
	    World->Collision->SweepComponent(Hit, *Root, Root->GetComponentLocation(), Target, Rotation))
	{
		Reached = Hit.Location;
	}
	// Written even when nothing was swept or hit, so that a result left from an earlier move is
	// replaced by an empty one.
	if (OutHit)
	{
		*OutHit = Hit;
	}
	return Reached;
}

void AActor::ReleaseComponents()
{
	// Two passes: every component in the list is unregistered before the first one hears that it
	// is destroyed, so no OnComponentDestroyed runs while a sibling is still registered.
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		Component->UnregisterComponent();
	}
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		Component->OnComponentDestroyed();
	}
}

void AActor::NotifyPrimitivesOfState(bool bVisibility)
{
	// This walks the list itself, not a copy, so whatever NotifyChanged sets off must not add or
	// remove components of this actor.
	for (UActorComponent* Component : OwnedComponents)
	{
		if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
		{
			Primitive->NotifyChanged(bVisibility ? EPrimitiveChange::Visibility : EPrimitiveChange::Collision);
		}
	}
}
