#pragma once

#include "Vector.h"

// The shape a sweep moves: a box (half extents), a sphere or a capsule (radius and half height, the half height
// measured from the centre to the tip of a cap, standing along Z before the sweep's rotation). Sizes in cm,
// already scaled.
struct FCollisionShape
{
	enum class EKind : uint8
	{
		Box,
		Sphere,
		Capsule
	};

	EKind Kind = EKind::Sphere;
	FVector HalfExtent = FVector::ZeroVector;
	double Radius = 0.0;
	double HalfHeight = 0.0;

	static FCollisionShape MakeBox(const FVector& HalfExtent);
	static FCollisionShape MakeSphere(double Radius);
	// A half height below the radius is raised to it (the capsule is then a sphere).
	static FCollisionShape MakeCapsule(double Radius, double HalfHeight);

	// Whether every size is finite and the shape has some thickness; a sweep with another shape finds nothing.
	bool IsValid() const;
};
