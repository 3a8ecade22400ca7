/*
 * Takes over a mesh's data by move; its bounds come from the geometry, not the hull.
 */
#include "StaticMesh.h"

#include "ObjectMacros.h"

YORL_CLASS(UStaticMesh, UAssetObject, "/Script/Engine", "StaticMesh");

void UStaticMesh::Build(FMeshGeometry InGeometry, TArray<FVector> InCollisionHull)
{
	Geometry = std::move(InGeometry);
	CollisionHull = std::move(InCollisionHull);
	Bounds = Geometry.ComputeBox();
}
