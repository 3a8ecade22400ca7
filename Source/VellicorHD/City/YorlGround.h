#pragma once

#include "Actor.h"
#include "CoreMinimal.h"

class UHierarchicalInstancedStaticMeshComponent;

// A registered ground actor that holds instanced sets by name, as the props do; nothing places or fills it. It
// never ticks.
class AYorlGround : public AActor
{
public:
	AYorlGround();

	// Always empty.
	TMap<FString, UHierarchicalInstancedStaticMeshComponent*> Sets;
};
