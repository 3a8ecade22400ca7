#pragma once

#include "AssetObject.h"
#include "BoxSphereBounds.h"
#include "MeshGeometry.h"
#include "ReferenceSkeleton.h"

// The bones that move one vertex, up to four, with weights that add up to 1.
struct FSkinWeight
{
	// Indexes into the reference skeleton.
	int32 BoneIndices[4] = {0, 0, 0, 0};
	float BoneWeights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
};

// A mesh deformed by a skeleton: the geometry in the bind pose, one skin weight per vertex, the reference
// skeleton from the glTF skin's joints and the bounds as imported. The bind pose is the reference pose: the
// skin's inverse bind matrices are taken to match it and are not read. Made by the asset loader; immutable once
// made.
class USkeletalMesh : public UAssetObject
{
public:
	const FMeshGeometry& GetGeometry() const { return Geometry; }
	// Parallel to GetGeometry().Vertices.
	const TArray<FSkinWeight>& GetSkinWeights() const { return SkinWeights; }
	const FReferenceSkeleton& GetRefSkeleton() const { return Skeleton; }
	const TArray<FMeshMaterialSlot>& GetMaterials() const { return Geometry.MaterialSlots; }
	UMaterialInterface* GetMaterial(int32 SlotIndex) const { return Geometry.GetMaterial(SlotIndex); }

	// The box of the bind-pose vertices, as origin and extent.
	FBoxSphereBounds GetImportedBounds() const { return ImportedBounds; }

	// Takes the parts as the mesh's own; the bounds follow from the vertices.
	void Build(FMeshGeometry InGeometry, TArray<FSkinWeight> InSkinWeights, FReferenceSkeleton InSkeleton);

private:
	FMeshGeometry Geometry;
	TArray<FSkinWeight> SkinWeights;
	FReferenceSkeleton Skeleton;
	FBoxSphereBounds ImportedBounds;
};
