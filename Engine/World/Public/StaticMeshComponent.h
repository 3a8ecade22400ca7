#pragma once

#include "PrimitiveComponent.h"

class UStaticMesh;

// A primitive that shows one static mesh. The mesh is an asset, held and never freed by this component.
//
// A level file names the mesh and per-slot materials by object path; the component keeps those paths
// (StaticMeshPath, MaterialPaths) for the asset loader to resolve into SetStaticMesh and SetMaterial.
class UStaticMeshComponent : public UPrimitiveComponent
{
public:
	UStaticMeshComponent();

	// False when Mesh is already the mesh.
	virtual bool SetStaticMesh(UStaticMesh* Mesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

	// "/Game/City/Kit/Wall.Wall"; empty when the level named none.
	FString StaticMeshPath;
	// One per slot; an empty path keeps the slot's default material.
	TArray<FString> MaterialPaths;

private:
	UStaticMesh* StaticMesh = nullptr;
};
