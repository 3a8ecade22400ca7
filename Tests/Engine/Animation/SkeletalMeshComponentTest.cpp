/*
 * Drives a skeletal mesh component through world ticks and checks its playback position, bone
 * transforms and skinning transforms. An animation is started on the mesh, ticks advance its
 * position, and the position decides the pose, which the tests read in component or world space.
 * Expected places are worked out from the fixture's simple skeleton and its lift and turn
 * sequences. Most tests use the fixture's own actor, while those that need separate state or an
 * empty mesh spawn another.
 */
#include "AnimFixture.h"
#include "AnimSingleNodeInstance.h"
#include "SceneComponent.h"

using namespace AnimFixture;

namespace
{
// The expected position is rate times seconds, wrapped or clamped to the length. Double rate for
// 1.5 s gives 3, which wraps to 1; backwards for 0.5 s gives -0.5, which wraps to 1.5, or stops at
// 0 when played once.
TEST_F(SkinnedActorTest, PlayAnimationAdvancesByRateAndLoopsOrStops)
{
	struct FCase
	{
		const char* Name;
		bool bLooping;
		float Rate;
		float Seconds;
		float Position;
		bool bPlaying;
	};
	// The lift is 2 s long.
	const FCase Cases[] = {
	    {"looping, midway", true, 1.f, 0.5f, 0.5f, true},
	    {"looping wraps around", true, 1.f, 2.5f, 0.5f, true},
	    {"once stops at the end", false, 1.f, 2.5f, 2.f, false},
	    {"double rate wraps", true, 2.f, 1.5f, 1.f, true},
	    {"backwards wraps to the end", true, -1.f, 0.5f, 1.5f, true},
	    {"backwards once stops at the start", false, -1.f, 0.5f, 0.f, false},
	    {"half rate", false, 0.5f, 1.f, 0.5f, true},
	};
	UAnimSequence* Lift = AnimFixture::Lift();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// All cases share one component, so each must start again from position 0, even after a
		// case that stopped, and must replace the rate the last one left.
		Mesh->PlayAnimation(Lift, Case.bLooping);
		Mesh->SetPlayRate(Case.Rate);

		Advance(Case.Seconds);

		EXPECT_FLOAT_EQ(Mesh->GetPosition(), Case.Position);
		EXPECT_EQ(Mesh->IsPlaying(), Case.bPlaying);
		EXPECT_NEAR(BoneLocation(Pelvis).Z, 100.0 + 10.0 * Case.Position, 1e-4);
		// The head has to rise with the pelvis, which shows that the movement is passed down the
		// bone chain.
		ExpectNear(BoneLocation(Head), FVector(0, 0, 150.0 + 10.0 * Case.Position));
	}
}

TEST_F(SkinnedActorTest, ThePoseHoldsWhileStoppedPausedUnseenOrRagdolled)
{
	struct FCase
	{
		const char* Name;
		TFunction<void(USkeletalMeshComponent&)> Hold;
		bool bHolds;
	};
	const FCase Cases[] = {
	    {"stopped", [](USkeletalMeshComponent& Mesh) { Mesh.Stop(); }, true},
	    {"paused", [](USkeletalMeshComponent& Mesh) { Mesh.bPauseAnims = true; }, true},
	    {"hidden, ticking only when drawn",
	     [](USkeletalMeshComponent& Mesh)
	     {
		     Mesh.VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::OnlyTickPoseWhenRendered;
		     Mesh.SetHiddenInGame(true);
	     },
	     true},
	    {"hidden, always ticking", [](USkeletalMeshComponent& Mesh) { Mesh.SetHiddenInGame(true); }, false},
	    {"fully physical",
	     [](USkeletalMeshComponent& Mesh)
	     {
		     Mesh.SetSimulatePhysics(true);
		     Mesh.SetAllBodiesPhysicsBlendWeight(1.f);
	     },
	     true},
	    {"partly physical",
	     [](USkeletalMeshComponent& Mesh)
	     {
		     Mesh.SetSimulatePhysics(true);
		     Mesh.SetAllBodiesPhysicsBlendWeight(0.5f);
	     },
	     false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A fresh actor for each case, because Hold leaves flags and physics settings behind.
		ASkinnedActor* Held = World->SpawnActor<ASkinnedActor>();
		Held->Mesh->SetSkeletalMesh(AnimFixture::Mesh());
		Held->Mesh->PlayAnimation(AnimFixture::Lift(), true);
		// Plays one step first, so that the held pose is a lifted one and cannot be mistaken for
		// the reference pose.
		World->Tick(Step);
		Case.Hold(*Held->Mesh);
		// Read after Hold, so that only the coming tick can account for a new revision.
		const uint32 Revision = Held->Mesh->GetPoseRevision();

		World->Tick(Step);

		// With a step of 0.25 a held pose stays at 0.25 and pelvis height 102.5, while a running
		// one reaches 0.5 and 105. Holding stops the playback time as well as the bones.
		const float Expected = Case.bHolds ? Step : 2 * Step;
		EXPECT_FLOAT_EQ(Held->Mesh->GetPosition(), Expected);
		EXPECT_EQ(Held->Mesh->GetPoseRevision() != Revision, !Case.bHolds) << "a new revision only for a new pose";
		EXPECT_NEAR(Held->Mesh->GetComponentSpaceTransforms()[Pelvis].GetLocation().Z, 100.0 + 10.0 * Expected, 1e-4);
	}
}

TEST_F(SkinnedActorTest, BonesFollowTheActorInTheWorld)
{
	USceneComponent* Root = NewObject<USceneComponent>(Actor, nullptr, "Root");
	Actor->SetRootComponent(Root);
	Mesh->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
	Mesh->SetRelativeLocation(FVector(0, 0, -90));
	Mesh->PlayAnimation(AnimFixture::Turn(), false);
	Advance(1.f);
	// The chest has turned 90 degrees, swinging the arm from +Y to -X.
	ExpectNear(BoneLocation(Arm), FVector(-20, 0, 130));

	// No tick follows the move, so the queries below must combine the existing pose with the
	// component's current transform.
	Actor->SetActorLocationAndRotation(FVector(1000, 0, 0), FRotator(0, 90, 0));

	// The arm at (-20, 0, 130) drops by 90 to height 40. The actor's yaw of 90 then turns (-20, 0)
	// into (0, -20), and its location adds 1000 to X. The spelling of the bone name must not
	// matter.
	ExpectNear(Mesh->GetBoneTransform("ARM").GetLocation(), FVector(1000, -20, 40));
	ExpectNear(Mesh->GetSocketLocation("arm"), FVector(1000, -20, 40));
	// The actor's 90 degrees and the chest's own 90 add up to 180.
	EXPECT_TRUE(Mesh->GetBoneTransform("chest").Rotation.Equals(Yaw(180), 1e-6));
}

TEST_F(SkinnedActorTest, SkinningTransformsCarryBindPoseVerticesWithTheirBone)
{
	for (const FTransform& Skin : Mesh->GetSkinningTransforms())
	{
		EXPECT_TRUE(Skin.Equals(FTransform::Identity, 1e-9)) << "the reference pose is the bind pose";
	}
	Mesh->PlayAnimation(AnimFixture::Turn(), false);
	Advance(1.f);

	// Each transform undoes the bone's bind pose and then applies its current pose, so it takes
	// component-space bind positions to component-space posed ones.
	const TArray<FTransform>& Skin = Mesh->GetSkinningTransforms();
	ASSERT_EQ(Skin.Num(), 6);
	// A vertex at the arm's bind-pose place moves with the arm; one on the leg stays.
	ExpectNear(Skin[Arm].TransformPosition(FVector(0, 20, 130)), FVector(-20, 0, 130));
	ExpectNear(Skin[Leg].TransformPosition(FVector(0, 10, 50)), FVector(0, 10, 50));
}

TEST_F(SkinnedActorTest, AnUnknownBoneGivesTheComponentItself)
{
	// Places away from the origin, so that falling back to the component can be told from
	// returning an identity transform or a zero vector.
	Actor->SetActorLocation(FVector(5, 6, 7));
	ASkinnedActor* Bare = World->SpawnActor<ASkinnedActor>(FVector(1, 2, 3));
	struct FCase
	{
		const char* Name;
		USkeletalMeshComponent* Component;
		FName Bone;
	};
	const FCase Cases[] = {
	    {"no such bone", Mesh, "tail"},
	    {"no bone name", Mesh, NAME_None},
	    {"no mesh", Bare->Mesh, "chest"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Case.Component->GetBoneIndex(Case.Bone), INDEX_NONE);
		EXPECT_TRUE(Case.Component->GetBoneTransform(Case.Bone).Equals(Case.Component->GetComponentTransform()));
		EXPECT_EQ(Case.Component->GetSocketLocation(Case.Bone), Case.Component->GetComponentLocation());
	}
	// A known bone on the same mesh still resolves, so the failures above come from the names and
	// the missing mesh.
	EXPECT_EQ(Mesh->GetBoneIndex("Chest"), Chest);
}
} // namespace
