#pragma once

#include "CollisionBody.h"
#include "CollisionGeometry.h"
#include "CollisionHandle.h"
#include "CollisionHit.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Quat.h"
#include "Transform.h"

#include <memory>

// How a rigid body starts moving and how it meets what it lands on.
struct FRigidBodyMotion
{
	float MassKg = 70.f;
	// cm/s.
	FVector LinearVelocity = FVector::ZeroVector;
	// Radians per second about each world axis.
	FVector AngularVelocity = FVector::ZeroVector;
	// The share of the velocity lost each second, 0 to 1.
	float LinearDamping = 0.f;
	float AngularDamping = 0.f;
	float Friction = 0.5f;
	// How much of the speed into a contact comes back out of it, 0 to 1.
	float Restitution = 0.f;
};

// The collision shapes of one world, the queries against them (line traces and sweeps) and the rigid bodies that
// fall among them.
//
// Lifecycle and ownership: the world owns one scene; its components add their shapes (records in, a handle out),
// move them, change their bodies and remove them. The scene copies what it is given and owns every shape until it
// is removed or the scene is destroyed. Everything runs on the game thread.
//
// Hits: a channel query stops on a shape that queries see (its body's Enabled), that blocks the channel and whose
// object type the query blocks (FCollisionResponseParams); a by-object-type query stops on any seen shape whose
// object type is in the set. Ignored owner and component keys are never hit. The nearest hit wins; hits at equal
// distance (within 0.01 cm) go to the lowest RegistrationOrder, then owner key, component key and instance, so the
// same shapes give the same answer in any order of addition.
//
// Limits: a line trace that starts more than 0.05 cm inside a solid shape (box, sphere, capsule, hull, instance box)
// reports a blocking hit at the start (bStartPenetrating, Time 0, Normal leading out, PenetrationDepth). A triangle
// mesh is a surface: it has no inside and is hit from either side. A sweep that starts overlapping a blocking shape
// by more than 0.05 cm reports that overlap (bStartPenetrating, PenetrationDepth, Normal leading out), the deepest one
// first; otherwise the first blocking contact along the way, stopped 0.1 cm short of it. A zero-length sweep tests the
// overlap only. Bad input (a NaN, a degenerate shape, a zero-length line trace) logs a warning and finds nothing; a
// shape with bad geometry or a bad transform keeps its handle, but queries do not see it (one with a bad transform
// until it is moved to a good one). Bullet computes in single precision: about 0.01 cm within 1 km of the origin.
//
// Costs: a shape is one entry of the broadphase (Bullet's dynamic AABB tree), and so is each instance of an
// instanced set, so a query walks one tree for the whole city; adding, moving or removing one costs a tree update,
// and the next query re-sorts a few leaves for each. A triangle mesh builds its bounding volume tree when added and
// again when its scale changes (a move that keeps the scale is cheap). A trace or sweep costs the tree walk along its
// path plus an exact test against each shape it passes near, and a probe of its start for overlap.
// Bench/CollisionBench.cpp measures them in a city-like scene.
//
// Rigid bodies fall under gravity (980 cm/s² down) when StepRigidBodies is called, in fixed steps of 1/120 s. A
// body collides with the shapes whose collision includes physics, of another owner, when each body blocks the other's
// object type; rigid bodies pass through one another, and queries never see them. A step costs each moving body's
// contacts plus a pass over every shape (Bullet's islands: about 20 microseconds a step among 5,000 shapes); a
// body that has lain still for 2 s sleeps, and a scene whose bodies all sleep (or that has none) steps for nothing.
// Bench/CollisionBench.cpp measures it.
class FCollisionScene
{
public:
	FCollisionScene();
	~FCollisionScene();
	FCollisionScene(const FCollisionScene&) = delete;
	FCollisionScene& operator=(const FCollisionScene&) = delete;

	// Shapes -------------------------------------------------------------------------------------------------

	FCollisionHandle AddShape(FCollisionGeometry Geometry, const FTransform& Transform, const FCollisionBody& Body);
	// A transform with a NaN is refused with a warning; the shape stays where it was.
	void MoveShape(FCollisionHandle Handle, const FTransform& Transform);
	void SetBody(FCollisionHandle Handle, const FCollisionBody& Body);
	void RemoveShape(FCollisionHandle Handle);
	bool IsValid(FCollisionHandle Handle) const;
	int32 GetShapeCount() const;

	// Instanced sets (shapes made with FCollisionGeometry::MakeInstancedBoxes). An instance's transform is relative
	// to the set's transform. Returns the instance's index.
	int32 AddInstance(FCollisionHandle Set, const FTransform& RelativeTransform);
	void ClearInstances(FCollisionHandle Set);
	int32 GetInstanceCount(FCollisionHandle Set) const;

	// Rigid bodies -------------------------------------------------------------------------------------------

	// A body of Shape (a box, sphere or capsule) at Transform (its scale is left out), moving as Motion says.
	// Body's Enabled is ignored: the body is physics only. An invalid handle, with a warning, for a degenerate shape
	// or a transform that is not finite. It counts among the shapes and RemoveShape removes it; the other calls
	// for shapes refuse it with a warning.
	FCollisionHandle AddRigidBody(const FCollisionShape& Shape, const FTransform& Transform,
	                              const FRigidBodyMotion& Motion, const FCollisionBody& Body);
	// Where the body is now (rotation and translation); the identity for a handle that is not a rigid body.
	FTransform GetRigidBodyTransform(FCollisionHandle Handle) const;
	void StepRigidBodies(float DeltaSeconds);

	// Queries ------------------------------------------------------------------------------------------------

	bool LineTraceSingleByChannel(FCollisionHit& OutHit, const FVector& Start, const FVector& End,
	                              ECollisionChannel Channel, const FCollisionQueryOptions& Options = {},
	                              const FCollisionResponseParams& ResponseParams = {}) const;
	bool LineTraceSingleByObjectType(FCollisionHit& OutHit, const FVector& Start, const FVector& End,
	                                 const FCollisionObjectQueryParams& ObjectTypes,
	                                 const FCollisionQueryOptions& Options = {}) const;
	// Sweeps Shape, turned by Rotation, from Start to End (its centre's path).
	bool SweepSingleByChannel(FCollisionHit& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation,
	                          ECollisionChannel Channel, const FCollisionShape& Shape,
	                          const FCollisionQueryOptions& Options = {},
	                          const FCollisionResponseParams& ResponseParams = {}) const;

private:
	class FImpl;
	std::unique_ptr<FImpl> Impl;
};
