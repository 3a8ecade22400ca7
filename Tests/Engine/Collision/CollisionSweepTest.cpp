#include "CollisionSceneFixture.h"

namespace
{
constexpr double Tolerance = 0.05;
constexpr uint64 WallOwner = 1;

struct FMover
{
	const char* Name;
	FCollisionShape Shape;
	FQuat Rotation;
	// How far the shape reaches ahead of its centre along +X.
	double Reach;
};

const FMover Movers[] = {
    {"car box", FCollisionShape::MakeBox(FVector(170, 80, 55)), FQuat::Identity, 170},
    {"car box turned across", FCollisionShape::MakeBox(FVector(170, 80, 55)), FQuat(FRotator(0, 90, 0)), 80},
    {"character capsule", FCollisionShape::MakeCapsule(38, 96), FQuat::Identity, 38},
    {"character capsule lying along X", FCollisionShape::MakeCapsule(38, 96), FQuat(FRotator(90, 0, 0)), 96},
};

// A sweep as a swept mover of the "Pawn" profile makes it: its object type as the channel, its responses.
bool SweepAsPawn(const FCollisionScene& Scene, FCollisionHit& Hit, const FVector& Start, const FVector& End,
                 const FCollisionShape& Shape, const FQuat& Rotation = FQuat::Identity,
                 const FCollisionQueryOptions& Options = {})
{
	const FCollisionProfileEntry& Pawn = *FCollisionProfile::Find("Pawn");
	return Scene.SweepSingleByChannel(Hit, Start, End, Rotation, Pawn.ObjectType, Shape, Options,
	                                  FCollisionResponseParams(Pawn.Responses));
}
} // namespace

// A wall 200 cm thick with its near face at X = -100.
class CollisionSweepTest : public FCollisionSceneFixture
{
protected:
	void SetUp() override
	{
		Add(FCollisionGeometry::MakeBox(FVector(100, 1000, 500)), FTransform(FVector(0, 0, 500)),
		    BodyOf("BlockAll", WallOwner));
	}
};

TEST_F(CollisionSweepTest, StopsAtTheFirstBlockingContact)
{
	for (const FMover& Mover : Movers)
	{
		SCOPED_TRACE(Mover.Name);
		const FVector Start(-1000, 0, 200);
		const FVector End(1000, 0, 200);
		FCollisionHit Hit;
		ASSERT_TRUE(SweepAsPawn(Scene, Hit, Start, End, Mover.Shape, Mover.Rotation));
		EXPECT_TRUE(Hit.bBlockingHit);
		EXPECT_FALSE(Hit.bStartPenetrating);
		EXPECT_EQ(Hit.OwnerKey, WallOwner);
		const double ContactX = -100 - Mover.Reach;
		EXPECT_NEAR(Hit.Location.X, ContactX, 0.2) << "stopped just short of the wall";
		EXPECT_LE(Hit.Location.X, ContactX);
		EXPECT_NEAR(Hit.Time, (Hit.Location.X - Start.X) / 2000, 1e-9);
		EXPECT_NEAR(Hit.Distance, Hit.Location.X - Start.X, 1e-9);
		EXPECT_NEAR(Hit.ImpactPoint.X, -100, Tolerance);
		EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1, 0, 0), 1e-3));

		FCollisionQueryOptions IgnoreWall;
		IgnoreWall.AddIgnoredOwner(WallOwner);
		EXPECT_FALSE(SweepAsPawn(Scene, Hit, Start, End, Mover.Shape, Mover.Rotation, IgnoreWall));
	}
}

// A mover that starts 20 cm inside the wall learns the depth and the way out; pushed out by the depth + 4 it is
// clear, and a sweep along the wall from there is not blocked.
TEST_F(CollisionSweepTest, ReportsAStartInPenetrationWithItsDepth)
{
	for (const FMover& Mover : Movers)
	{
		SCOPED_TRACE(Mover.Name);
		const FVector Start(-100 - Mover.Reach + 20, 0, 200);
		FCollisionHit Hit;
		ASSERT_TRUE(SweepAsPawn(Scene, Hit, Start, Start + FVector(0, 100, 0), Mover.Shape, Mover.Rotation));
		EXPECT_TRUE(Hit.bStartPenetrating);
		EXPECT_EQ(Hit.OwnerKey, WallOwner);
		EXPECT_EQ(Hit.Time, 0.0);
		EXPECT_EQ(Hit.Location, Start);
		EXPECT_NEAR(Hit.PenetrationDepth, 20, Tolerance);
		EXPECT_TRUE(Hit.Normal.Equals(FVector(-1, 0, 0), 1e-3));

		const FVector PushedOut = Start + Hit.Normal * (Hit.PenetrationDepth + 4);
		EXPECT_FALSE(SweepAsPawn(Scene, Hit, PushedOut, PushedOut + FVector(0, 100, 0), Mover.Shape, Mover.Rotation));
		EXPECT_FALSE(SweepAsPawn(Scene, Hit, PushedOut, PushedOut, Mover.Shape, Mover.Rotation))
		    << "a zero-length sweep";
	}
}

// Who blocks whom among the profiles: pawns block each other, ragdolls let them pass, and a world-static trace
// passes through pawns.
TEST_F(CollisionSweepTest, ProfilesDecideWhoBlocksWhom)
{
	struct FCase
	{
		const char* Name;
		FCollisionShape Mover;
		FCollisionShape Target;
		const char* TargetProfile;
		bool bBlocked;
	};
	const FCollisionShape Car = FCollisionShape::MakeBox(FVector(170, 80, 55));
	const FCollisionShape Character = FCollisionShape::MakeCapsule(38, 96);
	const FCollisionShape Npc = FCollisionShape::MakeCapsule(40, 90);
	const FCollisionShape Wall = FCollisionShape::MakeBox(FVector(50, 500, 300));
	const FCase Cases[] = {
	    {"car against a car", Car, Car, "Pawn", true},
	    {"car against an NPC", Car, Npc, "Pawn", true},
	    {"character against an NPC", Character, Npc, "Pawn", true},
	    {"car against a ragdoll", Car, Npc, "Ragdoll", false},
	    {"character against a wall", Character, Wall, "BlockAll", true},
	    {"character against a shape without collision", Character, Wall, "NoCollision", false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FCollisionScene Local;
		Local.AddShape(FCollisionGeometry::MakeShape(Case.Target), FTransform(FVector(0, 0, 100)),
		               BodyOf(Case.TargetProfile, 2));
		FCollisionHit Hit;
		EXPECT_EQ(SweepAsPawn(Local, Hit, FVector(-1000, 0, 100), FVector(1000, 0, 100), Case.Mover), Case.bBlocked);
		EXPECT_EQ(Local.LineTraceSingleByChannel(Hit, FVector(-1000, 0, 100), FVector(1000, 0, 100), ECC_WorldStatic),
		          FName(Case.TargetProfile) == FName("BlockAll"))
		    << "only world-static shapes stop a world-static trace";
	}
}
