#pragma once

#include "Actor.h"
#include "ActorSpawnParameters.h"
#include "CollisionShape.h"
#include "CoreMinimal.h"
#include "Function.h"
#include "GameInstance.h"
#include "HitResult.h"
#include "Object.h"
#include "PrimitiveListener.h"
#include "TimerManager.h"
#include "TypeHash.h"
#include "WeakObjectPtr.h"
#include "WorldCollisionQueryParams.h"

#include <memory>
#include <unordered_map>

// A level being played: the actors in it, its clocks and its timers. The world owns its actors (their outer) and,
// through them, their components. Game thread only.
//
// Lifecycle of an actor:
// 1. Spawn: SpawnActor constructs the actor, appends it to the actor list, places it and finishes the spawn
//    (components registered, PostInitializeComponents, life span started). SpawnActorDeferred stops after the
//    constructor and placement, so the caller can set members; FinishSpawning then does the rest.
// 2. BeginPlay: BeginPlay() starts play and calls every actor's BeginPlay in list order. The engine spawns the
//    game mode, then the level's actors in file order, then the player controller, HUD and pawn (possessed)
//    before it, so that is the order. An actor spawned once play has begun (also from inside a BeginPlay) gets
//    BeginPlay when its spawn finishes.
// 3. Tick (once per frame): the PrePhysics group, the physics step, the PostPhysics group, then the timers. In a
//    group, actors tick in list order, each followed by its ticking components. Actors spawned during a frame
//    first tick in the next; destroyed ones never tick.
// 4. Destroy: the actor's EndPlay runs at once and it counts as gone (IsValid, weak pointers, lookups); it is
//    freed at the end of the frame (CollectGarbage), so raw pointers taken this frame stay safe until then.
// 5. EndPlay: when the level ends every actor gets EndPlay and the timers are cleared; the engine then destroys
//    the world.
//
// Clocks: game time advances by the frame delta times the time dilation and drives ticks, timers and life
// spans; real time advances by the undilated delta. Both start at 0 with the world.
//
// Collision: the world keeps the shapes of its registered primitives in one collision scene (see FWorldCollision)
// and answers line traces against them; actors sweep their root's shape through it (AActor::SetActorLocation).
class APlayerController;
class FCollisionScene;
class FWorldCollision;

class UWorld : public UObject
{
public:
	// Time dilation is kept within these bounds.
	static constexpr float MinTimeDilation = 0.0001f;
	static constexpr float MaxTimeDilation = 20.f;

	UWorld();
	~UWorld() override;

	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// --- Spawning -----------------------------------------------------------------------------------------------
	// Null, with a warning, for a null or abstract class or one that is not an actor, for a world that has ended,
	// and once after FailNextSpawnForTesting.
	AActor* SpawnActor(UClass* Class, const FTransform& Transform,
	                   const FActorSpawnParameters& Parameters = FActorSpawnParameters());
	template <typename T>
	T* SpawnActor(UClass* Class, const FVector& Location = FVector::ZeroVector,
	              const FRotator& Rotation = FRotator::ZeroRotator,
	              const FActorSpawnParameters& Parameters = FActorSpawnParameters())
	{
		return SpawnActor<T>(Class, FTransform(Rotation, Location), Parameters);
	}
	template <typename T>
	T* SpawnActor(UClass* Class, const FTransform& Transform,
	              const FActorSpawnParameters& Parameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(ClassOrDefault<T>(Class), Transform, Parameters));
	}
	template <typename T>
	T* SpawnActor(const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator,
	              const FActorSpawnParameters& Parameters = FActorSpawnParameters())
	{
		return SpawnActor<T>(StaticClass<T>(), Location, Rotation, Parameters);
	}
	// Constructs and places the actor only; FinishSpawning completes it.
	template <typename T>
	T* SpawnActorDeferred(UClass* Class, const FTransform& Transform, AActor* Owner = nullptr,
	                      APawn* Instigator = nullptr,
	                      ESpawnActorCollisionHandlingMethod Handling = ESpawnActorCollisionHandlingMethod::Undefined)
	{
		FActorSpawnParameters Parameters;
		Parameters.Owner = Owner;
		Parameters.Instigator = Instigator;
		Parameters.SpawnCollisionHandlingOverride = Handling;
		Parameters.bDeferConstruction = true;
		return SpawnActor<T>(Class, Transform, Parameters);
	}
	// Completes a deferred spawn at Transform; does nothing for an actor whose spawn has finished.
	void FinishSpawning(AActor* Actor, const FTransform& Transform);
	bool DestroyActor(AActor* Actor) { return Actor && Actor->Destroy(); }
	// Tests: the next spawn fails as a real failure would.
	void FailNextSpawnForTesting() { bFailNextSpawn = true; }

	// --- Play ---------------------------------------------------------------------------------------------------
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }
	void Tick(float DeltaSeconds);
	// Runs between the tick groups with the dilated delta; the physics module sets it.
	void SetPhysicsStep(TFunction<void(float)> Step) { PhysicsStep = std::move(Step); }
	// Ends play for every actor and clears the timers; the world spawns nothing afterwards.
	void EndPlay(EEndPlayReason::Type Reason);
	bool IsTearingDown() const { return bTearingDown; }

	// --- Actors -------------------------------------------------------------------------------------------------
	// The live actors in list order, as a copy that later spawns and destroys do not change.
	TArray<AActor*> GetActors() const;
	// The live actor named Name (names are unique in a world), or null. A hash lookup.
	AActor* FindActorByName(const FString& Name) const;

	// --- Players ------------------------------------------------------------------------------------------------
	// Player controllers add themselves when their spawn finishes (see APlayerController).
	void AddPlayerController(AActor* PlayerController) { PlayerControllers.AddUnique(PlayerController); }
	// The live player controllers in the order they were spawned.
	TArray<AActor*> GetPlayerControllers() const;
	// The first live player controller, or null; T defaults to the game framework's APlayerController, which
	// the caller includes.
	template <typename T = APlayerController>
	T* GetFirstPlayerController() const
	{
		const TArray<AActor*> Players = GetPlayerControllers();
		return Players.IsEmpty() ? nullptr : Cast<T>(Players[0]);
	}

	// --- Time ---------------------------------------------------------------------------------------------------
	double GetTimeSeconds() const { return TimeSeconds; }
	double GetRealTimeSeconds() const { return RealTimeSeconds; }
	// The last frame's dilated and undilated deltas.
	float GetDeltaSeconds() const { return DeltaSeconds; }
	float GetUnscaledDeltaSeconds() const { return UnscaledDeltaSeconds; }
	// Clamped to the bounds above; a value that is not a number is ignored with a warning.
	void SetTimeDilation(float NewDilation);
	float GetTimeDilation() const { return TimeDilation; }
	FTimerManager& GetTimerManager() const { return TimerManager; }
	// Frames ticked so far.
	uint64 GetFrameNumber() const { return FrameNumber; }

	// --- Level and game -----------------------------------------------------------------------------------------
	// The level's name without its path ("Vegas"); empty for a world of no level.
	const FString& GetMapName() const { return MapName; }
	void SetMapName(const FString& NewMapName) { MapName = NewMapName; }
	UGameInstance* GetGameInstance() const { return GameInstance.Get(); }
	void SetGameInstance(UGameInstance* NewGameInstance) { GameInstance = NewGameInstance; }

	// --- Collision queries --------------------------------------------------------------------------------------
	// The nearest blocking hit along the segment, as FCollisionScene answers it (a trace starting inside a solid
	// shape reports bStartPenetrating at Start), with the actor and component hit. OutHit is reset first.
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
	                              ECollisionChannel TraceChannel,
	                              const FCollisionQueryParams& Params = FCollisionQueryParams(),
	                              const FCollisionResponseParams& ResponseParams = FCollisionResponseParams()) const;
	bool LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
	                                 const FCollisionObjectQueryParams& ObjectQueryParams,
	                                 const FCollisionQueryParams& Params = FCollisionQueryParams()) const;
	// The first blocking hit of Shape, turned by Rotation, moved from Start to End on a trace channel; the hit's
	// Location is the shape's centre where it stops.
	bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation,
	                          ECollisionChannel TraceChannel, const FCollisionShape& Shape,
	                          const FCollisionQueryParams& Params = FCollisionQueryParams(),
	                          const FCollisionResponseParams& ResponseParams = FCollisionResponseParams()) const;

	// The scene of the world's collision shapes, where the physics step keeps its rigid bodies.
	FCollisionScene& GetCollisionScene() const;

	// --- Listeners for collision and rendering ------------------------------------------------------------------
	// Listener must stay alive until removed.
	void AddPrimitiveListener(IPrimitiveListener* Listener) { PrimitiveListeners.AddUnique(Listener); }
	void RemovePrimitiveListener(IPrimitiveListener* Listener) { PrimitiveListeners.Remove(Listener); }
	void NotifyPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change) const;

private:
	friend class AActor;

	template <typename T>
	static UClass* ClassOrDefault(UClass* Class)
	{
		return Class ? Class : StaticClass<T>();
	}
	bool CanSpawn(UClass* Class, const FTransform& Transform);
	FString UniqueActorName(const FName& Requested) const;
	void TickGroup(ETickingGroup Group, float DeltaSeconds);
	void RemoveDestroyedActors();
	// Called by a destroyed actor, so its name can be taken again.
	void ForgetActorName(const AActor& Actor);

	// Weak, so that entries of destroyed actors stay safe to read after those are freed.
	TArray<TWeakObjectPtr<AActor>> Actors;
	std::unordered_map<FString, TWeakObjectPtr<AActor>, FTypeHasher> ActorsByName;
	TArray<TWeakObjectPtr<AActor>> PlayerControllers;
	mutable FTimerManager TimerManager;
	TArray<IPrimitiveListener*> PrimitiveListeners;
	std::unique_ptr<FWorldCollision> Collision;
	TFunction<void(float)> PhysicsStep;
	TWeakObjectPtr<UGameInstance> GameInstance;
	FString MapName;
	double TimeSeconds = 0.0;
	double RealTimeSeconds = 0.0;
	float DeltaSeconds = 0.f;
	float UnscaledDeltaSeconds = 0.f;
	float TimeDilation = 1.f;
	uint64 FrameNumber = 0;
	bool bBegunPlay = false;
	bool bTearingDown = false;
	bool bFailNextSpawn = false;
};
