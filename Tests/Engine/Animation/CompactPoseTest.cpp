/*
 * Checks blending, masking and sequence sampling on poses held in memory, without a world or a
 * component. SetUp prepares Target at the reference pose and Source as a visibly different one;
 * the tests change Target in place and compare it bone by bone with Source, the reference skeleton
 * or worked values. Loops that reuse Target must therefore set it again before each case.
 */
#include "CompactPose.h"
#include "AnimFixture.h"
#include "BoneMask.h"

using namespace AnimFixture;

namespace
{
class CompactPoseTest : public testing::Test
{
protected:
	// The reference pose, and one with the chest turned 90 degrees and every bone 10 cm higher.
	void SetUp() override
	{
		Target = FCompactPose(Bones);
		Source = FCompactPose(Bones);
		for (int32 Bone = 0; Bone < Source.GetNumBones(); ++Bone)
		{
			Source[FCompactPoseBoneIndex(Bone)].Translation.Z += 10;
		}
		Source[FCompactPoseBoneIndex(Chest)].Rotation = Yaw(90);
	}
	const FTransform& TargetBone(int32 Bone) const { return Target[FCompactPoseBoneIndex(Bone)]; }
	const FTransform& RefBone(int32 Bone) const { return Skeleton.GetRefBonePose()[Bone]; }

	// Bones is built from this member's address, so Skeleton must stay declared before it.
	FReferenceSkeleton Skeleton = AnimFixture::Skeleton();
	FBoneContainer Bones{&Skeleton};
	FCompactPose Target;
	FCompactPose Source;
};

TEST_F(CompactPoseTest, BlendMovesTowardTheSourceByWeight)
{
	struct FCase
	{
		float Weight;
		double ChestYaw;
		double Lift;
	};
	// Weights outside 0 to 1 act as the nearest end: -1 changes nothing and 2 gives the full
	// source. A weight of 0.5 gives half of the 90 degrees and half of the 10 cm, so 45 and 5.
	for (const FCase& Case :
	     {FCase{-1.f, 0, 0}, FCase{0.f, 0, 0}, FCase{0.5f, 45, 5}, FCase{1.f, 90, 10}, FCase{2.f, 90, 10}})
	{
		SCOPED_TRACE(Case.Weight);
		Target.ResetToRefPose();

		Target.BlendWith(Source, Case.Weight);

		EXPECT_TRUE(TargetBone(Chest).Rotation.Equals(Yaw(Case.ChestYaw), 1e-9));
		ExpectNear(TargetBone(Chest).Translation, RefBone(Chest).Translation + FVector(0, 0, Case.Lift));
		ExpectNear(TargetBone(Leg).Translation, RefBone(Leg).Translation + FVector(0, 0, Case.Lift));
	}
}

TEST_F(CompactPoseTest, BlendTakesTheShorterArcForAFlippedRotation)
{
	// -q is the same rotation as q: blending the two must stay on it, not pass through a half turn.
	const FQuat Turned = Yaw(30);
	Target[FCompactPoseBoneIndex(Chest)].Rotation = Turned;
	Source[FCompactPoseBoneIndex(Chest)].Rotation = FQuat(-Turned.X, -Turned.Y, -Turned.Z, -Turned.W);

	// Mixing the raw components equally would give 0.5q - 0.5q = 0, which is no rotation at all,
	// so the blend has to flip one sign first.
	Target.BlendWith(Source, 0.5f);

	EXPECT_TRUE(TargetBone(Chest).Rotation.Equals(Turned, 1e-9));
}

TEST_F(CompactPoseTest, TheChestMaskBlendsOnlyTheUpperBody)
{
	struct FCase
	{
		const char* ChestName;
		TArray<int32> Masked;
	};
	// The mask is looked up as "chest", so "Chest" must match regardless of case. With "torso" no
	// bone matches, and the empty mask must leave every bone alone, unlike passing no mask.
	for (const FCase& Case : {FCase{"Chest", {Chest, Head, Arm}}, FCase{"torso", {}}})
	{
		SCOPED_TRACE(Case.ChestName);
		const FReferenceSkeleton Named = AnimFixture::Skeleton(Case.ChestName);
		const FBoneMask Mask = FBoneMask::BoneAndDescendants(Named, "chest");
		Target.ResetToRefPose();

		Target.BlendWith(Source, 1.f, &Mask);

		for (int32 Bone = 0; Bone < Target.GetNumBones(); ++Bone)
		{
			EXPECT_EQ(Mask.Contains(Bone), Case.Masked.Contains(Bone)) << "bone " << Bone;
			const FTransform& Expected =
			    Case.Masked.Contains(Bone) ? Source[FCompactPoseBoneIndex(Bone)] : RefBone(Bone);
			EXPECT_TRUE(TargetBone(Bone).Equals(Expected)) << "bone " << Bone;
		}
	}
}

TEST_F(CompactPoseTest, SamplingASequenceLoopsOrClampsAndNoneGivesTheReferencePose)
{
	UAnimSequence* Lift = AnimFixture::Lift();
	struct FCase
	{
		const UAnimSequence* Sequence;
		float Time;
		bool bLoop;
		double PelvisZ;
	};
	// The lift raises the pelvis from 100 by 10 cm a second for 2 s. Time 2.5 is clamped to 2 and
	// gives 120, or loops to 0.5 and gives 105.
	for (const FCase& Case : {FCase{Lift, 0.5f, false, 105}, FCase{Lift, 2.5f, false, 120},
	                          FCase{Lift, 2.5f, true, 105}, FCase{nullptr, 1.f, true, 100}})
	{
		SCOPED_TRACE(Case.Time);
		// Starts from a pose with the pelvis at 110 and the chest turned, so any value that
		// sampling fails to overwrite is noticed.
		Target = Source;

		Target.SampleSequence(Case.Sequence, Case.Time, Case.bLoop);

		EXPECT_NEAR(TargetBone(Pelvis).Translation.Z, Case.PelvisZ, 1e-4);
		EXPECT_TRUE(TargetBone(Chest).Equals(RefBone(Chest))) << "a bone without a track keeps its reference pose";
	}
}
} // namespace
