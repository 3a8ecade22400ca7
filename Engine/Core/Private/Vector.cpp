/*
 * Normalises vectors, turns directions into rotators and rotates vectors about an axis. Vectors
 * too short to have a direction are caught by comparing the squared length with the tolerance.
 */
#include "Vector.h"

#include "Rotator.h"

FVector FVector::GetSafeNormal(double Tolerance) const
{
	const double Squared = SizeSquared();
	// Tolerance applies to the squared length: 0.0001 rejects lengths up to 0.01.
	return Squared > Tolerance ? *this / FMath::Sqrt(Squared) : ZeroVector;
}

FVector FVector::GetSafeNormal2D(double Tolerance) const
{
	return FVector(X, Y, 0.0).GetSafeNormal(Tolerance);
}

// Leaves the vector unchanged and returns false when it is too short.
bool FVector::Normalize(double Tolerance)
{
	if (SizeSquared() <= Tolerance)
	{
		return false;
	}
	*this = GetSafeNormal(Tolerance);
	return true;
}

FRotator FVector::Rotation() const
{
	const double Yaw = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
	// Pitch is measured from the horizontal plane: (0, 1, 1) gives yaw 90 and pitch 45.
	const double Pitch = FMath::RadiansToDegrees(FMath::Atan2(Z, Size2D()));
	return FRotator(Pitch, Yaw, 0.0);
}

FRotator FVector::ToOrientationRotator() const
{
	return Rotation();
}

FVector FVector::RotateAngleAxis(double AngleDegrees, const FVector& Axis) const
{
	// Rodrigues' rotation formula.
	const double Angle = FMath::DegreesToRadians(AngleDegrees);
	const double Cos = FMath::Cos(Angle);
	const double Sin = FMath::Sin(Angle);
	// Axis must have unit length, or the result is scaled as well as turned.
	return *this * Cos + (Axis ^ *this) * Sin + Axis * ((Axis | *this) * (1.0 - Cos));
}
