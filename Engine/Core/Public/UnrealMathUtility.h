#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <limits>
#include <type_traits>

struct FRotator;
struct FVector;
struct FVector2D;

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr double DOUBLE_PI = 3.14159265358979323846;
inline constexpr double SMALL_NUMBER = 1.e-8;
inline constexpr double KINDA_SMALL_NUMBER = 1.e-4;

// Scalar maths, interpolation and the game's random draws.
struct FMath
{
	template <typename T>
	static constexpr T Min(T A, T B)
	{
		return B < A ? B : A;
	}
	template <typename T>
	static constexpr T Max(T A, T B)
	{
		return A < B ? B : A;
	}
	template <typename T>
	static constexpr T Clamp(T X, T Low, T High)
	{
		return X < Low ? Low : (High < X ? High : X);
	}
	template <typename T>
	static constexpr T Abs(T X)
	{
		return X < T(0) ? -X : X;
	}
	// -1, 0 or 1.
	template <typename T>
	static constexpr T Sign(T X)
	{
		return X > T(0) ? T(1) : (X < T(0) ? T(-1) : T(0));
	}
	template <typename T>
	static constexpr T Square(T X)
	{
		return X * X;
	}

	template <typename T>
	static auto Sqrt(T X)
	{
		return std::sqrt(X);
	}
	template <typename T>
	static auto Sin(T X)
	{
		return std::sin(X);
	}
	template <typename T>
	static auto Cos(T X)
	{
		return std::cos(X);
	}
	template <typename T>
	static auto Tan(T X)
	{
		return std::tan(X);
	}
	// Clamps X to [-1, 1] first, so that rounding noise never yields not-a-number.
	template <typename T>
	static auto Acos(T X)
	{
		return std::acos(Clamp<T>(X, T(-1), T(1)));
	}
	template <typename T>
	static auto Atan2(T Y, T X)
	{
		return std::atan2(Y, X);
	}
	template <typename T>
	static auto Exp(T X)
	{
		return std::exp(X);
	}
	template <typename T>
	static auto Pow(T Base, T Exponent)
	{
		return std::pow(Base, Exponent);
	}
	// The remainder of X / Y with the sign of X; 0 when Y is 0.
	template <typename T>
	static T Fmod(T X, T Y)
	{
		return Y == T(0) ? T(0) : std::fmod(X, Y);
	}

	// X as the number type T, defined for every input: whole types truncate toward zero, a value beyond T's range
	// (an infinity too) gives T's nearest bound, and not-a-number gives 0. Every conversion of a double to another
	// number type goes through here, so that none meets the undefined behaviour of a plain cast out of range.
	template <typename T>
	static T SaturatingCast(double X)
	{
		static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "SaturatingCast makes numbers only");
		if (std::isnan(X))
		{
			return T(0);
		}
		using FLimits = std::numeric_limits<T>;
		const double Value = std::is_floating_point_v<T> ? X : std::trunc(X);
		if (Value <= static_cast<double>(FLimits::lowest()))
		{
			return FLimits::lowest();
		}
		if (Value >= static_cast<double>(FLimits::max()))
		{
			return FLimits::max();
		}
		return static_cast<T>(Value);
	}

	// Conversions to int32 as SaturatingCast makes them.
	static int32 TruncToInt(double X) { return SaturatingCast<int32>(X); }
	static int32 FloorToInt(double X) { return TruncToInt(std::floor(X)); }
	static int32 CeilToInt(double X) { return TruncToInt(std::ceil(X)); }
	// Halves round up: 2.5 gives 3, -2.5 gives -2.
	static int32 RoundToInt(double X) { return TruncToInt(std::floor(X + 0.5)); }

	template <typename T, typename U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return static_cast<T>(A + Alpha * (B - A));
	}
	// 0 below A, 1 at or above B, t²(3 - 2t) with t = (X - A) / (B - A) between.
	static float SmoothStep(float A, float B, float X);

	static bool IsNearlyZero(double X, double Tolerance = KINDA_SMALL_NUMBER) { return Abs(X) <= Tolerance; }
	static bool IsNearlyEqual(double A, double B, double Tolerance = KINDA_SMALL_NUMBER)
	{
		return Abs(A - B) <= Tolerance;
	}

	template <typename T>
	static constexpr T DegreesToRadians(T Degrees)
	{
		return Degrees * static_cast<T>(DOUBLE_PI / 180.0);
	}
	template <typename T>
	static constexpr T RadiansToDegrees(T Radians)
	{
		return Radians * static_cast<T>(180.0 / DOUBLE_PI);
	}

	// Current moved towards Target: Target when (Target - Current)² < 1e-8, else
	// Current + clamp(Speed × DeltaTime, 0, 1) × (Target - Current). A speed of 0 or less leaves Current.
	static float FInterpTo(float Current, float Target, float DeltaTime, float Speed);
	// The same on vectors, with the squared distance as the test.
	static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float Speed);
	// The same on rotators, every axis taking the shorter way round: the difference is normalised first, and its
	// squared size is the test. The result has every axis in (-180, 180].
	static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float Speed);

	// A uniform draw in [0, 1] from the C library's rand(): (rand() & 0xFFFFFF) / 16777215 in single precision.
	static float FRand();
	// A whole number from Min to Max, both included, from one FRand: Min + min(trunc(U × (Max - Min + 1)),
	// Max - Min) with the product in single precision. Min when Max is below it.
	static int32 RandRange(int32 Min, int32 Max);
	// Min + U × (Max - Min) from one FRand.
	static float FRandRange(float Min, float Max);

	// Smooth 2-D gradient noise of about -1 to 1, 0 at whole-number points. Fixed: the same point gives the
	// same value on every run.
	static float PerlinNoise2D(const FVector2D& Location);
};
