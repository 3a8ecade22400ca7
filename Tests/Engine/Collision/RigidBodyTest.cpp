/*
 * Drops simulated boxes onto slabs and tells from their height after 1.5 seconds which pairs of
 * bodies collide. Each case adds a slab and a body, steps the scene, reads the body's transform
 * back and traces through that spot. One scene serves all cases, and the slabs stay in it.
 */
#include "CollisionSceneFixture.h"

namespace
{
using RigidBodyTest = FCollisionSceneFixture;

// A box body dropped 1 m onto a slab (top at Z = 0) lands only where both bodies take part in physics, have other
// owners and block each other; the traces of the world never meet the body.
TEST_F(RigidBodyTest, ABodyLandsOnlyOnShapesItCollidesWithAndQueriesNeverSeeIt)
{
	constexpr uint64 BodyOwner = 1;
	struct FCase
	{
		const char* Name;
		const char* SlabProfile;
		uint64 SlabOwner;
		ECollisionEnabled::Type SlabEnabled;
		bool bLands;
	};
	const FCase Cases[] = {
	    {"a blocking slab", "BlockAll", 2, ECollisionEnabled::QueryAndPhysics, true},
	    {"physics only", "BlockAll", 3, ECollisionEnabled::PhysicsOnly, true},
	    {"queries only", "BlockAll", 4, ECollisionEnabled::QueryOnly, false},
	    {"a pawn, which ignores ragdolls", "Pawn", 5, ECollisionEnabled::QueryAndPhysics, false},
	    {"the body's own owner", "BlockAll", BodyOwner, ECollisionEnabled::QueryAndPhysics, false},
	};
	// Slabs reach 200 cm from their centre, so steps of 1000 cm keep a body clear of those left by
	// earlier cases.
	double Y = 0.0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Y += 1000.0;
		FCollisionBody Slab = BodyOf(Case.SlabProfile, Case.SlabOwner);
		// Only the participation changes; object type and responses stay those of the profile.
		Slab.Enabled = Case.SlabEnabled;
		Add(FCollisionGeometry::MakeShape(FCollisionShape::MakeBox(FVector(200, 200, 50))),
		    FTransform(FVector(0, Y, -50)), Slab);
		const FCollisionHandle Body = Scene.AddRigidBody(FCollisionShape::MakeBox(FVector(20, 20, 20)),
		                                                 FTransform(FVector(0, Y, 120)), FRigidBodyMotion(),
		                                                 BodyOf("Ragdoll", BodyOwner));

		for (int32 Frame = 0; Frame < 90; ++Frame)
		{
			Scene.StepRigidBodies(1.f / 60.f);
		}

		const double Height = Scene.GetRigidBodyTransform(Body).Translation.Z;
		if (Case.bLands)
		{
			// Resting on Z = 0, a box with a half size of 20 has its centre at 20.
			EXPECT_NEAR(Height, 20.0, 1.0);
		}
		else
		{
			// The slab spans Z = -100 to 0, so the centre has passed right through it.
			EXPECT_LT(Height, -100.0);
		}
		FCollisionHit Hit;
		const FVector Through = Scene.GetRigidBodyTransform(Body).Translation;
		EXPECT_FALSE(Scene.LineTraceSingleByObjectType(Hit, Through + FVector(-100, 0, 0), Through + FVector(100, 0, 0),
		                                               FCollisionObjectQueryParams(ECC_PhysicsBody)))
		    << "a trace through the body";
		Scene.RemoveShape(Body);
	}
}
} // namespace
