/*
 * Checks number conversion, interpolation, random draws, noise and a few guarded C math functions,
 * mostly through tables of inputs with expected results. The conversion tests concentrate on
 * values that a plain cast cannot represent, the interpolation tests on the snap to a near target
 * and the shorter way round a circle. Random tests seed the C library's generator first, because
 * the functions under test draw from that same global sequence. Noise is checked both for general
 * properties and against fixed values.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

TEST(FMathTest, WholeNumberConversions)
{
	struct FCase
	{
		double X;
		int32 Trunc;
		int32 Floor;
		int32 Ceil;
		int32 Round;
	};
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	// Halves round towards positive infinity: 2.5 gives 3, but -2.5 gives -2. Values outside the
	// int32 range stop at its nearest end, and NaN becomes 0.
	const FCase Cases[] = {
	    {2.5, 2, 2, 3, 3},
	    {-2.5, -2, -3, -2, -2},
	    {-0.4, 0, -1, 0, 0},
	    {7.0, 7, 7, 7, 7},
	    {1e12, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
	    {-1e12, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
	    {NaN, 0, 0, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.X);
		EXPECT_EQ(FMath::TruncToInt(Case.X), Case.Trunc);
		EXPECT_EQ(FMath::FloorToInt(Case.X), Case.Floor);
		EXPECT_EQ(FMath::CeilToInt(Case.X), Case.Ceil);
		EXPECT_EQ(FMath::RoundToInt(Case.X), Case.Round);
	}
}

// Every double converts to every number type: no input is left to the undefined behaviour of a plain cast.
TEST(FMathTest, SaturatingCastIsDefinedForEveryInput)
{
	struct FCase
	{
		double X;
		int32 AsInt32;
		int64 AsInt64;
		uint8 AsUint8;
		float AsFloat;
	};
	constexpr double Infinity = std::numeric_limits<double>::infinity();
	constexpr float FloatMax = std::numeric_limits<float>::max();
	// 9223372036854775807.0 is not representable as a double and rounds to 2^63, one above
	// INT64_MAX, so that row needs the upper clamp, while -2^63 is exact and fits. Infinities turn
	// into the largest finite float instead of staying infinite.
	const FCase Cases[] = {
	    {-2.9, -2, -2, 0, -2.9f},
	    {255.9, 255, 255, 255, 255.9f},
	    {9223372036854775807.0, INT32_MAX, INT64_MAX, 255, 9223372036854775807.f},
	    {-9223372036854775808.0, INT32_MIN, INT64_MIN, 0, -9223372036854775808.f},
	    {1e300, INT32_MAX, INT64_MAX, 255, FloatMax},
	    {-1e300, INT32_MIN, INT64_MIN, 0, -FloatMax},
	    {Infinity, INT32_MAX, INT64_MAX, 255, FloatMax},
	    {-Infinity, INT32_MIN, INT64_MIN, 0, -FloatMax},
	    {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0.f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.X);
		EXPECT_EQ(FMath::SaturatingCast<int32>(Case.X), Case.AsInt32);
		EXPECT_EQ(FMath::SaturatingCast<int64>(Case.X), Case.AsInt64);
		EXPECT_EQ(FMath::SaturatingCast<uint8>(Case.X), Case.AsUint8);
		EXPECT_EQ(FMath::SaturatingCast<float>(Case.X), Case.AsFloat);
		EXPECT_EQ(FMath::TruncToInt(Case.X), Case.AsInt32);
	}
	EXPECT_EQ(FMath::SaturatingCast<double>(-Infinity), std::numeric_limits<double>::lowest());
	// 1e20 is above the uint64 maximum of about 1.8e19.
	EXPECT_EQ(FMath::SaturatingCast<uint64>(1e20), std::numeric_limits<uint64>::max());
}

TEST(FMathTest, FInterpToSnapsWhenCloseAndOtherwiseMovesAClampedFraction)
{
	struct FCase
	{
		float Current;
		float Target;
		float DeltaTime;
		float Speed;
		float Expected;
	};
	// The fraction moved is DeltaTime * Speed, held between 0 and 1. In the first row it is 0.1 *
	// 5 = 0.5, so 0 moves to 5; in the last it is 0.25, so 4 moves by -8 * 0.25 to 2.
	const FCase Cases[] = {
	    {0.f, 10.f, 0.1f, 5.f, 5.f},          {0.f, 10.f, 1.f, 5.f, 10.f}, // fraction clamped to 1
	    {0.f, 10.f, 0.1f, 0.f, 0.f},                                       // no speed: stays
	    {0.f, 10.f, 0.1f, -3.f, 0.f},                                      // negative speed: stays
	    {1.f, 1.00005f, 0.1f, 0.f, 1.00005f},                              // (difference)² below 1e-8: the target
	    {4.f, -4.f, 0.25f, 1.f, 2.f},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FLOAT_EQ(FMath::FInterpTo(Case.Current, Case.Target, Case.DeltaTime, Case.Speed), Case.Expected);
	}
	EXPECT_EQ(FMath::VInterpTo(FVector(0, 0, 0), FVector(10, 0, 20), 0.1f, 5.f), FVector(5, 0, 10));
	// The points lie 0.00005 apart, and the square of that, 2.5e-9, is below the snap threshold,
	// so the target is reached even at speed 0. The next line is too far away to snap and stays
	// put.
	EXPECT_EQ(FMath::VInterpTo(FVector(1, 1, 1), FVector(1, 1, 1.00005), 0.1f, 0.f), FVector(1, 1, 1.00005));
	EXPECT_EQ(FMath::VInterpTo(FVector(1, 1, 1), FVector(9, 9, 9), 0.1f, 0.f), FVector(1, 1, 1));
	// Rotators take the shorter way round: from 170 to -170 through 180.
	EXPECT_TRUE(FMath::RInterpTo(FRotator(0, 170, 0), FRotator(0, -170, 0), 0.1f, 5.f).Equals(FRotator(0, 180, 0)));
	// The fraction is 0.25 * 2 = 0.5, so pitch goes from 10 to 20 and yaw from 0 to 20.
	EXPECT_TRUE(FMath::RInterpTo(FRotator(10, 0, 0), FRotator(30, 40, 0), 0.25f, 2.f).Equals(FRotator(20, 20, 0)));
	EXPECT_EQ(FMath::RInterpTo(FRotator(0, 1, 0), FRotator(0, 1.00005, 0), 0.1f, 0.f), FRotator(0, 1.00005, 0));
}

TEST(FMathTest, RInterpToTakesTheShorterWayRoundOnEveryAxis)
{
	struct FCase
	{
		FRotator Current;
		FRotator Target;
		FRotator Expected;
	};
	// A quarter of the way at speed 5 for 0.05 s.
	const FCase Cases[] = {
	    {{0, 0, 0}, {40, -80, 20}, {10, -20, 5}},
	    {{0, 170, 0}, {0, -170, 0}, {0, 175, 0}},         // across 180: +20 degrees, not -340
	    {{0, -10, 0}, {0, 350, 0}, {0, -10, 0}},          // a whole turn apart: already there
	    {{0, 30, 0}, {0, 30.00005, 0}, {0, 30.00005, 0}}, // within the snap distance: the target
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(FMath::RInterpTo(Case.Current, Case.Target, 0.05f, 5.f).Equals(Case.Expected, 1e-9));
	}
}

TEST(FMathTest, RandomDrawsFollowTheCLibrary)
{
	std::srand(11);
	const int Raw = std::rand();
	// Seeding again with the same value replays the sequence, so FRand consumes the very draw
	// stored in Raw. Its low 24 bits are divided by 2^24 - 1 = 16777215, so both 0 and 1 can come
	// out.
	std::srand(11);
	EXPECT_EQ(FMath::FRand(), static_cast<float>(Raw & 0xFFFFFF) / 16777215.0f);

	std::srand(3);
	bool bSawLow = false;
	bool bSawHigh = false;
	for (int32 Draw = 0; Draw < 2000; ++Draw)
	{
		// Both ends of the range are included, giving six possible values. The fixed seed makes
		// the 2000 draws repeatable on a given C library, and the FRand call in this loop takes
		// its share of the same sequence.
		const int32 Value = FMath::RandRange(-2, 3);
		ASSERT_GE(Value, -2);
		ASSERT_LE(Value, 3);
		bSawLow |= Value == -2;
		bSawHigh |= Value == 3;
		const float U = FMath::FRand();
		ASSERT_GE(U, 0.f);
		ASSERT_LE(U, 1.f);
	}
	EXPECT_TRUE(bSawLow && bSawHigh);
	EXPECT_EQ(FMath::RandRange(5, 5), 5);
	// With the maximum below the minimum, the minimum is returned.
	EXPECT_EQ(FMath::RandRange(5, 1), 5);
}

TEST(FMathTest, SmoothStep)
{
	// For 0.45 the position between the edges is t = 0.05 / 0.2 = 0.25, and t * t * (3 - 2t) =
	// 0.0625 * 2.5 = 0.15625. Inputs at or beyond an edge give exactly 0 or 1.
	const std::pair<float, float> Cases[] = {{0.3f, 0.f}, {0.4f, 0.f}, {0.5f, 0.5f}, {0.45f, 0.15625f}, {0.6f, 1.f}};
	for (const auto& [X, Expected] : Cases)
	{
		EXPECT_NEAR(FMath::SmoothStep(0.4f, 0.6f, X), Expected, 1e-5f) << X;
	}
}

TEST(FMathTest, PerlinNoiseIsFixedSmoothAndBounded)
{
	// Gradient noise is zero at whole-number points, so the remaining samples use fractional ones.
	EXPECT_EQ(FMath::PerlinNoise2D(FVector2D(3, -7)), 0.f);
	float Least = 1.f;
	float Greatest = -1.f;
	for (int32 Step = 0; Step < 4000; ++Step)
	{
		// The uneven steps land at different places within the noise cells, and X runs from -300
		// to about 392, so negative coordinates are covered too.
		const FVector2D Point(Step * 0.173 - 300.0, Step * 0.091 + 50.0);
		const float Value = FMath::PerlinNoise2D(Point);
		ASSERT_EQ(Value, FMath::PerlinNoise2D(Point));
		// Points 1e-4 apart may differ by at most 1e-3; a jump at a cell border would exceed that.
		ASSERT_LE(std::abs(Value - FMath::PerlinNoise2D(Point + FVector2D(1e-4, 0))), 1e-3f);
		Least = FMath::Min(Least, Value);
		Greatest = FMath::Max(Greatest, Value);
	}
	EXPECT_GE(Least, -1.f);
	EXPECT_LE(Greatest, 1.f);
	// Noise that was flat or nearly zero would pass the bounds above, so these two lines demand a
	// real swing both ways.
	EXPECT_LT(Least, -0.3f);
	EXPECT_GT(Greatest, 0.3f);
	// An infinite coordinate has no cell to fall into; the result is 0 instead of NaN.
	EXPECT_EQ(FMath::PerlinNoise2D(FVector2D(std::numeric_limits<double>::infinity(), 0)), 0.f);
}

// The woods round every city are laid out from this noise, so its values are frozen.
TEST(FMathTest, PerlinNoiseKeepsItsGoldenValues)
{
	struct FCase
	{
		double X, Y;
		float Expected;
	};
	const FCase Cases[] = {{0.5, 0.5, -0.375f},
	                       {12.25, -3.75, -0.308884621f},
	                       {101.3, 77.7, -0.0173608437f},
	                       {-40.1, 9.9, -0.00848672632f}};
	for (const FCase& Case : Cases)
	{
		EXPECT_FLOAT_EQ(Case.Expected, FMath::PerlinNoise2D(FVector2D(Case.X, Case.Y))) << Case.X << ", " << Case.Y;
	}
}

TEST(FMathTest, AcosNeverYieldsNotANumber)
{
	// Arguments outside -1 to 1, where std::acos gives NaN, count as the nearest end: 1.0000001
	// acts as 1 and gives 0, -1.5 acts as -1 and gives pi.
	EXPECT_DOUBLE_EQ(FMath::Acos(1.0000001), 0.0);
	EXPECT_DOUBLE_EQ(FMath::Acos(-1.5), DOUBLE_PI);
	// A zero divisor gives 0 here, where std::fmod gives NaN. Otherwise the result takes the sign
	// of the dividend: -7 is -2 * 3 with -1 left over.
	EXPECT_EQ(FMath::Fmod(5.0, 0.0), 0.0);
	EXPECT_DOUBLE_EQ(FMath::Fmod(-7.0, 3.0), -1.0);
}
