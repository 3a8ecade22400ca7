/*
 * Checks vector lengths, products, tolerances and rotations against values worked out by hand.
 * Results that pass through division or trigonometry are compared within 1e-9, while small
 * whole-number results, which doubles hold exactly, are compared with plain equality.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
void ExpectNear(const FVector& Actual, const FVector& Expected)
{
	EXPECT_TRUE(Actual.Equals(Expected, 1e-9)) << Actual.X << ", " << Actual.Y << ", " << Actual.Z;
}
} // namespace

TEST(FVectorTest, SafeNormalsAreZeroForTinyVectors)
{
	struct FCase
	{
		FVector V;
		FVector Normal;
		FVector Normal2D;
	};
	// The 2D normal drops Z before scaling, so (0, 3, 4) gives (0, 1, 0) and a vertical vector
	// gives zero.
	const FCase Cases[] = {
	    {FVector(3, 4, 0), FVector(0.6, 0.8, 0), FVector(0.6, 0.8, 0)},
	    {FVector(0, 0, -2), FVector(0, 0, -1), FVector::ZeroVector},
	    {FVector(1e-5, 0, 0), FVector::ZeroVector, FVector::ZeroVector}, // squared length 1e-10
	    {FVector(0, 3, 4), FVector(0, 0.6, 0.8), FVector(0, 1, 0)},
	};
	for (const FCase& Case : Cases)
	{
		ExpectNear(Case.V.GetSafeNormal(), Case.Normal);
		ExpectNear(Case.V.GetSafeNormal2D(), Case.Normal2D);
	}
	FVector Tiny(1e-5, 0, 0);
	// Normalising in place reports failure and keeps the tiny vector, whereas GetSafeNormal
	// returns zero.
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector(1e-5, 0, 0));
	EXPECT_EQ(FVector2D(0, 5).GetSafeNormal(), FVector2D(0, 1));
	EXPECT_EQ(FVector2D(1e-5, 0).GetSafeNormal(), FVector2D::ZeroVector);
}

TEST(FVectorTest, ProductsAndDistances)
{
	const FVector A(1, 2, 3);
	const FVector B(4, -5, 6);
	// 4 - 10 + 18 = 12.
	EXPECT_EQ(A | B, 12.0);
	// The first component is 2 * 6 - 3 * (-5) = 27; swapping the operands would flip all three
	// signs.
	EXPECT_EQ(A ^ B, FVector(27, 6, -13));
	EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
	EXPECT_EQ(FVector::DistSquared(A, B), 9.0 + 49.0 + 9.0);
	// The height difference of 200 is ignored, leaving the 3-4-5 triangle.
	EXPECT_EQ(FVector::Dist2D(FVector(0, 0, 100), FVector(3, 4, -100)), 5.0);
	EXPECT_EQ(FVector(3, 4, 12).Size(), 13.0);
	EXPECT_EQ(FVector(3, 4, 12).Size2D(), 5.0);
	EXPECT_EQ(2.0 * A - A / 2.0, FVector(1.5, 3, 4.5));
	EXPECT_EQ(FVector2D::CrossProduct(FVector2D(1, 0), FVector2D(0, 1)), 1.0);
	EXPECT_EQ(FVector2D::Distance(FVector2D(1, 1), FVector2D(4, 5)), 5.0);
}

TEST(FVectorTest, ComparisonsExactOrWithinATolerance)
{
	// Operators and IsZero are exact, so even 1e-12 counts as different. The tolerant checks still
	// accept components of 1e-4 but refuse 2e-4.
	EXPECT_NE(FVector(0, 0, 1e-12), FVector::ZeroVector);
	EXPECT_TRUE(FVector(0, 0, 1e-12).IsNearlyZero());
	EXPECT_FALSE(FVector(0, 0, 1e-12).IsZero());
	EXPECT_TRUE(FVector(1e-4, -1e-4, 0).IsNearlyZero());
	EXPECT_FALSE(FVector(2e-4, 0, 0).IsNearlyZero());
	EXPECT_TRUE(FVector(1, 2, 3).Equals(FVector(1.00001, 2, 3)));
}

TEST(FVectorTest, RotationPointsAlongTheVector)
{
	struct FCase
	{
		FVector V;
		double Pitch;
		double Yaw;
	};
	// Straight up has no horizontal direction, so its yaw falls back to 0. (1, 0, -1) drops as far
	// as it goes forward, hence a pitch of -45.
	const FCase Cases[] = {
	    {FVector(1, 1, 0), 0, 45}, {FVector(-1, 0, 0), 0, 180}, {FVector(0, -2, 0), 0, -90},
	    {FVector(0, 0, 5), 90, 0}, {FVector(1, 0, -1), -45, 0},
	};
	for (const FCase& Case : Cases)
	{
		const FRotator Rotation = Case.V.Rotation();
		EXPECT_NEAR(Rotation.Pitch, Case.Pitch, 1e-9);
		EXPECT_NEAR(Rotation.Yaw, Case.Yaw, 1e-9);
		// A direction says nothing about roll, and the length is lost too, so the way back gives a
		// unit vector.
		EXPECT_EQ(Rotation.Roll, 0.0);
		ExpectNear(Rotation.Vector(), Case.V.GetSafeNormal());
	}
}

TEST(FVectorTest, RotateAngleAxisTurnsCounterClockwiseAboutTheAxis)
{
	ExpectNear(FVector::ForwardVector.RotateAngleAxis(90, FVector::UpVector), FVector::RightVector);
	// The part along the axis, here 7, is unchanged by the turn.
	ExpectNear(FVector(2, 0, 7).RotateAngleAxis(180, FVector::UpVector), FVector(-2, 0, 7));
	ExpectNear(FVector::UpVector.RotateAngleAxis(90, FVector::ForwardVector), FVector(0, -1, 0));
}
