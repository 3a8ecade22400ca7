/*
 * Turns vectors by angles in degrees and wraps those angles. RotateVector applies roll about X,
 * pitch about Y and yaw about Z in that order; UnrotateVector applies the opposite turns in
 * reverse order, so a change to one must be mirrored in the other.
 */
#include "Rotator.h"

namespace
{
struct FSinCos
{
	double Sin;
	double Cos;
};

FSinCos SinCosOf(double Degrees)
{
	const double Radians = FMath::DegreesToRadians(Degrees);
	return {FMath::Sin(Radians), FMath::Cos(Radians)};
}
} // namespace

FVector FRotator::RotateVector(const FVector& V) const
{
	const FSinCos R = SinCosOf(Roll);
	const FSinCos P = SinCosOf(Pitch);
	const FSinCos Y = SinCosOf(Yaw);
	// With one angle at 90 and the others 0, roll takes (0, 1, 0) to (0, 0, -1), pitch takes (1,
	// 0, 0) to (0, 0, 1) and yaw takes (1, 0, 0) to (0, 1, 0).
	const FVector Rolled(V.X, R.Cos * V.Y + R.Sin * V.Z, -R.Sin * V.Y + R.Cos * V.Z);
	const FVector Pitched(P.Cos * Rolled.X - P.Sin * Rolled.Z, Rolled.Y, P.Sin * Rolled.X + P.Cos * Rolled.Z);
	return FVector(Y.Cos * Pitched.X - Y.Sin * Pitched.Y, Y.Sin * Pitched.X + Y.Cos * Pitched.Y, Pitched.Z);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	const FSinCos R = SinCosOf(Roll);
	const FSinCos P = SinCosOf(Pitch);
	const FSinCos Y = SinCosOf(Yaw);
	const FVector Unyawed(Y.Cos * V.X + Y.Sin * V.Y, -Y.Sin * V.X + Y.Cos * V.Y, V.Z);
	const FVector Unpitched(P.Cos * Unyawed.X + P.Sin * Unyawed.Z, Unyawed.Y, -P.Sin * Unyawed.X + P.Cos * Unyawed.Z);
	return FVector(Unpitched.X, R.Cos * Unpitched.Y - R.Sin * Unpitched.Z, R.Sin * Unpitched.Y + R.Cos * Unpitched.Z);
}

bool FRotator::Equals(const FRotator& R, double Tolerance) const
{
	// Wrapping the difference makes 359 and -1 equal.
	const FRotator Delta = (*this - R).GetNormalized();
	return FMath::Abs(Delta.Pitch) <= Tolerance && FMath::Abs(Delta.Yaw) <= Tolerance &&
	       FMath::Abs(Delta.Roll) <= Tolerance;
}

FRotator FRotator::GetNormalized() const
{
	return FRotator(NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll));
}

double FRotator::NormalizeAxis(double Angle)
{
	const double Clamped = ClampAxis(Angle);
	// The result lies above -180 and up to 180: 270 becomes -90, and -180 becomes 180.
	return Clamped > 180.0 ? Clamped - 360.0 : Clamped;
}

double FRotator::ClampAxis(double Angle)
{
	const double Wrapped = FMath::Fmod(Angle, 360.0);
	// Fmod keeps the sign of Angle, so -450 leaves -90, which becomes 270.
	return Wrapped < 0.0 ? Wrapped + 360.0 : Wrapped;
}
