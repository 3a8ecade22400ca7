#pragma once

#include "PrimitiveComponent.h"

class UStaticMesh;

// A primitive that shows one static mesh. The mesh is an asset, held and never freed by this component. It collides
// as the box of the mesh's bounds (turned and scaled with the component), or as the mesh's convex hull when the
// asset has one.
//
// A level file names the mesh and per-slot materials by object path (StaticMeshPath, MaterialPaths). The component
// loads them when it registers, unless a mesh or a slot's material was set already; a path that does not load is
// reported with the actor's name, and the mesh or slot stays empty.
class UStaticMeshComponent : public UPrimitiveComponent
{
public:
	UStaticMeshComponent();

	// False when Mesh is already the mesh.
	virtual bool SetStaticMesh(UStaticMesh* Mesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

	// The mesh's slots, or more when overrides were set beyond them.
	int32 GetNumMaterials() const override;
	// The slot's override, else the mesh's material for the slot.
	UMaterialInterface* GetMaterial(int32 Slot) const override;

	// "/Game/City/Kit/Wall.Wall"; empty when the level named none.
	FString StaticMeshPath;
	// One per slot; an empty path keeps the slot's default material.
	TArray<FString> MaterialPaths;

protected:
	void OnRegister() override;

private:
	void LoadAssetPaths();

	UStaticMesh* StaticMesh = nullptr;
};
