/*
 * Does component-wise arithmetic on an X and Y pair, with lengths and distances built on the same
 * operators. Compound assignments go through the plain operators, and distances subtract first and
 * then measure the difference. Functions that take a square root are not constexpr, so comparisons
 * of length can use the cheaper squared forms.
 */
#pragma once

#include "UnrealMathUtility.h"

// A 2-D vector of doubles: map points and screen positions.
struct FVector2D
{
	double X = 0.0;
	double Y = 0.0;

	constexpr FVector2D() = default;
	constexpr FVector2D(double InX, double InY) : X(InX), Y(InY) {}

	// Only declared here, because the class is still incomplete inside its own body; the constexpr
	// definitions follow it.
	static const FVector2D ZeroVector;
	static const FVector2D UnitVector;

	constexpr FVector2D operator+(const FVector2D& V) const { return {X + V.X, Y + V.Y}; }
	constexpr FVector2D operator-(const FVector2D& V) const { return {X - V.X, Y - V.Y}; }
	constexpr FVector2D operator-() const { return {-X, -Y}; }
	constexpr FVector2D operator*(double Scale) const { return {X * Scale, Y * Scale}; }
	constexpr FVector2D operator*(const FVector2D& V) const { return {X * V.X, Y * V.Y}; }
	// Scale is not tested: with IEEE doubles, zero gives infinities or NaN. GetSafeNormal checks
	// the length before it divides.
	constexpr FVector2D operator/(double Scale) const { return {X / Scale, Y / Scale}; }
	friend constexpr FVector2D operator*(double Scale, const FVector2D& V) { return V * Scale; }
	FVector2D& operator+=(const FVector2D& V) { return *this = *this + V; }
	FVector2D& operator-=(const FVector2D& V) { return *this = *this - V; }
	FVector2D& operator*=(double Scale) { return *this = *this * Scale; }
	FVector2D& operator/=(double Scale) { return *this = *this / Scale; }
	// Exact comparison.
	constexpr bool operator==(const FVector2D& V) const = default;

	static constexpr double DotProduct(const FVector2D& A, const FVector2D& B) { return A.X * B.X + A.Y * B.Y; }
	// The Z of the 3-D cross product: positive when B turns counter-clockwise from A.
	static constexpr double CrossProduct(const FVector2D& A, const FVector2D& B) { return A.X * B.Y - A.Y * B.X; }
	static double Distance(const FVector2D& A, const FVector2D& B) { return (B - A).Size(); }
	static constexpr double DistSquared(const FVector2D& A, const FVector2D& B) { return (B - A).SizeSquared(); }

	constexpr double SizeSquared() const { return X * X + Y * Y; }
	double Size() const { return FMath::Sqrt(SizeSquared()); }
	// The unit vector in this direction; zero when the squared length is at most Tolerance.
	FVector2D GetSafeNormal(double Tolerance = SMALL_NUMBER) const
	{
		const double Squared = SizeSquared();
		// Tolerance is compared with the squared length: at 0.25, a vector of length 0.5 still
		// gives zero. A NaN length fails the test and gives zero too.
		return Squared > Tolerance ? *this / FMath::Sqrt(Squared) : ZeroVector;
	}
	bool IsNearlyZero(double Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }
	bool Equals(const FVector2D& V, double Tolerance = KINDA_SMALL_NUMBER) const
	{
		// Each axis is tested alone, so (0, 0) and (3, 3) are equal at Tolerance 3 although they
		// lie about 4.24 apart.
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}
};

// Being inline, the constant has one definition however many source files include this header.
inline constexpr FVector2D FVector2D::ZeroVector{0.0, 0.0};
inline constexpr FVector2D FVector2D::UnitVector{1.0, 1.0};
