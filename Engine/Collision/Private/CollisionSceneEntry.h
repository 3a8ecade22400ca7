#pragma once

#include "BulletShapeBuilder.h"
#include "CollisionBody.h"
#include "CollisionGeometry.h"

#include <memory>
#include <tuple>
#include <vector>

// One shape of a collision scene: the records it was given and its Bullet objects, one per part of its Bullet shape
// (null for a degenerate part). Each object's user pointer leads back to the entry, so query callbacks can read the
// body, and its user index is its part (the instance of a set).
struct FCollisionSceneEntry
{
	FCollisionGeometry Geometry;
	FTransform Transform;
	FCollisionBody Body;
	TArray<FTransform> Instances;
	uint32 Serial = 0;
	FBulletShape Shape;
	std::vector<std::unique_ptr<btCollisionObject>> Objects;

	// The order between hits at equal distance; Part is the instance that was hit.
	auto OrderKey(int32 Part) const
	{
		return std::make_tuple(Body.RegistrationOrder, Body.OwnerKey, Body.ComponentKey, Part);
	}

	static const FCollisionSceneEntry& Of(const btCollisionObject& Object)
	{
		return *static_cast<const FCollisionSceneEntry*>(Object.getUserPointer());
	}
};
