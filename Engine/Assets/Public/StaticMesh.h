#pragma once

#include "AssetObject.h"
#include "BoxSphereBounds.h"
#include "MeshGeometry.h"

// A mesh that does not deform: the geometry of every drawn node of its glTF scene (node transforms applied),
// its bounds, and the convex collision hull the asset may carry (a node named "UCX" or "UCX_...", not drawn).
// Made by the asset loader, or built in (the basic shapes); immutable once made.
class UStaticMesh : public UAssetObject
{
public:
	const FMeshGeometry& GetGeometry() const { return Geometry; }
	int32 GetNumSections() const { return Geometry.Sections.Num(); }
	const TArray<FMeshMaterialSlot>& GetStaticMaterials() const { return Geometry.MaterialSlots; }
	UMaterialInterface* GetMaterial(int32 SlotIndex) const { return Geometry.GetMaterial(SlotIndex); }

	// The axis-aligned box of every drawn vertex.
	FBox GetBoundingBox() const { return Bounds; }
	FBoxSphereBounds GetBounds() const { return FBoxSphereBounds(Bounds); }

	// The hull's points in mesh space; empty when the asset has none (collision then uses the bounds).
	const TArray<FVector>& GetCollisionHull() const { return CollisionHull; }

	// Takes Geometry (and the hull) as the mesh's own; the bounds follow from the vertices.
	void Build(FMeshGeometry InGeometry, TArray<FVector> InCollisionHull = TArray<FVector>());

private:
	FMeshGeometry Geometry;
	FBox Bounds;
	TArray<FVector> CollisionHull;
};
