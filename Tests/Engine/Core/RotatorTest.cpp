/*
 * Checks that FRotator turns vectors the right way, that unrotating undoes it, and that angles are
 * brought into range. Angles are in degrees, in the order pitch, yaw, roll.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
void ExpectNear(const FVector& Actual, const FVector& Expected)
{
	// The tolerance absorbs rounding, as the cosine of 90 degrees does not come out as exactly
	// zero.
	EXPECT_TRUE(Actual.Equals(Expected, 1e-9)) << Actual.X << ", " << Actual.Y << ", " << Actual.Z;
}
} // namespace

TEST(FRotatorTest, EachAxisTurnsTheWayItsNameSays)
{
	struct FCase
	{
		FRotator Rotation;
		FVector In;
		FVector Out;
	};
	// The row with two angles fixes their order: pitch leaves the right vector alone, then yaw
	// turns it backwards. Yaw first would end pointing down.
	const FCase Cases[] = {
	    {FRotator(0, 90, 0), FVector::ForwardVector, FVector::RightVector},
	    {FRotator(0, -90, 0), FVector(2, 0, 3), FVector(0, -2, 3)},
	    {FRotator(90, 0, 0), FVector::ForwardVector, FVector::UpVector},
	    {FRotator(0, 0, 90), FVector::UpVector, FVector::RightVector},
	    {FRotator(0, 0, 90), FVector::RightVector, -FVector::UpVector},
	    {FRotator(90, 90, 0), FVector::RightVector, FVector(-1, 0, 0)},
	    {FRotator::ZeroRotator, FVector(1, 2, 3), FVector(1, 2, 3)},
	};
	for (const FCase& Case : Cases)
	{
		ExpectNear(Case.Rotation.RotateVector(Case.In), Case.Out);
		ExpectNear(Case.Rotation.UnrotateVector(Case.Out), Case.In);
	}
	// Pitch 30 gives Z = 0.5, and yaw 45 splits the remaining 0.866 evenly, about 0.612 each for X
	// and Y.
	ExpectNear(FRotator(30, 45, 0).Vector(), FVector(0.5 * std::sqrt(1.5), 0.5 * std::sqrt(1.5), 0.5));
}

TEST(FRotatorTest, UnrotateUndoesRotate)
{
	const FRotator Rotation(-33, 127, 71);
	const FVector V(12, -7, 3);
	ExpectNear(Rotation.UnrotateVector(Rotation.RotateVector(V)), V);
	EXPECT_NEAR(Rotation.RotateVector(V).Size(), V.Size(), 1e-9);
}

TEST(FRotatorTest, NormalizedAnglesLieInTheHalfOpenTurn)
{
	// The range excludes -180 and includes 180, so -180 becomes 180; -725 gains two turns and
	// gives -5.
	const std::pair<double, double> Cases[] = {{0, 0},      {180, 180}, {-180, 180}, {190, -170},
	                                           {-190, 170}, {540, 180}, {360, 0},    {-725, -5}};
	for (const auto& [Angle, Expected] : Cases)
	{
		EXPECT_DOUBLE_EQ(FRotator::NormalizeAxis(Angle), Expected) << Angle;
	}
	EXPECT_DOUBLE_EQ(FRotator::ClampAxis(-90), 270);
	EXPECT_EQ(FRotator(370, -190, 180).GetNormalized(), FRotator(10, 170, 180));
	// Nearly a full turn apart as numbers but the same direction, so Equals has to compare across
	// the wrap.
	EXPECT_TRUE(FRotator(0, 359.99999, 0).Equals(FRotator(0, -0.00001, 0)));
	EXPECT_FALSE(FRotator(0, 10, 0).Equals(FRotator(0, 11, 0)));
}
