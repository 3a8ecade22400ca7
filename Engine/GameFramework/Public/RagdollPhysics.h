#pragma once

#include "CollisionHandle.h"
#include "PrimitiveListener.h"
#include "Vector.h"

#include <unordered_map>

class USkeletalMeshComponent;
class UWorld;

// The physics step of one world. A skeletal mesh component that simulates physics with its whole body given to
// physics (blend weight 1), under the "Ragdoll" profile with physics collision on, falls as one rigid body in the
// world's collision scene: a box around its mesh's bounds, starting with the velocity of the impulses added to it
// (those marked bVelChange are velocity changes, the others are divided by the body's mass) and a tumble about the
// level axis across that velocity; gravity, the ground and damping do the rest. Impulses added once the body falls
// are left pending. Each step moves the component to where its body is; a component that stops qualifying stays
// where its body left it. Purely visual: nothing reads the bodies back.
//
// Made for a world (the engine makes one for each world it plays and frees it before the world ends): it sets
// itself as the world's physics step and learns of skeletal mesh components through the primitive listener, so a
// step costs a few checks for each skeletal mesh component plus the rigid bodies' own step.
class FRagdollPhysics : public IPrimitiveListener
{
public:
	explicit FRagdollPhysics(UWorld& InWorld);
	~FRagdollPhysics() override;
	FRagdollPhysics(const FRagdollPhysics&) = delete;
	FRagdollPhysics& operator=(const FRagdollPhysics&) = delete;

	void OnPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change) override;
	// Starts and ends the bodies of the components that began or stopped qualifying, steps the bodies and moves
	// their components.
	void Step(float DeltaSeconds);

private:
	struct FRagdoll
	{
		FCollisionHandle Body;
		// The body's centre relative to the component, scaled.
		FVector Offset = FVector::ZeroVector;
		FVector Scale = FVector::OneVector;
	};

	static bool Qualifies(const USkeletalMeshComponent& Component);
	void StartBody(USkeletalMeshComponent& Component, FRagdoll& Ragdoll);
	void EndBody(FRagdoll& Ragdoll);

	UWorld& World;
	std::unordered_map<USkeletalMeshComponent*, FRagdoll> Ragdolls;
};
