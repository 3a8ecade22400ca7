#include "Quat.h"

FQuat::FQuat(const FVector& Axis, double AngleRadians)
{
	const double Half = AngleRadians * 0.5;
	const double S = FMath::Sin(Half);
	X = Axis.X * S;
	Y = Axis.Y * S;
	Z = Axis.Z * S;
	W = FMath::Cos(Half);
}

// FRotator turns by roll about X, then pitch about Y, then yaw about Z; positive pitch lifts X towards Z and
// positive roll turns Y towards Z, which are the negative turns about those axes in the yaw's handedness.
FQuat::FQuat(const FRotator& R)
{
	const FQuat YawTurn(FVector::UpVector, FMath::DegreesToRadians(R.Yaw));
	const FQuat PitchTurn(FVector::RightVector, -FMath::DegreesToRadians(R.Pitch));
	const FQuat RollTurn(FVector::ForwardVector, -FMath::DegreesToRadians(R.Roll));
	*this = YawTurn * (PitchTurn * RollTurn);
}

FQuat FQuat::operator*(const FQuat& Q) const
{
	return {W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
	        W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z};
}

bool FQuat::Equals(const FQuat& Q, double Tolerance) const
{
	const auto Near = [Tolerance](const FQuat& A, const FQuat& B)
	{
		return FMath::Abs(A.X - B.X) <= Tolerance && FMath::Abs(A.Y - B.Y) <= Tolerance &&
		       FMath::Abs(A.Z - B.Z) <= Tolerance && FMath::Abs(A.W - B.W) <= Tolerance;
	};
	return Near(*this, Q) || Near(*this, FQuat(-Q.X, -Q.Y, -Q.Z, -Q.W));
}

FVector FQuat::RotateVector(const FVector& V) const
{
	// v' = v + 2w (q x v) + 2 q x (q x v), with q the vector part.
	const FVector Q(X, Y, Z);
	const FVector T = (Q ^ V) * 2.0;
	return V + T * W + (Q ^ T);
}

FQuat FQuat::GetNormalized() const
{
	const double Length = FMath::Sqrt(X * X + Y * Y + Z * Z + W * W);
	if (Length <= SMALL_NUMBER)
	{
		return Identity;
	}
	return {X / Length, Y / Length, Z / Length, W / Length};
}

FRotator FQuat::Rotator() const
{
	const FVector Forward = GetForwardVector();
	const double Yaw = FMath::RadiansToDegrees(FMath::Atan2(Forward.Y, Forward.X));
	const double Pitch = FMath::RadiansToDegrees(FMath::Atan2(Forward.Z, Forward.Size2D()));
	// What is left of the right vector once yaw and pitch are undone is the roll alone: (0, cos, -sin).
	const FVector Right = FRotator(Pitch, Yaw, 0.0).UnrotateVector(GetRightVector());
	const double Roll = FMath::RadiansToDegrees(FMath::Atan2(-Right.Z, Right.Y));
	return FRotator(Pitch, Yaw, Roll);
}

FQuat FQuat::Slerp(const FQuat& A, const FQuat& B, double Alpha)
{
	return Slerp(A, B, MakeSlerpSpan(A, B), Alpha);
}

FQuat::FSlerpSpan FQuat::MakeSlerpSpan(const FQuat& A, const FQuat& B)
{
	const double Cosine = A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W;
	FSlerpSpan Span;
	Span.Sign = Cosine < 0.0 ? -1.0 : 1.0;
	if (Cosine * Span.Sign < 0.9999)
	{
		Span.Omega = FMath::Acos(Cosine * Span.Sign);
		Span.InvSin = 1.0 / FMath::Sin(Span.Omega);
	}
	return Span;
}

FQuat FQuat::Slerp(const FQuat& A, const FQuat& B, const FSlerpSpan& Span, double Alpha)
{
	double WeightA = 1.0 - Alpha;
	double WeightB = Alpha * Span.Sign;
	if (Span.InvSin != 0.0)
	{
		WeightA = FMath::Sin((1.0 - Alpha) * Span.Omega) * Span.InvSin;
		WeightB = FMath::Sin(Alpha * Span.Omega) * Span.InvSin * Span.Sign;
	}
	return FQuat(WeightA * A.X + WeightB * B.X, WeightA * A.Y + WeightB * B.Y, WeightA * A.Z + WeightB * B.Z,
	             WeightA * A.W + WeightB * B.W)
	    .GetNormalized();
}
