/*
 * Drops box-shaped skeletal bodies over a floor and steps the world by a fixed 1/60 s to check
 * when a body falls as a ragdoll and how it comes to rest. SpawnBody places a body that does not
 * simulate yet, Ragdoll switches it over and throws it, and the tests then tick the world and read
 * the component's transform. WorldBox turns that transform into the space the body takes up.
 */
#include "RagdollPhysics.h"

#include "Actor.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "TestProject.h"
#include "World.h"

#include <gtest/gtest.h>

namespace
{
constexpr float Frame = 1.f / 60.f;

// A level of one floor, a box whose top is at Z = 0, wide enough for bodies 40 × 40 × 180 cm (each mesh standing
// on its origin) spawned 2 m above it.
class RagdollPhysicsTest : public TestProject
{
protected:
	void SetUp() override
	{
		TestProject::SetUp();
		// The cube is 100 units wide: at Z = -50 and scale 1 its top is at 0, and scale 40 makes
		// the floor 4000 by 4000.
		Write("Content/Maps/Floor.json", R"({"actors": [
			{"class": "StaticMeshActor", "name": "Floor", "location": [0, 0, -50], "scale": [40, 40, 1],
			 "properties": {"StaticMesh": "/Engine/BasicShapes/Cube.Cube"}}
		]})");
		World = Engine->LoadMap("Floor");
	}

	// Y sets bodies apart when a test spawns several. Place and mesh are set before registration,
	// so the component enters the world complete.
	USkeletalMeshComponent* SpawnBody(double Y = 0.0)
	{
		AActor* Holder = World->SpawnActor<AActor>(StaticClass<AActor>());
		USkeletalMeshComponent* Body = NewObject<USkeletalMeshComponent>(Holder);
		Holder->SetRootComponent(Body);
		Body->SetWorldLocation(FVector(0, Y, 200));
		Body->SetSkeletalMesh(StandingMesh());
		Body->RegisterComponent();
		return Body;
	}

	static USkeletalMesh* StandingMesh()
	{
		FMeshGeometry Geometry;
		// The bits of Corner choose the sides: bit 0 for X, bit 1 for Y, bit 2 for Z. Corner 5 is
		// binary 101 and gives (20, -20, 180).
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			FMeshVertex Vertex;
			Vertex.Position = FVector(Corner & 1 ? 20 : -20, Corner & 2 ? 20 : -20, Corner & 4 ? 180 : 0);
			Geometry.Vertices.Add(Vertex);
		}
		FReferenceSkeleton Skeleton;
		Skeleton.AddBone("root", INDEX_NONE, FTransform::Identity);
		USkeletalMesh* Mesh = NewObject<USkeletalMesh>();
		Mesh->Build(std::move(Geometry), {}, std::move(Skeleton));
		return Mesh;
	}

	// The impulse comes last, once the profile, the simulation and the blend weight are in place
	// for it to act on. The defaults give a body that falls; the cases below change one of them at
	// a time.
	static void Ragdoll(USkeletalMeshComponent* Body, FName Profile = "Ragdoll", float BlendWeight = 1.f)
	{
		Body->SetCollisionProfileName(Profile);
		Body->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
		Body->SetSimulatePhysics(true);
		Body->SetAllBodiesPhysicsBlendWeight(BlendWeight);
		Body->AddImpulseToAllBodiesBelow(FVector(300, 0, 0), NAME_None, true, true);
	}

	// The box of the body's mesh in the world.
	static FBox WorldBox(const USkeletalMeshComponent* Body)
	{
		const FBox Box = Body->GetSkeletalMeshAsset()->GetImportedBounds().GetBox();
		// The result is the upright box around the turned one, so its Min.Z is the lowest point
		// however the body lies.
		return Box.TransformBy(Body->GetComponentTransform());
	}

	void Advance(int32 Frames)
	{
		for (int32 Step = 0; Step < Frames; ++Step)
		{
			World->Tick(Frame);
		}
	}

	UWorld* World = nullptr;
};

TEST_F(RagdollPhysicsTest, AThrownRagdollFallsAlongItsImpulseAndComesToRestOnTheFloor)
{
	USkeletalMeshComponent* Body = SpawnBody();
	Ragdoll(Body);
	// Followed through every step and not just read at the end, so a deep dip into the floor
	// during the fall is noticed.
	double Lowest = WorldBox(Body).Min.Z;
	FVector Before;
	// 240 steps, or 4 s. Before is overwritten ahead of each tick and so ends up holding the
	// location one step before the last, which makes the distance below the movement of a single
	// step.
	for (int32 Step = 0; Step < 4 * 60; ++Step)
	{
		Before = Body->GetComponentLocation();
		World->Tick(Frame);
		Lowest = FMath::Min(Lowest, WorldBox(Body).Min.Z);
	}

	const FVector Centre = WorldBox(Body).GetCenter();
	EXPECT_GT(Centre.X, 100.0) << "thrown along +X";
	EXPECT_NEAR(Centre.Y, 0.0, 5.0);
	EXPECT_GT(Lowest, -5.0) << "into the floor only as far as one step's contact lets it";
	EXPECT_NEAR(WorldBox(Body).Min.Z, 0.0, 1.0) << "lying on the floor";
	EXPECT_LT(FVector::Dist(Body->GetComponentLocation(), Before), 0.05) << "at rest";
	EXPECT_FALSE(Body->GetComponentQuat().Equals(FQuat::Identity, 0.1)) << "it tumbled";
}

TEST_F(RagdollPhysicsTest, OnlyAFullyPhysicalRagdollFallsAndOneThatStopsHoldsStill)
{
	struct FCase
	{
		const char* Name;
		FName Profile;
		float BlendWeight;
		bool bFalls;
	};
	// The second and third cases each change one condition of the first, the blend weight or the
	// profile, and that alone keeps the body in the air.
	const FCase Cases[] = {
	    {"ragdoll", "Ragdoll", 1.f, true},
	    {"partly physical", "Ragdoll", 0.5f, false},
	    {"another profile", "Pawn", 1.f, false},
	};
	double Y = 0.0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Y is raised before the call, giving 300, 600 and 900. Earlier bodies stay in the world,
		// and at 40 wide they are too far apart to touch.
		USkeletalMeshComponent* Body = SpawnBody(Y += 300.0);
		Ragdoll(Body, Case.Profile, Case.BlendWeight);
		Advance(15);
		// Spawned at 200, so anything lower after a quarter of a second has fallen.
		EXPECT_EQ(Body->GetComponentLocation().Z < 200.0, Case.bFalls);

		Body->SetSimulatePhysics(false);
		const FVector Stopped = Body->GetComponentLocation();
		Advance(30);
		// Compared without tolerance: once simulation is off, not even a body stopped in mid-fall
		// may move.
		EXPECT_EQ(Body->GetComponentLocation(), Stopped) << "no longer simulating";
	}
}
} // namespace
