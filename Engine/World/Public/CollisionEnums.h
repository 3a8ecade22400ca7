#pragma once

#include "CoreTypes.h"

// The collision channels, responses and enabled states that components store. The collision module answers
// queries with them.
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

enum ECollisionResponse : uint8
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block
};

namespace ECollisionEnabled
{
enum Type : uint8
{
	NoCollision,
	QueryOnly,
	PhysicsOnly,
	QueryAndPhysics
};
}
