#pragma once

#include "Rotator.h"
#include "Vector.h"

// A rotation as a unit quaternion. Turning a vector by FQuat(R) gives the same result as R.RotateVector, and
// A * B turns by B first, then by A.
struct FQuat
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;
	double W = 1.0;

	constexpr FQuat() = default;
	constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	explicit FQuat(const FRotator& R);
	// A turn of AngleRadians about the unit vector Axis, with the handedness FRotator's yaw has about Z.
	FQuat(const FVector& Axis, double AngleRadians);

	static const FQuat Identity;

	FQuat operator*(const FQuat& Q) const;
	constexpr bool operator==(const FQuat& Q) const = default;
	// The same rotation, whichever of the two quaternions that express it is compared.
	bool Equals(const FQuat& Q, double Tolerance = KINDA_SMALL_NUMBER) const;

	FVector RotateVector(const FVector& V) const;
	FVector UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }
	constexpr FQuat Inverse() const { return {-X, -Y, -Z, W}; }
	FQuat GetNormalized() const;
	FRotator Rotator() const;

	FVector GetForwardVector() const { return RotateVector(FVector::ForwardVector); }
	FVector GetRightVector() const { return RotateVector(FVector::RightVector); }
	FVector GetUpVector() const { return RotateVector(FVector::UpVector); }

	// The shortest-path spherical interpolation from A (Alpha 0) to B (Alpha 1), normalised.
	static FQuat Slerp(const FQuat& A, const FQuat& B, double Alpha);

	// What a slerp from A to B works out before it looks at Alpha: blending one pair many times (an animation's
	// neighbouring keys) computes it once. Slerp(A, B, Span, Alpha) gives exactly Slerp(A, B, Alpha).
	struct FSlerpSpan
	{
		// -1 when B is turned round to take the short way.
		double Sign = 1.0;
		// The angle between A and B, and 1 / sin of it; both 0 for a pair so close that the blend is linear.
		double Omega = 0.0;
		double InvSin = 0.0;
	};
	static FSlerpSpan MakeSlerpSpan(const FQuat& A, const FQuat& B);
	static FQuat Slerp(const FQuat& A, const FQuat& B, const FSlerpSpan& Span, double Alpha);
};

inline constexpr FQuat FQuat::Identity{0.0, 0.0, 0.0, 1.0};
