/*
 * Composes, compares and inverts transforms made of rotation, translation and scale. Both inverse
 * operations share SafeReciprocal, so a flattened axis gives 0 instead of a division by zero.
 */
#include "Transform.h"

namespace
{
FVector SafeReciprocal(const FVector& S)
{
	const auto Inverse = [](double V) { return FMath::Abs(V) <= SMALL_NUMBER ? 0.0 : 1.0 / V; };
	return FVector(Inverse(S.X), Inverse(S.Y), Inverse(S.Z));
}
} // namespace

// The left transform applies first and Parent second, so the order of operands matters.
FTransform FTransform::operator*(const FTransform& Parent) const
{
	return FTransform(Parent.Rotation * Rotation, Parent.TransformPosition(Translation), Parent.Scale3D * Scale3D);
}

bool FTransform::Equals(const FTransform& Other, double Tolerance) const
{
	return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
	       Scale3D.Equals(Other.Scale3D, Tolerance);
}

FVector FTransform::InverseTransformVector(const FVector& V) const
{
	return Rotation.UnrotateVector(V) * SafeReciprocal(Scale3D);
}

// With no rotation, scale 2 and translation (10, 0, 0), the inverse has scale 0.5 and translation
// (-5, 0, 0).
FTransform FTransform::Inverse() const
{
	const FQuat InverseRotation = Rotation.Inverse();
	const FVector InverseScale = SafeReciprocal(Scale3D);
	return FTransform(InverseRotation, InverseScale * InverseRotation.RotateVector(-Translation), InverseScale);
}
