#pragma once

#include "Quat.h"
#include "Vector.h"

// A scale, then a rotation, then a translation. Child * Parent is the child's transform in the parent's space
// (apply Child first); the composition is exact for uniform scales and an approximation otherwise, as a scale
// that is not uniform under a rotation is not a scale any more.
struct FTransform
{
	FQuat Rotation = FQuat::Identity;
	FVector Translation = FVector::ZeroVector;
	FVector Scale3D = FVector::OneVector;

	FTransform() = default;
	explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
	explicit FTransform(const FRotator& InRotation, const FVector& InTranslation = FVector::ZeroVector,
	                    const FVector& InScale3D = FVector::OneVector)
	    : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
	    : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	static const FTransform Identity;

	FTransform operator*(const FTransform& Parent) const;
	bool Equals(const FTransform& Other, double Tolerance = KINDA_SMALL_NUMBER) const;

	FVector TransformPosition(const FVector& P) const { return Rotation.RotateVector(Scale3D * P) + Translation; }
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	// The inverses of the above; a zero scale axis maps to 0.
	FVector InverseTransformPosition(const FVector& P) const { return InverseTransformVector(P - Translation); }
	FVector InverseTransformVector(const FVector& V) const;
	FTransform Inverse() const;
	// This transform seen from Other's space: the X with X * Other == *this.
	FTransform GetRelativeTransform(const FTransform& Other) const { return *this * Other.Inverse(); }

	FVector GetLocation() const { return Translation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	FVector GetScale3D() const { return Scale3D; }
	void SetLocation(const FVector& L) { Translation = L; }
	void SetRotation(const FQuat& Q) { Rotation = Q; }
	void SetScale3D(const FVector& S) { Scale3D = S; }
};

inline const FTransform FTransform::Identity{};
