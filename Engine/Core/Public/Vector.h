#pragma once

#include "UnrealMathUtility.h"
#include "Vector2D.h"

struct FRotator;

// A 3-D vector of doubles in centimetres: X forward, Y right, Z up. "|" is the dot product, "^" the cross.
struct FVector
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;

	constexpr FVector() = default;
	constexpr FVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
	constexpr explicit FVector(double All) : X(All), Y(All), Z(All) {}
	constexpr FVector(const FVector2D& XY, double InZ) : X(XY.X), Y(XY.Y), Z(InZ) {}

	static const FVector ZeroVector;
	static const FVector OneVector;
	static const FVector UpVector;
	static const FVector ForwardVector;
	static const FVector RightVector;

	constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
	constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
	constexpr FVector operator-() const { return {-X, -Y, -Z}; }
	constexpr FVector operator*(double Scale) const { return {X * Scale, Y * Scale, Z * Scale}; }
	constexpr FVector operator*(const FVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
	constexpr FVector operator/(double Scale) const { return {X / Scale, Y / Scale, Z / Scale}; }
	constexpr FVector operator/(const FVector& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
	friend constexpr FVector operator*(double Scale, const FVector& V) { return V * Scale; }
	FVector& operator+=(const FVector& V) { return *this = *this + V; }
	FVector& operator-=(const FVector& V) { return *this = *this - V; }
	FVector& operator*=(double Scale) { return *this = *this * Scale; }
	FVector& operator/=(double Scale) { return *this = *this / Scale; }
	constexpr double operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	constexpr FVector operator^(const FVector& V) const
	{
		return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
	}
	// Exact comparison.
	constexpr bool operator==(const FVector& V) const = default;

	static constexpr double DotProduct(const FVector& A, const FVector& B) { return A | B; }
	static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
	static double Dist(const FVector& A, const FVector& B) { return (B - A).Size(); }
	static constexpr double DistSquared(const FVector& A, const FVector& B) { return (B - A).SizeSquared(); }
	static double Dist2D(const FVector& A, const FVector& B) { return (B - A).Size2D(); }
	static constexpr double DistSquared2D(const FVector& A, const FVector& B) { return (B - A).SizeSquared2D(); }

	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
	double Size() const { return FMath::Sqrt(SizeSquared()); }
	constexpr double SizeSquared2D() const { return X * X + Y * Y; }
	double Size2D() const { return FMath::Sqrt(SizeSquared2D()); }

	// The unit vector in this direction; zero when the squared length is at most Tolerance.
	FVector GetSafeNormal(double Tolerance = SMALL_NUMBER) const;
	// The unit vector of (X, Y, 0); zero when its squared length is at most Tolerance.
	FVector GetSafeNormal2D(double Tolerance = SMALL_NUMBER) const;
	// Scales this vector to unit length; false (and unchanged) when its squared length is at most Tolerance.
	bool Normalize(double Tolerance = SMALL_NUMBER);

	bool IsNearlyZero(double Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.0 && Y == 0.0 && Z == 0.0; }
	bool Equals(const FVector& V, double Tolerance = KINDA_SMALL_NUMBER) const
	{
		return (*this - V).IsNearlyZero(Tolerance);
	}

	// The yaw and pitch, in degrees, that point along this vector; no roll.
	FRotator Rotation() const;
	FRotator ToOrientationRotator() const;
	// This vector turned by AngleDegrees about the unit vector Axis, counter-clockwise when seen from its tip.
	FVector RotateAngleAxis(double AngleDegrees, const FVector& Axis) const;
};

inline constexpr FVector FVector::ZeroVector{0.0, 0.0, 0.0};
inline constexpr FVector FVector::OneVector{1.0, 1.0, 1.0};
inline constexpr FVector FVector::UpVector{0.0, 0.0, 1.0};
inline constexpr FVector FVector::ForwardVector{1.0, 0.0, 0.0};
inline constexpr FVector FVector::RightVector{0.0, 1.0, 0.0};
