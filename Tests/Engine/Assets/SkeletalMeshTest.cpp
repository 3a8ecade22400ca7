/*
 * Writes a small skinned person and a walk clip as .glb files into a temporary content folder,
 * loads them through LoadObject and checks bones, bind pose, skin weights and sampled animation.
 * The loader may order bones differently from the file, so the tests look bones up by name before
 * indexing a pose, and compare weights by bone name. One test builds its clip and skeletons in
 * memory to check how tracks are matched to bones.
 */
#include "SkeletalMesh.h"
#include "AnimSequence.h"
#include "AssetLoader.h"
#include "MeshFixtures.h"
#include "StaticMesh.h"
#include "TestContent.h"
#include "UObjectGlobals.h"

namespace
{
class SkeletalMeshTest : public ContentTest
{
protected:
	USkeletalMesh* LoadPerson()
	{
		Write("person.glb", MeshFixtures::Person().Bytes());
		return LoadObject<USkeletalMesh>(nullptr, PathOf("person"));
	}
	UAnimSequence* LoadWalk()
	{
		Write("personwalk.glb", MeshFixtures::PersonWalk().Bytes());
		return LoadObject<UAnimSequence>(nullptr, PathOf("personwalk"));
	}
};

TEST_F(SkeletalMeshTest, SkeletonOrdersParentsFirstAndFindsTheChest)
{
	USkeletalMesh* Mesh = LoadPerson();
	ASSERT_NE(Mesh, nullptr);
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	ASSERT_EQ(Skeleton.GetNum(), 3);

	// The upper-case name must find the bone stored as "chest", so the lookup ignores case.
	const int32 Chest = Skeleton.FindBoneIndex("CHEST");
	ASSERT_NE(Chest, INDEX_NONE);
	TArray<FString> Chain;
	for (int32 Bone = Chest; Bone != INDEX_NONE; Bone = Skeleton.GetParentIndex(Bone))
	{
		Chain.Add(Skeleton.GetBoneName(Bone).ToString());
		// A parent before its child lets one forward pass build whole-skeleton poses; the root
		// passes too, as INDEX_NONE is negative.
		ASSERT_LT(Skeleton.GetParentIndex(Bone), Bone);
	}
	EXPECT_EQ(Chain, TArray<FString>({"chest", "spine", "root"}));
	EXPECT_EQ(Skeleton.GetRefBonePose()[Chest].Translation, FVector(0, 0, 30));
	EXPECT_EQ(Skeleton.FindBoneIndex("tail"), INDEX_NONE);
}

TEST_F(SkeletalMeshTest, SkinnedVerticesKeepBindPoseAndNormalisedWeights)
{
	USkeletalMesh* Mesh = LoadPerson();
	ASSERT_NE(Mesh, nullptr);
	// The mesh node's own 999 cm lift does not apply to skinned vertices.
	const FBoxSphereBounds Bounds = Mesh->GetImportedBounds();
	// The vertices span X -20 to 20, Y 0 to 10 and Z 0 to 180, giving centre (0, 5, 90) and half
	// sizes (20, 5, 90).
	EXPECT_TRUE(Bounds.Origin.Equals(FVector(0, 5, 90), 1e-4));
	EXPECT_TRUE(Bounds.BoxExtent.Equals(FVector(20, 5, 90), 1e-4));

	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	const TArray<FSkinWeight>& Weights = Mesh->GetSkinWeights();
	ASSERT_EQ(Weights.Num(), 3);
	EXPECT_EQ(Skeleton.GetBoneName(Weights[0].BoneIndices[0]), FName("root"));
	EXPECT_FLOAT_EQ(Weights[0].BoneWeights[0], 1.0f);
	// The file gives this vertex joints 2 and 1 with weights 3 and 1. They must be turned into
	// skeleton indices and divided by their sum 4, giving 0.75 for spine and 0.25 for root.
	EXPECT_EQ(Skeleton.GetBoneName(Weights[1].BoneIndices[0]), FName("spine"));
	EXPECT_FLOAT_EQ(Weights[1].BoneWeights[0], 0.75f);
	EXPECT_EQ(Skeleton.GetBoneName(Weights[1].BoneIndices[1]), FName("root"));
	EXPECT_FLOAT_EQ(Weights[1].BoneWeights[1], 0.25f);
	EXPECT_EQ(Skeleton.GetBoneName(Weights[2].BoneIndices[0]), FName("chest"));
	EXPECT_FLOAT_EQ(Weights[2].BoneWeights[0], 0.5f);
}

TEST_F(SkeletalMeshTest, AnimationSampledBetweenKeys)
{
	USkeletalMesh* Mesh = LoadPerson();
	UAnimSequence* Walk = LoadWalk();
	ASSERT_NE(Mesh, nullptr);
	ASSERT_NE(Walk, nullptr);
	EXPECT_FLOAT_EQ(Walk->GetPlayLength(), 2.0f);
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	const int32 Root = Skeleton.FindBoneIndex("root");
	const int32 Spine = Skeleton.FindBoneIndex("spine");
	const int32 Chest = Skeleton.FindBoneIndex("chest");

	struct FCase
	{
		float Time;
		bool bLoop;
		double ChestDegrees;
		double SpineZ;
	};
	// At 0.5 s the chest is halfway to 90 degrees and the spine a quarter of the way from 50 to
	// 70, so 45 and 55. Times outside the clip hold the end keys without looping; with it, 2.5 s
	// wraps to 0.5 s.
	for (const FCase& Case :
	     {FCase{0.0f, false, 0, 50}, FCase{0.5f, false, 45, 55}, FCase{1.0f, false, 90, 60}, FCase{1.5f, false, 90, 65},
	      FCase{9.0f, false, 90, 70}, FCase{-1.0f, false, 0, 50}, FCase{2.5f, true, 45, 55}})
	{
		TArray<FTransform> Pose;
		Walk->SamplePose(Case.Time, Case.bLoop, Skeleton, Pose);
		ASSERT_EQ(Pose.Num(), 3);
		const FQuat Expected(FVector::UpVector, FMath::DegreesToRadians(Case.ChestDegrees));
		EXPECT_TRUE(Pose[Chest].Rotation.Equals(Expected, 1e-5)) << "at " << Case.Time;
		// Channels the clip does not key keep the reference pose.
		EXPECT_TRUE(Pose[Chest].Translation.Equals(FVector(0, 0, 30), 1e-5)) << "at " << Case.Time;
		EXPECT_NEAR(Pose[Spine].Translation.Z, Case.SpineZ, 1e-4) << "at " << Case.Time;
		EXPECT_TRUE(Pose[Root].Equals(Skeleton.GetRefBonePose()[Root]));
	}
	FTransform Unused;
	EXPECT_FALSE(Walk->SampleBone("root", 0.5f, FTransform::Identity, Unused));
}

// The clip matches its tracks to each skeleton it is sampled on; a skeleton rebuilt in the same place with other
// bone names is matched afresh rather than given the old match.
TEST(AnimSequenceTest, TracksFollowTheBoneNamesOfEachSkeletonSampled)
{
	FBoneTrack Lift;
	Lift.BoneName = "spine";
	Lift.Translation.Times = {0.f, 1.f};
	Lift.Translation.Values = {FVector(0, 0, 10), FVector(0, 0, 30)};
	UAnimSequence* Clip = NewObject<UAnimSequence>();
	Clip->Build({Lift});
	const FTransform Rest(FVector(1, 2, 3));
	const auto MakeSkeleton = [&Rest](FName First, FName Second)
	{
		FReferenceSkeleton Bones;
		Bones.AddBone(First, INDEX_NONE, Rest);
		Bones.AddBone(Second, 0, Rest);
		return Bones;
	};
	FReferenceSkeleton Skeleton = MakeSkeleton("root", "spine");
	// Here "spine" is bone 0 rather than 1, so a bone index kept from the first skeleton would
	// move the wrong bone.
	const FReferenceSkeleton Other = MakeSkeleton("spine", "tail");
	TArray<FTransform> Pose;

	Clip->SamplePose(0.5f, false, Skeleton, Pose);
	EXPECT_TRUE(Pose[0].Equals(Rest, 0.0));
	EXPECT_EQ(Pose[1].Translation, FVector(0, 0, 20));
	Clip->SamplePose(0.5f, false, Other, Pose);
	EXPECT_EQ(Pose[0].Translation, FVector(0, 0, 20)) << "another skeleton";
	EXPECT_TRUE(Pose[1].Equals(Rest, 0.0));
	// Assignment keeps the object's address and bone count but changes the names. A match
	// remembered by address alone would still lift bone 1 to Z 20.
	Skeleton = MakeSkeleton("pelvis", "tail");
	Clip->SamplePose(0.5f, false, Skeleton, Pose);
	EXPECT_TRUE(Pose[0].Equals(Rest, 0.0)) << "the same place, other bones";
	EXPECT_TRUE(Pose[1].Equals(Rest, 0.0));
}

TEST_F(SkeletalMeshTest, MeshAndClipAreDifferentTypes)
{
	LoadPerson();
	LoadWalk();
	FLogCapture Log;
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, PathOf("person")), nullptr);
	EXPECT_EQ(LoadObject<USkeletalMesh>(nullptr, PathOf("personwalk")), nullptr);
	EXPECT_TRUE(Log.AnyLineContains("person"));
	// A request for the wrong type must not spoil the loaded object, which is still found through
	// its base class.
	EXPECT_NE(LoadObject<UObject>(nullptr, PathOf("person")), nullptr);
}
} // namespace
