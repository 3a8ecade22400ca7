#pragma once

#include "CollisionResponseContainer.h"
#include "NameTypes.h"

// A named collision setting: whether queries see the shape, its object type and its responses.
struct FCollisionProfileEntry
{
	FName Name;
	ECollisionEnabled::Type Enabled = ECollisionEnabled::NoCollision;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer Responses;
};

// The engine's profiles, looked up by name (letter case ignored):
//   "BlockAll"     WorldStatic, blocks every channel: terrain, buildings, ramps, floors, poles, placed meshes.
//   "Pawn"         Pawn, blocks WorldStatic, WorldDynamic and Pawn; ignores Visibility and Camera (shots and the
//                  camera probe pass through people and cars) and PhysicsBody.
//   "Ragdoll"      PhysicsBody, blocks WorldStatic and WorldDynamic, ignores the rest.
//   "NoCollision"  unseen by queries, ignores everything.
// A per-channel override is a SetResponse on a copy of the entry's responses.
class FCollisionProfile
{
public:
	// The profile of that name, or null when there is none.
	static const FCollisionProfileEntry* Find(const FName& Name);
};
