#pragma once

#include "CollisionScene.h"
#include "HitResult.h"
#include "PrimitiveListener.h"
#include "Set.h"
#include "WorldCollisionQueryParams.h"

#include <unordered_map>

class UPrimitiveComponent;
class UStaticMesh;

// The collision scene of one world, kept in step with its primitives through the primitive listener: every
// registered primitive whose collision is on (its own setting and its actor's switch) holds its shapes there, and
// hidden ones too. Static meshes collide as their mesh's box or hull, instanced sets as one box per instance,
// procedural sections with collision as triangle meshes, box and capsule components as themselves; a primitive of
// any other kind has no shape.
//
// Keys: a shape's owner key is its actor's unique id and its component key the component's, so ignoring an actor
// ignores every component it has; hits are mapped back to the component (and its actor) through the component key.
//
// Costs: moves, profile changes and added instances update the scene at once. Procedural sections are rebuilt at
// the next query instead, so a mesh made section by section builds each section's triangles once.
class FWorldCollision : public IPrimitiveListener
{
public:
	void OnPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change) override;

	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
	                              ECollisionChannel Channel, const FCollisionQueryParams& Params,
	                              const FCollisionResponseParams& ResponseParams);
	bool LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
	                                 const FCollisionObjectQueryParams& ObjectTypes,
	                                 const FCollisionQueryParams& Params);
	bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation,
	                          ECollisionChannel Channel, const FCollisionShape& Shape,
	                          const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams);
	// Sweeps Mover's own shape (a box or capsule component) turned by Rotation from Start to End, as its profile
	// blocks, passing through its actor, the components attached below it and those it ignores when moving. False,
	// sweeping nothing, for a mover without such a shape or with queries off.
	bool SweepComponent(FHitResult& OutHit, const UPrimitiveComponent& Mover, const FVector& Start, const FVector& End,
	                    const FQuat& Rotation);
	// For the physics step's rigid bodies.
	FCollisionScene& GetScene() { return Scene; }

private:
	struct FPrimitiveShapes
	{
		UPrimitiveComponent* Component = nullptr;
		TArray<FCollisionHandle> Handles;
		// The mesh the shapes were made from, so that a change of mesh remakes them.
		const UStaticMesh* Mesh = nullptr;
		uint64 RegistrationOrder = 0;
	};

	void Register(UPrimitiveComponent& Primitive);
	void AddShapes(FPrimitiveShapes& Shapes);
	void RemoveShapes(FPrimitiveShapes& Shapes);
	void Rebuild(FPrimitiveShapes& Shapes);
	void UpdateCollision(FPrimitiveShapes& Shapes);
	void UpdateGeometry(FPrimitiveShapes& Shapes);
	// Adds the instances the set gained since its shape was made, or remakes them when it lost some.
	void SyncInstances(FPrimitiveShapes& Shapes);
	void RebuildPending();
	FCollisionBody BodyOf(const FPrimitiveShapes& Shapes) const;
	void FillHit(FHitResult& OutHit, const FCollisionHit& Hit) const;

	FCollisionScene Scene;
	// By the component's unique id.
	std::unordered_map<uint64, FPrimitiveShapes> Primitives;
	TSet<uint64> PendingRebuilds;
	uint64 NextRegistrationOrder = 1;
};
