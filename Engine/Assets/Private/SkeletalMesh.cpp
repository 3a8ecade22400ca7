/*
 * Takes over a skinned mesh's data by move; the bounds are computed from the member because the
 * argument is already moved from.
 */
#include "SkeletalMesh.h"

#include "ObjectMacros.h"

YORL_CLASS(USkeletalMesh, UAssetObject, "/Script/Engine", "SkeletalMesh");

void USkeletalMesh::Build(FMeshGeometry InGeometry, TArray<FSkinWeight> InSkinWeights, FReferenceSkeleton InSkeleton)
{
	Geometry = std::move(InGeometry);
	SkinWeights = std::move(InSkinWeights);
	Skeleton = std::move(InSkeleton);
	ImportedBounds = FBoxSphereBounds(Geometry.ComputeBox());
}
