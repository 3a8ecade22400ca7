#pragma once

#include "CoreTypes.h"

// The channels a shape answers to and the object type it has. WorldStatic, WorldDynamic, Pawn and PhysicsBody are
// object types (every shape has one of them) and channels; Visibility and Camera are trace channels only.
enum ECollisionChannel : uint8
{
	ECC_WorldStatic,
	ECC_WorldDynamic,
	ECC_Pawn,
	ECC_Visibility,
	ECC_Camera,
	ECC_PhysicsBody,
	ECC_MAX
};

// How a shape answers a channel. Only Block stops a trace or a sweep; Overlap is kept for the world's bookkeeping.
enum ECollisionResponse : uint8
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block
};

namespace ECollisionEnabled
{
// Queries (traces and sweeps) see a shape whose setting is QueryOnly or QueryAndPhysics.
enum Type : uint8
{
	NoCollision,
	QueryOnly,
	PhysicsOnly,
	QueryAndPhysics
};

inline bool IsQueryEnabled(Type Setting)
{
	return Setting == QueryOnly || Setting == QueryAndPhysics;
}

// Rigid bodies collide with a shape whose setting is PhysicsOnly or QueryAndPhysics.
inline bool IsPhysicsEnabled(Type Setting)
{
	return Setting == PhysicsOnly || Setting == QueryAndPhysics;
}
} // namespace ECollisionEnabled
