/*
 * Checks line traces against a collision scene by comparing the reported owner, position, normal
 * and distance with values worked out from the placed shapes. The trace tests share one layout,
 * which SetUp rebuilds for each test with the shapes spaced far apart along X, so a trace at a
 * chosen X can meet one known shape. The remaining tests start from an empty scene and cover ties,
 * changes to registered shapes and bad input. Shapes enter with a body from BodyOf, whose default
 * component key is ten times the owner key; several expectations rely on that.
 */
#include "../Core/LogCapture.h"
#include "CollisionSceneFixture.h"

#include <optional>

namespace
{
// In centimetres, for positions, distances and depths; normals are compared with 1e-3 instead.
constexpr double Tolerance = 0.05;

// By channel, a shape's responses to that channel decide; by object type, the shape's own type
// must match. A pawn therefore escapes a world-static trace but is found when pawn objects are
// asked for.
enum class EQuery
{
	ByChannel,
	ByObjectType
};

struct FTraceCase
{
	const char* Name;
	FVector Start;
	FVector End;
	EQuery Query;
	ECollisionChannel Channel;
	// Zero means nothing is ignored, which works because the owners below start at 1. A row that
	// ends before Owner expects a miss.
	uint64 IgnoredOwner = 0;
	uint64 IgnoredComponent = 0;
	// The owner hit and where, or nothing for a miss.
	std::optional<uint64> Owner = std::nullopt;
	FVector ImpactPoint = FVector::ZeroVector;
	FVector ImpactNormal = FVector::ZeroVector;
};

constexpr uint64 BoxOwner = 1;
constexpr uint64 TurnedBoxOwner = 2;
constexpr uint64 SetOwner = 3;
constexpr uint64 TerrainOwner = 4;
constexpr uint64 NpcOwner = 5;
// Yaw 45 turns a box's local +Y axis to (-0.707, 0.707, 0), the normal of the side that the turned
// box row hits.
const double InvSqrt2 = 1.0 / FMath::Sqrt(2.0);
// The terrain rises 1 cm per 4 cm along X.
const FVector TerrainNormal = FVector(-0.25, 0.0, 1.0).GetSafeNormal();
} // namespace

// One scene holding a box, a turned box (a pole that the camera ignores), an instanced set, a sloped terrain patch
// and an NPC's capsule; each row is one trace against it.
class CollisionSceneTraceTest : public FCollisionSceneFixture
{
protected:
	void SetUp() override
	{
		// MakeBox takes half sizes, so this box reaches from Z = 0 to Z = 200.
		Add(FCollisionGeometry::MakeBox(FVector(100, 100, 100)), FTransform(FVector(0, 0, 100)),
		    BodyOf("BlockAll", BoxOwner));
		FCollisionBody Pole = BodyOf("BlockAll", TurnedBoxOwner);
		// Changed on this body before Add receives it, so the same trace hits the pole by world
		// static and passes it by camera.
		Pole.Responses.SetResponse(ECC_Camera, ECR_Ignore);
		Add(FCollisionGeometry::MakeBox(FVector(100, 50, 100)), FTransform(FRotator(0, 45, 0), FVector(1000, 0, 100)),
		    Pole);
		const FCollisionHandle Set =
		    Add(FCollisionGeometry::MakeInstancedBoxes(FBox(FVector(-50, -50, 0), FVector(50, 50, 300))),
		        FTransform(FVector(3000, 0, 0)), BodyOf("BlockAll", SetOwner));
		// Instances are placed relative to the set. The first spans X 2950 to 3050; the second,
		// centred on X = 3400, doubles its height from 300 to 600, and X = 3200 lies in the gap
		// between them.
		Scene.AddInstance(Set, FTransform::Identity);
		Scene.AddInstance(Set, FTransform(FQuat::Identity, FVector(400, 0, 0), FVector(1, 1, 2)));
		// Two cells of 200 cm make a patch 400 cm square, and the offset of -200 centres it on Y =
		// 0. Its height is (X - 5000) / 4: 25 at X = 5100 and 75 at X = 5300.
		Add(SlopedPatch(2, 200, 0.25), FTransform(FVector(5000, -200, 0)), BodyOf("BlockAll", TerrainOwner));
		// The radius of 40 puts the near side at X = 6960 for a trace along +X at mid height.
		Add(FCollisionGeometry::MakeShape(FCollisionShape::MakeCapsule(40, 90)), FTransform(FVector(7000, 0, 92)),
		    BodyOf("Pawn", NpcOwner));
	}
};

TEST_F(CollisionSceneTraceTest, FindsTheNearestBlockingShape)
{
	// End points, not directions: the vertical trace runs from Z = 1000 to Z = -2000 at X = 0.
	const FVector Down(0, 0, -2000);
	const FVector Up(0, 0, 1000);
	// On the turned box's side, -x + y = 50 * sqrt(2) relative to its centre; with y = 30 that
	// gives x = -40.711. The terrain can be hit from both sides, and its normal then faces the
	// side the trace came from.
	const FTraceCase Cases[] = {
	    {"box top by visibility", Up, Down, EQuery::ByChannel, ECC_Visibility, 0, 0, BoxOwner, FVector(0, 0, 200),
	     FVector::UpVector},
	    {"box top by world static", Up, Down, EQuery::ByChannel, ECC_WorldStatic, 0, 0, BoxOwner, FVector(0, 0, 200),
	     FVector::UpVector},
	    {"box top by object type", Up, Down, EQuery::ByObjectType, ECC_WorldStatic, 0, 0, BoxOwner, FVector(0, 0, 200),
	     FVector::UpVector},
	    {"box with its owner ignored", Up, Down, EQuery::ByChannel, ECC_WorldStatic, BoxOwner},
	    {"turned box side", FVector(700, 30, 100), FVector(1300, 30, 100), EQuery::ByChannel, ECC_WorldStatic, 0, 0,
	     TurnedBoxOwner, FVector(1000 - 40.711, 30, 100), FVector(-InvSqrt2, InvSqrt2, 0)},
	    {"turned box ignores the camera", FVector(700, 30, 100), FVector(1300, 30, 100), EQuery::ByChannel, ECC_Camera},
	    {"scaled instance of a set", FVector(3400, 0, 1000), FVector(3400, 0, -100), EQuery::ByChannel, ECC_WorldStatic,
	     0, 0, SetOwner, FVector(3400, 0, 600), FVector::UpVector},
	    {"between the instances", FVector(3200, 0, 1000), FVector(3200, 0, -100), EQuery::ByChannel, ECC_WorldStatic},
	    {"set with its component ignored", FVector(3000, 0, 1000), FVector(3000, 0, -100), EQuery::ByChannel,
	     ECC_WorldStatic, 0, SetOwner * 10},
	    {"terrain surface", FVector(5100, 0, 1000), FVector(5100, 0, -1000), EQuery::ByChannel, ECC_Visibility, 0, 0,
	     TerrainOwner, FVector(5100, 0, 25), TerrainNormal},
	    {"terrain from below, a surface", FVector(5300, 0, -1000), FVector(5300, 0, 1000), EQuery::ByChannel,
	     ECC_WorldStatic, 0, 0, TerrainOwner, FVector(5300, 0, 75), -TerrainNormal},
	    {"pawn ignored by visibility", FVector(6500, 0, 92), FVector(7500, 0, 92), EQuery::ByChannel, ECC_Visibility},
	    {"pawn ignored by the camera", FVector(6500, 0, 92), FVector(7500, 0, 92), EQuery::ByChannel, ECC_Camera},
	    {"pawn missed by world static", FVector(6500, 0, 92), FVector(7500, 0, 92), EQuery::ByChannel, ECC_WorldStatic},
	    {"pawn missed by world static objects", FVector(6500, 0, 92), FVector(7500, 0, 92), EQuery::ByObjectType,
	     ECC_WorldStatic},
	    {"pawn found by pawn objects", FVector(6500, 0, 92), FVector(7500, 0, 92), EQuery::ByObjectType, ECC_Pawn, 0, 0,
	     NpcOwner, FVector(6960, 0, 92), FVector(-1, 0, 0)},
	};
	for (const FTraceCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FCollisionQueryOptions Options(FName("YorlInfill"));
		if (Case.IgnoredOwner)
		{
			Options.AddIgnoredOwner(Case.IgnoredOwner);
		}
		if (Case.IgnoredComponent)
		{
			Options.AddIgnoredComponent(Case.IgnoredComponent);
		}
		FCollisionHit Hit;
		const bool bHit = Case.Query == EQuery::ByChannel
		                      ? Scene.LineTraceSingleByChannel(Hit, Case.Start, Case.End, Case.Channel, Options)
		                      : Scene.LineTraceSingleByObjectType(Hit, Case.Start, Case.End,
		                                                          FCollisionObjectQueryParams(Case.Channel), Options);
		// Ends the test on a mismatch, so *Case.Owner below is read only when it holds a value.
		ASSERT_EQ(bHit, Case.Owner.has_value());
		EXPECT_EQ(Hit.bBlockingHit, bHit);
		if (!bHit)
		{
			continue;
		}
		EXPECT_EQ(Hit.OwnerKey, *Case.Owner);
		EXPECT_EQ(Hit.ComponentKey, *Case.Owner * 10);
		EXPECT_FALSE(Hit.bStartPenetrating);
		EXPECT_TRUE(Hit.ImpactPoint.Equals(Case.ImpactPoint, Tolerance))
		    << Hit.ImpactPoint.X << " " << Hit.ImpactPoint.Y << " " << Hit.ImpactPoint.Z;
		// A line has no thickness, so the place where the trace stops is also the contact point.
		EXPECT_TRUE(Hit.Location.Equals(Case.ImpactPoint, Tolerance));
		EXPECT_TRUE(Hit.ImpactNormal.Equals(Case.ImpactNormal, 1e-3));
		EXPECT_TRUE(Hit.Normal.Equals(Case.ImpactNormal, 1e-3));
		// Time is the fraction of the whole trace: from Z = 1000 to the box top at 200 is 800 of
		// 3000 cm, about 0.267.
		const double Length = FVector::Dist(Case.Start, Case.End);
		EXPECT_NEAR(Hit.Distance, FVector::Dist(Case.Start, Case.ImpactPoint), Tolerance);
		EXPECT_NEAR(Hit.Time, Hit.Distance / Length, 1e-9);
	}
}

// Such a trace is reported at its own start with zero time, plus a depth and a normal that
// together give the shortest way out.
TEST_F(CollisionSceneTraceTest, ReportsAStartInsideASolidShape)
{
	struct FCase
	{
		const char* Name;
		FVector Start;
		ECollisionChannel ObjectType;
		uint64 Owner;
		// Points out through the nearest surface, not back along the trace: all traces here run
		// straight down, yet the instance expects -X and the capsule +X.
		FVector Normal;
	};
	// Each start lies 5 cm inside its nearest surface: 200 - 195 for the box, 2955 - 2950 for the
	// instance and 7040 - 7035 for the capsule.
	const FCase Cases[] = {
	    {"box, near its top", FVector(0, 0, 195), ECC_WorldStatic, BoxOwner, FVector::UpVector},
	    {"instance, near its side", FVector(2955, 0, 100), ECC_WorldStatic, SetOwner, FVector(-1, 0, 0)},
	    {"capsule, near its side", FVector(7035, 0, 92), ECC_Pawn, NpcOwner, FVector(1, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FCollisionHit Hit;
		ASSERT_TRUE(Scene.LineTraceSingleByObjectType(Hit, Case.Start, Case.Start + FVector(0, 0, -3000),
		                                              FCollisionObjectQueryParams(Case.ObjectType)));
		EXPECT_TRUE(Hit.bStartPenetrating);
		EXPECT_EQ(Hit.OwnerKey, Case.Owner);
		EXPECT_EQ(Hit.Time, 0.0);
		EXPECT_EQ(Hit.Distance, 0.0);
		EXPECT_EQ(Hit.Location, Case.Start);
		EXPECT_EQ(Hit.ImpactPoint, Case.Start);
		EXPECT_TRUE(Hit.Normal.Equals(Case.Normal, 1e-3));
		EXPECT_NEAR(Hit.PenetrationDepth, 5.0, Tolerance);
	}

	// Only 0.01 cm under the box top at 200, too shallow to count as a start inside.
	FCollisionHit Hit;
	EXPECT_FALSE(Scene.LineTraceSingleByChannel(Hit, FVector(0, 0, 199.99), FVector(0, 0, 1000), ECC_WorldStatic))
	    << "a trace from the surface where an earlier one stopped, leaving it, meets nothing";
}

// The ramp's wedge, scaled from the unit wedge to 600 x 375 x 162.5 cm and turned to rise along +Y from its low
// end at (20000, 0, 0): the car drives onto it from the low end and its corner traces follow the slope.
TEST_F(CollisionSceneTraceTest, TheRampCollidesAsItsSlopedWedge)
{
	const FVector LowEnd(20000, 0, 0);
	// Yaw 90 turns local X to world +Y and local Y to world -X, so the 600 cm run lies along Y and
	// the width reaches 187.5 cm to either side of X = 20000.
	Add(UnitWedge(), FTransform(FRotator(0, 90, 0), LowEnd, FVector(600, 375, 162.5)), BodyOf("BlockAll", 9));

	FCollisionHit Hit;
	// A bounding box around the wedge would block this trace, since it would stand 162.5 cm high
	// along the whole run.
	EXPECT_FALSE(Scene.LineTraceSingleByChannel(Hit, LowEnd + FVector(-300, 50, 20), LowEnd + FVector(300, 50, 20),
	                                            ECC_WorldStatic))
	    << "a trace 20 cm up, 50 cm in from the low end, passes over the slope (13.5 cm high there)";

	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, LowEnd + FVector(0, 300, 500), LowEnd + FVector(0, 300, -500),
	                                           ECC_WorldStatic));
	EXPECT_NEAR(Hit.ImpactPoint.Z, 81.25, Tolerance);
	// Perpendicular to a rise of 162.5 over a run of 600. Scaling the unit wedge's normal like a
	// point would tilt it wrongly, towards (0, -600, 162.5).
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(0, -162.5, 600).GetSafeNormal(), 1e-3));

	// At 500 cm in, the slope is about 135 cm high, so a trace at 20 cm meets the side of the
	// wedge.
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, LowEnd + FVector(-300, 500, 20), LowEnd + FVector(300, 500, 20),
	                                           ECC_WorldStatic));
	EXPECT_NEAR(Hit.ImpactPoint.X, LowEnd.X - 187.5, Tolerance) << "near the high end the side blocks";
}

class CollisionSceneTest : public FCollisionSceneFixture
{
};

// Two equal shapes at the same place, added in either order: the lower registration order is hit, and so is the
// lower instance of a set.
TEST_F(CollisionSceneTest, EqualDistancesGoToTheFirstRegistered)
{
	// Trying both orders of adding shows that the registration order decides, not which shape was
	// added first or last.
	for (const bool bFirstRegisteredAddedLast : {false, true})
	{
		SCOPED_TRACE(bFirstRegisteredAddedLast ? "added last" : "added first");
		FCollisionScene Local;
		const FCollisionGeometry Box = FCollisionGeometry::MakeBox(FVector(50));
		// The first in order has the larger owner and component keys, so a tie settled by the
		// lower key would fail.
		const FCollisionBody First = BodyOf("BlockAll", /*Owner*/ 7, 70, /*Order*/ 1);
		const FCollisionBody Second = BodyOf("BlockAll", /*Owner*/ 3, 30, /*Order*/ 2);
		Local.AddShape(Box, FTransform(FVector(0, 0, 0)), bFirstRegisteredAddedLast ? Second : First);
		Local.AddShape(Box, FTransform(FVector(0, 0, 0)), bFirstRegisteredAddedLast ? First : Second);
		FCollisionHit Hit;
		ASSERT_TRUE(Local.LineTraceSingleByChannel(Hit, FVector(0, 0, 500), FVector(0, 0, -500), ECC_Visibility));
		EXPECT_EQ(Hit.OwnerKey, 7u);
	}
}

// The records the world gives decide what queries see: moved, changed, cleared and removed shapes.
TEST_F(CollisionSceneTest, ShapesFollowTheirRecords)
{
	const FCollisionHandle Box =
	    Add(FCollisionGeometry::MakeBox(FVector(50)), FTransform(FVector(0, 0, 50)), BodyOf("BlockAll", 1));
	const FCollisionHandle Set = Add(FCollisionGeometry::MakeInstancedBoxes(FBox(FVector(-50), FVector(50))),
	                                 FTransform(FVector(1000, 0, 50)), BodyOf("BlockAll", 2));
	const FCollisionHandle Terrain =
	    Add(SlopedPatch(1, 100, 0.0), FTransform(FVector(2000, 0, 0)), BodyOf("BlockAll", 3));
	// Traces straight down and returns 0 for a miss, a key that no shape in this test uses.
	const auto OwnerBelow = [this](double X, double Y) -> uint64
	{
		FCollisionHit Hit;
		return Scene.LineTraceSingleByChannel(Hit, FVector(X, Y, 500), FVector(X, Y, -500), ECC_WorldStatic)
		           ? Hit.OwnerKey
		           : 0;
	};
	EXPECT_EQ(OwnerBelow(1000, 0), 0u) << "a set without instances";
	// The returned index counts up from 0 within the set.
	EXPECT_EQ(Scene.AddInstance(Set, FTransform::Identity), 0);
	EXPECT_EQ(Scene.AddInstance(Set, FTransform(FVector(0, 300, 0))), 1);
	EXPECT_EQ(Scene.GetInstanceCount(Set), 2);
	EXPECT_EQ(OwnerBelow(1000, 300), 2u);

	Scene.MoveShape(Box, FTransform(FVector(0, 500, 50)));
	// The instances move along with their set: the second stays 300 cm from the set's origin and
	// is now found at Y = 1300.
	Scene.MoveShape(Set, FTransform(FVector(1000, 1000, 50)));
	// The flat patch grows from 100 to 300 cm, so (2250, 250) is covered only if queries use the
	// new scale.
	Scene.MoveShape(Terrain, FTransform(FQuat::Identity, FVector(2000, 0, 0), FVector(3, 3, 1)));
	EXPECT_EQ(OwnerBelow(0, 0), 0u);
	EXPECT_EQ(OwnerBelow(0, 500), 1u);
	EXPECT_EQ(OwnerBelow(1000, 1300), 2u);
	EXPECT_EQ(OwnerBelow(2250, 250), 3u) << "the terrain, scaled three times";

	// Turns the box off for queries but leaves it registered, so it still counts in the shape
	// total at the end, as does the emptied set.
	FCollisionBody Off = BodyOf("NoCollision", 1);
	Scene.SetBody(Box, Off);
	EXPECT_EQ(OwnerBelow(0, 500), 0u);

	Scene.ClearInstances(Set);
	EXPECT_EQ(Scene.GetInstanceCount(Set), 0);
	EXPECT_EQ(OwnerBelow(1000, 1300), 0u);

	Scene.RemoveShape(Terrain);
	EXPECT_FALSE(Scene.IsValid(Terrain));
	EXPECT_EQ(OwnerBelow(2250, 250), 0u);
	EXPECT_EQ(Scene.GetShapeCount(), 2);
}

// Bad data gets a warning and a neutral answer, never a crash.
TEST_F(CollisionSceneTest, BadInputWarnsAndFindsNothing)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	// The six faulty calls that follow are the NaN position, the box of size zero, the mesh whose
	// index 2 has no vertex, the hull of two points, the move to NaN and the move of a removed
	// shape.
	FLogCapture Log;
	const FCollisionHandle Good =
	    Add(FCollisionGeometry::MakeBox(FVector(50)), FTransform(FVector(0, 0, 50)), BodyOf("BlockAll", 1));
	Add(FCollisionGeometry::MakeBox(FVector(50)), FTransform(FVector(NaN, 0, 0)), BodyOf("BlockAll", 2));
	Add(FCollisionGeometry::MakeBox(FVector(0)), FTransform(FVector(0, 0, 300)), BodyOf("BlockAll", 3));
	Add(FCollisionGeometry::MakeTriangleMesh({FVector(0), FVector(1, 0, 0)}, {0, 1, 2}), FTransform::Identity,
	    BodyOf("BlockAll", 4));
	Add(FCollisionGeometry::MakeConvexHull({FVector(0), FVector(1, 0, 0)}), FTransform::Identity,
	    BodyOf("BlockAll", 5));
	Scene.MoveShape(Good, FTransform(FVector(0, 0, NaN)));
	// Removing a valid shape gives no warning; it makes the handle stale for the next call.
	Scene.RemoveShape(Good);
	Scene.MoveShape(Good, FTransform::Identity);
	EXPECT_EQ(Log.Lines.Num(), 6) << "one warning for each bad shape, move and stale handle";

	FCollisionHit Hit;
	// Cleared so that the last count covers the queries alone: a trace of zero length, a NaN start
	// and a sphere of radius 0.
	Log.Lines.Reset();
	EXPECT_FALSE(Scene.LineTraceSingleByChannel(Hit, FVector(0, 0, 100), FVector(0, 0, 100), ECC_Visibility,
	                                            FCollisionQueryOptions(FName("YorlCarProp"))));
	EXPECT_TRUE(Log.AnyLineContains("YorlCarProp")) << "the warning names the query";
	EXPECT_FALSE(Scene.LineTraceSingleByChannel(Hit, FVector(0, 0, NaN), FVector(0, 0, -500), ECC_Visibility));
	EXPECT_FALSE(Scene.SweepSingleByChannel(Hit, FVector(0, 0, 500), FVector(0, 0, -500), FQuat::Identity, ECC_Pawn,
	                                        FCollisionShape::MakeSphere(0)));
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_EQ(Log.Lines.Num(), 3);
}
