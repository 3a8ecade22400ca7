/*
 * Checks rotators, quaternions, transforms and boxes against each other and against values worked
 * out by hand. Angles are in degrees, and a yaw of 90 turns +X to +Y. Each rotation is tried on
 * several vectors, since a single one could hide an error about its own axis.
 */
#include "Transform.h"
#include "Box.h"
#include "Quat.h"

#include <gtest/gtest.h>

namespace
{
// Given as pitch, yaw, roll. The last row stops a degree short of vertical, where yaw and roll
// could no longer be told apart on the way back.
const FRotator Rotators[] = {
    {0, 0, 0}, {0, 90, 0}, {30, 0, 0}, {0, 0, 45}, {20, -135, 10}, {-60, 170, -80}, {89, 45, 0},
};
const FVector Vectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, -2, 5}};

void ExpectNear(const FVector& Expected, const FVector& Actual)
{
	EXPECT_NEAR(Expected.X, Actual.X, 1e-9);
	EXPECT_NEAR(Expected.Y, Actual.Y, 1e-9);
	EXPECT_NEAR(Expected.Z, Actual.Z, 1e-9);
}
} // namespace

TEST(FQuatTest, TurnsVectorsAsTheRotatorDoesAndConvertsBack)
{
	for (const FRotator& R : Rotators)
	{
		SCOPED_TRACE(testing::Message() << R.Pitch << " " << R.Yaw << " " << R.Roll);
		const FQuat Q(R);
		for (const FVector& V : Vectors)
		{
			ExpectNear(R.RotateVector(V), Q.RotateVector(V));
			ExpectNear(V, Q.UnrotateVector(Q.RotateVector(V)));
		}
		EXPECT_TRUE(Q.Rotator().Equals(R, 1e-6));
	}
}

TEST(FQuatTest, ProductTurnsByTheRightHandSideFirst)
{
	const FQuat Yaw(FRotator(0, 90, 0));
	const FQuat Pitch(FRotator(45, 0, 0));
	const FVector V(1, 0, 0);
	// Pitching first lifts +X halfway to +Z, and the yaw then swings it towards +Y. In the other
	// order the yaw would give +Y, which pitch leaves alone.
	ExpectNear(Yaw.RotateVector(Pitch.RotateVector(V)), (Yaw * Pitch).RotateVector(V));
}

TEST(FQuatTest, SlerpGoesTheShortWayAndKeepsUnitLength)
{
	const FQuat A(FRotator(0, 10, 0));
	const FQuat B(FRotator(0, 350, 0));
	// 10 and 350 are 20 degrees apart through 0, so the midpoint is 0; the long way round would
	// give 180.
	const FQuat Half = FQuat::Slerp(A, B, 0.5);
	EXPECT_NEAR(0.0, FRotator::NormalizeAxis(Half.Rotator().Yaw), 1e-6);
	EXPECT_NEAR(1.0, Half.X * Half.X + Half.Y * Half.Y + Half.Z * Half.Z + Half.W * Half.W, 1e-12);
	EXPECT_TRUE(FQuat::Slerp(A, B, 0.0).Equals(A));
	EXPECT_TRUE(FQuat::Slerp(A, B, 1.0).Equals(B));
}

TEST(FTransformTest, ComposesChildThenParentAndInverts)
{
	const FTransform Parent(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2));
	const FTransform Child(FRotator(0, 0, 0), FVector(10, 0, 5));
	const FTransform World = Child * Parent;
	// The child's origin is 10 forward of the parent, doubled and turned to +Y.
	ExpectNear(FVector(100, 20, 10), World.GetLocation());
	const FVector P(1, 2, 3);
	ExpectNear(Parent.TransformPosition(Child.TransformPosition(P)), World.TransformPosition(P));
	ExpectNear(P, World.InverseTransformPosition(World.TransformPosition(P)));
	ExpectNear(P, World.Inverse().TransformPosition(World.TransformPosition(P)));
	// World is Child followed by Parent, so taking Parent off again must leave Child.
	EXPECT_TRUE(World.GetRelativeTransform(Parent).Equals(Child, 1e-9));
}

TEST(FBoxTest, GrowsFromEmptyAndBoundsATurnedBox)
{
	FBox Box;
	EXPECT_FALSE(Box.IsValid);
	// The first point sets both corners. Growing from the origin instead would make the smallest Y
	// 0 rather than 2.
	Box += FVector(1, 2, 3);
	Box += FVector(-1, 4, 0);
	EXPECT_TRUE(Box.IsValid);
	ExpectNear(FVector(-1, 2, 0), Box.Min);
	ExpectNear(FVector(1, 4, 3), Box.Max);
	ExpectNear(FVector(0, 3, 1.5), Box.GetCenter());

	const FBox Unit(FVector(-1, -2, 0), FVector(1, 2, 1));
	const FBox Turned = Unit.TransformBy(FTransform(FRotator(0, 90, 0), FVector(10, 0, 0)));
	// The turn maps (x, y) to (-y, x), so X covers -2 to 2 and moves by 10 to 8 to 12, while Y
	// covers -1 to 1.
	ExpectNear(FVector(8, -1, 0), Turned.Min);
	ExpectNear(FVector(12, 1, 1), Turned.Max);
	// An empty box stays empty instead of becoming a point at the transform's origin.
	EXPECT_FALSE(FBox().TransformBy(FTransform::Identity).IsValid);
}
