/*
 * Builds box, sphere and capsule records and checks whether their dimensions are usable; the
 * factories accept bad sizes, which only IsValid reports.
 */
#include "CollisionShape.h"

#include <cmath>

FCollisionShape FCollisionShape::MakeBox(const FVector& HalfExtent)
{
	FCollisionShape Shape;
	Shape.Kind = EKind::Box;
	Shape.HalfExtent = HalfExtent;
	return Shape;
}

FCollisionShape FCollisionShape::MakeSphere(double Radius)
{
	FCollisionShape Shape;
	Shape.Kind = EKind::Sphere;
	Shape.Radius = Radius;
	return Shape;
}

// Half height includes the caps, so it is raised to at least the radius: radius 50 with half
// height 30 stores 50.
FCollisionShape FCollisionShape::MakeCapsule(double Radius, double HalfHeight)
{
	FCollisionShape Shape;
	Shape.Kind = EKind::Capsule;
	Shape.Radius = Radius;
	Shape.HalfHeight = FMath::Max(HalfHeight, Radius);
	return Shape;
}

bool FCollisionShape::IsValid() const
{
	switch (Kind)
	{
	// One or two zero extents pass, so (10, 0, 10) is valid.
	case EKind::Box:
		return std::isfinite(HalfExtent.X) && std::isfinite(HalfExtent.Y) && std::isfinite(HalfExtent.Z) &&
		       HalfExtent.X >= 0.0 && HalfExtent.Y >= 0.0 && HalfExtent.Z >= 0.0 && !HalfExtent.IsZero();
	case EKind::Capsule:
		return std::isfinite(Radius) && Radius > 0.0 && std::isfinite(HalfHeight);
	case EKind::Sphere:
		break;
	}
	return std::isfinite(Radius) && Radius > 0.0;
}
