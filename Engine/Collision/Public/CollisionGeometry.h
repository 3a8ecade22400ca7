#pragma once

#include "Array.h"
#include "Box.h"
#include "CollisionShape.h"

// The geometry of a shape added to a collision scene, in the shape's own space. The scene applies its transform,
// non-uniform scale included; spheres and capsules stay round, their radius taking the largest scale across them
// (and a capsule's half height the Z scale).
//   Box             a box of local bounds (a static mesh's bounds or a box component's extent), centred or not;
//   Sphere, Capsule as FCollisionShape, the capsule standing along Z;
//   ConvexHull      the convex hull of points (an asset's hull: the stunt ramp's wedge);
//   TriangleMesh    triangles by vertex indices, three per triangle (a procedural section: the terrain's real
//                   surface; a surface, not a solid, hit from either side);
//   InstancedBoxes  copies of one box bounds, one per instance of an instanced set, added to the scene's shape
//                   later (FCollisionScene::AddInstance), each scaled by its instance's transform.
struct FCollisionGeometry
{
	enum class EKind : uint8
	{
		Box,
		Sphere,
		Capsule,
		ConvexHull,
		TriangleMesh,
		InstancedBoxes
	};

	EKind Kind = EKind::Box;
	FBox Bounds;
	double Radius = 0.0;
	double HalfHeight = 0.0;
	TArray<FVector> Points;
	TArray<int32> Indices;

	static FCollisionGeometry MakeBox(const FVector& HalfExtent);
	static FCollisionGeometry MakeBox(const FBox& LocalBounds);
	static FCollisionGeometry MakeShape(const FCollisionShape& Shape);
	static FCollisionGeometry MakeConvexHull(TArray<FVector> Points);
	static FCollisionGeometry MakeTriangleMesh(TArray<FVector> Vertices, TArray<int32> Indices);
	static FCollisionGeometry MakeInstancedBoxes(const FBox& InstanceBounds);
};
