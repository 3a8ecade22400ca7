/*
 * Handles the spawning, ticking and ending of actors, and passes primitive changes to listeners
 * and traces to the collision world. Actors are held by weak pointers; GetActors returns the live
 * ones as a separate array, so callbacks may spawn actors while it is walked. SpawnActor makes an
 * actor and FinishSpawning completes it; it begins play then, or at BeginPlay if that comes later.
 * Tick runs the pre-physics group, the physics step, the post-physics group and then the timers.
 * After EndPlay, spawning and ticking are refused.
 */
#include "World.h"

#include "GameInstance.h"
#include "Logging.h"
#include "UnrealMathUtility.h"
#include "WorldCollision.h"

#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogWorld)

YORL_CLASS(UWorld, UObject, "/Script/Engine", "World");

UWorld::UWorld() : Collision(std::make_unique<FWorldCollision>())
{
	AddPrimitiveListener(Collision.get());
}

UWorld::~UWorld() = default;

// Returns null if the actor cannot be made. With bDeferConstruction the caller has to call
// FinishSpawning; until then the actor is listed and can be found by name, but the world neither
// ticks it nor begins its play.
AActor* UWorld::SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& Parameters)
{
	if (!CanSpawn(Class, Transform))
	{
		return nullptr;
	}
	AActor* Actor =
	    Cast<AActor>(StaticConstructObject(Class, this, UniqueActorName(Parameters.Name), StaticClass<AActor>()));
	if (!Actor)
	{
		return nullptr;
	}
	// An actor spawned during frame 8 keeps 8 and is passed over by TickGroup until frame 9.
	Actor->SpawnFrame = FrameNumber;
	Actor->SetOwner(Parameters.Owner);
	if (Parameters.SpawnCollisionHandlingOverride != ESpawnActorCollisionHandlingMethod::Undefined)
	{
		Actor->SpawnCollisionHandling = Parameters.SpawnCollisionHandlingOverride;
	}
	Actors.Add(Actor);
	ActorsByName[Actor->GetName()] = Actor;
	Actor->SetActorTransform(Transform);
	if (!Parameters.bDeferConstruction)
	{
		FinishSpawning(Actor, Transform);
	}
	return Actor;
}

void UWorld::FinishSpawning(AActor* Actor, const FTransform& Transform)
{
	// Passes over an actor that is no longer valid, is already finished or belongs to another
	// world.
	if (!IsValid(Actor) || Actor->bSpawnFinished || Actor->GetWorld() != this)
	{
		return;
	}
	Actor->FinishSpawn(Transform);
	if (bBegunPlay)
	{
		Actor->DispatchBeginPlay();
	}
}

void UWorld::BeginPlay()
{
	if (bBegunPlay || bTearingDown)
	{
		return;
	}
	// Set first, so that actors spawned during the dispatch begin play as their spawns finish.
	bBegunPlay = true;
	for (AActor* Actor : GetActors())
	{
		// Deferred spawns still waiting are left out; FinishSpawning starts them, as bBegunPlay is
		// now set.
		if (Actor->bSpawnFinished)
		{
			Actor->DispatchBeginPlay();
		}
	}
}

void UWorld::Tick(float InDeltaSeconds)
{
	if (bTearingDown)
	{
		return;
	}
	// Raised before the groups run, so actors spawned between two ticks are older than this frame
	// and can tick in it.
	++FrameNumber;
	UnscaledDeltaSeconds = InDeltaSeconds;
	// At dilation 0.5 a frame of 0.02 s counts as 0.01 s for actors, physics and timers, while
	// RealTimeSeconds takes the full 0.02.
	DeltaSeconds = InDeltaSeconds * TimeDilation;
	RealTimeSeconds += InDeltaSeconds;
	TimeSeconds += DeltaSeconds;
	RemoveDestroyedActors();
	TickGroup(TG_PrePhysics, DeltaSeconds);
	if (PhysicsStep)
	{
		PhysicsStep(DeltaSeconds);
	}
	TickGroup(TG_PostPhysics, DeltaSeconds);
	TimerManager.Tick(DeltaSeconds);
}

void UWorld::EndPlay(EEndPlayReason::Type Reason)
{
	if (bTearingDown)
	{
		return;
	}
	// Set first, so that spawns from end-play code are refused. Components are released in a
	// second pass, so one actor's end play does not find another's components already released by
	// this loop.
	bTearingDown = true;
	for (AActor* Actor : GetActors())
	{
		Actor->DispatchEndPlay(Reason);
	}
	for (AActor* Actor : GetActors())
	{
		Actor->ReleaseComponents();
	}
	TimerManager.ClearAllTimers();
}

TArray<AActor*> UWorld::GetActors() const
{
	TArray<AActor*> Live;
	Live.Reserve(Actors.Num());
	for (const TWeakObjectPtr<AActor>& Actor : Actors)
	{
		if (AActor* Alive = Actor.Get())
		{
			Live.Add(Alive);
		}
	}
	return Live;
}

AActor* UWorld::FindActorByName(const FString& Name) const
{
	const auto Found = ActorsByName.find(Name);
	return Found == ActorsByName.end() ? nullptr : Found->second.Get();
}

TArray<AActor*> UWorld::GetPlayerControllers() const
{
	TArray<AActor*> Live;
	for (const TWeakObjectPtr<AActor>& Player : PlayerControllers)
	{
		if (AActor* Alive = Player.Get())
		{
			Live.Add(Alive);
		}
	}
	return Live;
}

void UWorld::SetTimeDilation(float NewDilation)
{
	// NaN compares false with both limits, so a clamp could let it through; infinities are left to
	// the clamp.
	if (std::isnan(NewDilation))
	{
		UE_LOG(LogWorld, Warning, "Time dilation must be a number; it stays %g", TimeDilation);
		return;
	}
	TimeDilation = FMath::Clamp(NewDilation, MinTimeDilation, MaxTimeDilation);
}

void UWorld::NotifyPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change) const
{
	// A copy, so the listener list may change during the calls; such changes count from the next
	// notice.
	for (IPrimitiveListener* Listener : TArray<IPrimitiveListener*>(PrimitiveListeners))
	{
		Listener->OnPrimitiveChanged(Primitive, Change);
	}
}

FCollisionScene& UWorld::GetCollisionScene() const
{
	return Collision->GetScene();
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                      ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                      const FCollisionResponseParams& ResponseParams) const
{
	return Collision->LineTraceSingleByChannel(OutHit, Start, End, TraceChannel, Params, ResponseParams);
}

bool UWorld::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                         const FCollisionObjectQueryParams& ObjectQueryParams,
                                         const FCollisionQueryParams& Params) const
{
	return Collision->LineTraceSingleByObjectType(OutHit, Start, End, ObjectQueryParams, Params);
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation,
                                  ECollisionChannel TraceChannel, const FCollisionShape& Shape,
                                  const FCollisionQueryParams& Params,
                                  const FCollisionResponseParams& ResponseParams) const
{
	return Collision->SweepSingleByChannel(OutHit, Start, End, Rotation, TraceChannel, Shape, Params, ResponseParams);
}

bool UWorld::CanSpawn(UClass* Class, const FTransform&)
{
	// Works once: the next spawn attempt clears the flag, whatever its class.
	if (bFailNextSpawn)
	{
		bFailNextSpawn = false;
		UE_LOG(LogWorld, Warning, "Spawn of %s failed as the test asked", Class ? *Class->GetName() : "nothing");
		return false;
	}
	if (!Class || !Class->IsChildOf(StaticClass<AActor>()) || Class->IsAbstract())
	{
		UE_LOG(LogWorld, Warning, "Cannot spawn %s: not a class of actors that can be made",
		       Class ? *Class->GetName() : "a null class");
		return false;
	}
	if (bTearingDown || IsGarbage())
	{
		UE_LOG(LogWorld, Warning, "Cannot spawn %s: the world has ended", *Class->GetName());
		return false;
	}
	return true;
}

FString UWorld::UniqueActorName(const FName& Requested) const
{
	if (Requested.IsNone())
	{
		return FString();
	}
	const FString Name = Requested.ToString();
	// Only a live actor blocks a name; that of a destroyed one can be used again.
	if (FindActorByName(Name))
	{
		UE_LOG(LogWorld, Warning, "An actor named %s exists already; the new one gets a generated name", *Name);
		return FString();
	}
	return Name;
}

void UWorld::TickGroup(ETickingGroup Group, float GroupDeltaSeconds)
{
	for (AActor* Actor : GetActors())
	{
		// Spawned this frame, or destroyed earlier in this group.
		if (Actor->SpawnFrame >= FrameNumber || !IsValid(Actor) || !Actor->bSpawnFinished)
		{
			continue;
		}
		float TickDelta = 0.f;
		FActorTickFunction& ActorTick = Actor->PrimaryActorTick;
		if (ActorTick.TickGroup == Group && ActorTick.IsTickFunctionEnabled() &&
		    ActorTick.Accumulate(GroupDeltaSeconds, TickDelta))
		{
			Actor->Tick(TickDelta);
		}
		// Copied because a tick may add or remove components. Each component has its own tick
		// group, so it can tick in a different one from its actor.
		for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetComponents()))
		{
			FActorComponentTickFunction& ComponentTick = Component->PrimaryComponentTick;
			if (IsValid(Component) && Component->IsRegistered() && ComponentTick.TickGroup == Group &&
			    ComponentTick.IsTickFunctionEnabled() && ComponentTick.Accumulate(GroupDeltaSeconds, TickDelta))
			{
				Component->TickComponent(TickDelta, LEVELTICK_All, &ComponentTick);
			}
		}
	}
}

void UWorld::ForgetActorName(const AActor& Actor)
{
	const auto Found = ActorsByName.find(Actor.GetName());
	// The name may have passed to a newer actor, whose entry has to stay.
	if (Found != ActorsByName.end() && Found->second.Get() == &Actor)
	{
		ActorsByName.erase(Found);
	}
}

void UWorld::RemoveDestroyedActors()
{
	// Tick does this before its groups run; in between, GetActors filters the dead entries out.
	Actors.RemoveAll([](const TWeakObjectPtr<AActor>& Actor) { return !Actor.IsValid(); });
}
