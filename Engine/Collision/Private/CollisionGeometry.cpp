/*
 * Makes geometry records, one factory per kind, each filling the fields its kind needs. Nothing is
 * validated here: bad bounds, points or indices are found when BulletShapeBuilder makes the Bullet
 * shape.
 */
#include "CollisionGeometry.h"

#include <utility>

FCollisionGeometry FCollisionGeometry::MakeBox(const FVector& HalfExtent)
{
	return MakeBox(FBox(-HalfExtent, HalfExtent));
}

FCollisionGeometry FCollisionGeometry::MakeBox(const FBox& LocalBounds)
{
	FCollisionGeometry Geometry;
	Geometry.Kind = EKind::Box;
	Geometry.Bounds = LocalBounds;
	return Geometry;
}

FCollisionGeometry FCollisionGeometry::MakeShape(const FCollisionShape& Shape)
{
	if (Shape.Kind == FCollisionShape::EKind::Box)
	{
		return MakeBox(Shape.HalfExtent);
	}
	FCollisionGeometry Geometry;
	// Any kind other than box or capsule becomes a sphere. HalfHeight is copied for it as well,
	// but Build does not read it there.
	Geometry.Kind = Shape.Kind == FCollisionShape::EKind::Capsule ? EKind::Capsule : EKind::Sphere;
	Geometry.Radius = Shape.Radius;
	Geometry.HalfHeight = Shape.HalfHeight;
	return Geometry;
}

FCollisionGeometry FCollisionGeometry::MakeConvexHull(TArray<FVector> Points)
{
	FCollisionGeometry Geometry;
	Geometry.Kind = EKind::ConvexHull;
	Geometry.Points = std::move(Points);
	return Geometry;
}

FCollisionGeometry FCollisionGeometry::MakeTriangleMesh(TArray<FVector> Vertices, TArray<int32> Indices)
{
	FCollisionGeometry Geometry;
	Geometry.Kind = EKind::TriangleMesh;
	Geometry.Points = std::move(Vertices);
	Geometry.Indices = std::move(Indices);
	return Geometry;
}

FCollisionGeometry FCollisionGeometry::MakeInstancedBoxes(const FBox& InstanceBounds)
{
	FCollisionGeometry Geometry = MakeBox(InstanceBounds);
	// The bounds describe one instance; the transforms of the instances are kept outside the
	// record and passed to Build separately.
	Geometry.Kind = EKind::InstancedBoxes;
	return Geometry;
}
