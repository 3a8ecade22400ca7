#pragma once

#include "BulletShapeBuilder.h"
#include "CollisionBody.h"
#include "CollisionGeometry.h"

#include <tuple>

// One shape of a collision scene: the records it was given and its Bullet object. The Bullet object's user pointer
// leads back to the entry, so query callbacks can read the body.
struct FCollisionSceneEntry
{
	FCollisionGeometry Geometry;
	FTransform Transform;
	FCollisionBody Body;
	TArray<FTransform> Instances;
	uint32 Serial = 0;
	FBulletShape Shape;
	btCollisionObject Object;
	bool bInWorld = false;

	// The order between hits at equal distance; Part is the instance (or triangle) that was hit.
	auto OrderKey(int32 Part) const
	{
		return std::make_tuple(Body.RegistrationOrder, Body.OwnerKey, Body.ComponentKey, Part);
	}

	static const FCollisionSceneEntry& Of(const btCollisionObject& Object)
	{
		return *static_cast<const FCollisionSceneEntry*>(Object.getUserPointer());
	}
};
