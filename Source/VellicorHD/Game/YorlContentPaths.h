#pragma once

#include "CoreMinimal.h"

// The object paths of the content the game loads by name: the looks of people and creatures with their
// animations, and the vehicle models.
namespace YorlContentPaths
{
// The six animations every look has, each an asset named like the look directly followed by the animation.
inline constexpr const char* LookAnimations[] = {"idle", "walk", "run", "hit", "aim_pistol", "shoot_pistol"};

// "/Game/Characters/<group>/<look>/SkeletalMeshes/", the group being "Creatures" for looks beginning with
// "dino_" or "spirit_" (any case) and "People" for all others.
inline FString LookFolder(const FString& Look)
{
	const bool bCreature = Look.StartsWith("dino_") || Look.StartsWith("spirit_");
	return FString::Printf("/Game/Characters/%s/%s/SkeletalMeshes/", bCreature ? "Creatures" : "People", Look);
}

inline FString LookMesh(const FString& Look)
{
	return LookFolder(Look) + Look + "." + Look;
}

inline FString LookAnimation(const FString& Look, const FString& Animation)
{
	const FString Name = Look + Animation;
	return LookFolder(Look) + Name + "." + Name;
}

inline FString VehicleModel(const FString& ModelId)
{
	return FString::Printf("/Game/Vehicles/%s/StaticMeshes/%s.%s", ModelId, ModelId, ModelId);
}
} // namespace YorlContentPaths
