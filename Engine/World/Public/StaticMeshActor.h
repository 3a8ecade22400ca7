#pragma once

#include "Actor.h"
#include "StaticMeshComponent.h"

// A placed mesh. Editable properties: "StaticMesh" (an object path) and "Materials" (object paths per slot,
// null keeping the slot's default), kept as paths on the component for the asset loader; "Tags" as on every actor.
class AStaticMeshActor : public AActor
{
public:
	AStaticMeshActor();

	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

private:
	UStaticMeshComponent* StaticMeshComponent = nullptr;
};
