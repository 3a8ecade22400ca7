#pragma once

#include "CollisionGeometry.h"
#include "CollisionShape.h"
#include "Transform.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

// Bullet's form of a shape placed in the world. Scale is baked into the sizes and points, so Bullet's own local
// scaling is never used; Object is where the collision object sits (rotation and translation only).
struct FBulletShape
{
	std::unique_ptr<btCollisionShape> Root;
	std::vector<std::unique_ptr<btCollisionShape>> Children;
	std::unique_ptr<btTriangleMesh> Mesh;
	btTransform Object = btTransform::getIdentity();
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

// Where the collision object of Geometry sits under Transform (identity for an instanced set, whose boxes are placed
// one by one).
btTransform PlaceObject(const FCollisionGeometry& Geometry, const FTransform& Transform);
// Adds one instance box of an instanced set to its compound; false when the instance is degenerate.
bool AddInstanceBox(const FCollisionGeometry& Geometry, const FTransform& SetTransform, const FTransform& Instance,
                    FBulletShape& Set);
// The shape of Geometry under Transform, or an empty Root (after a warning) when the result is degenerate.
// Instances are the relative transforms of an instanced set's boxes; instances with a bad transform are skipped.
FBulletShape Build(const FCollisionGeometry& Geometry, const FTransform& Transform,
                   const TArray<FTransform>& Instances);
// A sweep's shape, or null (after a warning) when it is degenerate.
std::unique_ptr<btConvexShape> MakeSweepShape(const FCollisionShape& Shape);
} // namespace BulletShapeBuilder
