#pragma once

#include "CollisionResponseContainer.h"

// Who owns a shape in the scene and how it collides. The keys are opaque to the scene: the world maps them back
// to its actor and component. RegistrationOrder decides between hits at equal distance (the lower one wins), so
// answers do not depend on the order in which shapes were added.
struct FCollisionBody
{
	uint64 OwnerKey = 0;
	uint64 ComponentKey = 0;
	uint64 RegistrationOrder = 0;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer Responses;
	ECollisionEnabled::Type Enabled = ECollisionEnabled::QueryAndPhysics;
};
