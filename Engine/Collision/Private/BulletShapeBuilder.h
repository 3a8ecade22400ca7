#pragma once

#include "CollisionGeometry.h"
#include "CollisionShape.h"
#include "Transform.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

// One Bullet collision shape and where its collision object sits (rotation and translation only). Shape is null
// for a degenerate part, which queries do not see.
struct FBulletPart
{
	std::unique_ptr<btCollisionShape> Shape;
	btTransform Placement = btTransform::getIdentity();
};

// Bullet's form of a shape placed in the world: one part, or one part per instance of an instanced set (each
// instance its own entry of the broadphase, so a query walks one tree for all of them). Scale is baked into the
// sizes and points, so Bullet's own local scaling is never used.
struct FBulletShape
{
	std::vector<FBulletPart> Parts;
	std::unique_ptr<btTriangleMesh> Mesh;
	// Whether the geometry and transform could be used at all (an instanced set is built before its instances).
	bool bBuilt = false;
};

// Conversions and the making of Bullet shapes from the scene's records.
namespace BulletShapeBuilder
{
inline btVector3 ToBullet(const FVector& V)
{
	return btVector3(btScalar(V.X), btScalar(V.Y), btScalar(V.Z));
}
inline FVector FromBullet(const btVector3& V)
{
	return FVector(V.x(), V.y(), V.z());
}
inline btQuaternion ToBullet(const FQuat& Q)
{
	return btQuaternion(btScalar(Q.X), btScalar(Q.Y), btScalar(Q.Z), btScalar(Q.W));
}

bool IsFinite(const FVector& V);
// Finite in every part, with a rotation that can be normalised.
bool IsUsableTransform(const FTransform& Transform);
// The rotation and translation of a transform; the scale is left out.
btTransform ToBulletPlacement(const FQuat& Rotation, const FVector& Translation);

// Where the collision object of a single shape sits under Transform.
btTransform PlaceObject(const FCollisionGeometry& Geometry, const FTransform& Transform);
// The part of one instance of an instanced set (with a null shape, after a warning, when it is degenerate).
FBulletPart MakeInstancePart(const FCollisionGeometry& Geometry, const FTransform& SetTransform,
                             const FTransform& Instance);
// The parts of Geometry under Transform: one, or one per instance of an instanced set (Instances are their
// relative transforms). A degenerate part has a null shape, after a warning.
FBulletShape Build(const FCollisionGeometry& Geometry, const FTransform& Transform,
                   const TArray<FTransform>& Instances);
// A sweep's shape, or null (after a warning) when it is degenerate.
std::unique_ptr<btConvexShape> MakeSweepShape(const FCollisionShape& Shape);
} // namespace BulletShapeBuilder
