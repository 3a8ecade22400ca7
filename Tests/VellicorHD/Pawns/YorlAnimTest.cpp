/*
 * Steps an animation instance and its proxy over a small test skeleton and checks which clip shows
 * on which bone. Each tagged clip carries a number that is read back as a bone's translation X, so
 * a blend reads as a weighted mean: walk 2 and run 3 in equal parts give 2.5. A test sets fields
 * or calls Play on Anim, steps the proxy with Advance, then calls Tags to evaluate the pose. The
 * last test calls Mix directly on poses, with no instance.
 */
#include "Pawns/YorlAnim.h"
#include "Pawns/YorlAnimProxy.h"
#include "PoseContext.h"
#include "YorlPuppetFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using namespace PuppetFixture;

// The tags must differ from one another, or a bone showing the wrong clip would still read as
// expected.
constexpr double IdleTag = 1;
constexpr double WalkTag = 2;
constexpr double RunTag = 3;
constexpr double HoldTag = 4;
constexpr double ShotTag = 5;
constexpr float Frame = 1.f / 60.f;

// An instance and its proxy on the test skeleton, stepped and evaluated as the engine does each frame.
class YorlAnimTest : public testing::Test
{
protected:
	explicit YorlAnimTest(const char* ChestName = "chest") : Skeleton(PuppetFixture::Skeleton(ChestName))
	{
		Anim->Idle = Tagged(IdleTag);
		Anim->Walk = Tagged(WalkTag);
		Anim->Run = Tagged(RunTag);
	}

	// Rounds to a whole number of steps, so a quotient that falls just short of 7 still gives
	// seven. PreUpdate is handed the instance and Update only the time, so PreUpdate goes first to
	// let the step work from the current settings.
	void Advance(float Seconds, float Step = Frame)
	{
		for (int32 Ticks = static_cast<int32>(std::lround(Seconds / Step)); Ticks > 0; --Ticks)
		{
			Proxy.PreUpdate(Anim, Step);
			Proxy.Update(Step);
		}
	}
	// The translation X of each bone in the evaluated pose: the tags of the clips that show there.
	FVector Tags()
	{
		FPoseContext Output(Bones);
		Proxy.Evaluate(Output);
		// Kept for BoneX and for tests that read rotations; they see the pose of the last Tags()
		// call, not the proxy's present state.
		Pose = Output.Pose;
		return FVector(BoneX(Pelvis), BoneX(Chest), BoneX(Head));
	}
	double BoneX(int32 Bone) const { return Pose[FCompactPoseBoneIndex(Bone)].Translation.X; }

	// Members are built in the order they are declared: Bones takes the address of Skeleton and
	// Proxy takes Anim, so each must follow what it is given.
	FReferenceSkeleton Skeleton;
	FBoneContainer Bones{&Skeleton};
	UYorlAnim* Anim = NewObject<UYorlAnim>();
	FYorlAnimProxy Proxy{Anim};
	FCompactPose Pose;
};

// Builds the skeleton with NoChest as the bone's name. The index Chest still refers to a bone, but
// the proxy finds none to use as the chest.
class YorlAnimWithoutChestTest : public YorlAnimTest
{
protected:
	YorlAnimWithoutChestTest() : YorlAnimTest(NoChest) {}
};

void ExpectTags(const FVector& Actual, const FVector& Expected, const char* Case)
{
	EXPECT_TRUE(Actual.Equals(Expected, 1e-4))
	    << Case << ": pelvis, chest, head " << Actual.X << ", " << Actual.Y << ", " << Actual.Z;
}

TEST_F(YorlAnimTest, SpeedAndHoldPickThePose)
{
	struct FCase
	{
		const char* Name;
		float Speed;
		bool bHold;
		bool bRun;
		FVector Expected;
	};
	// 590 lies midway between 420 and 760, hence the even mix of tags 2 and 3. A hold replaces the
	// chest and head only, whatever the legs are doing.
	const FCase Cases[] = {
	    {"standing", 0, false, true, {IdleTag, IdleTag, IdleTag}},
	    {"walking from 0.55 of the walk speed", 0.55f * 420, false, true, {WalkTag, WalkTag, WalkTag}},
	    {"half way between walk and run speed", 590, false, true, {2.5, 2.5, 2.5}},
	    {"running", 760, false, true, {RunTag, RunTag, RunTag}},
	    {"running without a run: the walk", 760, false, false, {WalkTag, WalkTag, WalkTag}},
	    {"holding while standing: upper body only", 0, true, true, {IdleTag, HoldTag, HoldTag}},
	    {"holding while running", 2000, true, true, {RunTag, HoldTag, HoldTag}},
	};
	UAnimSequence* Hold = Tagged(HoldTag);
	UAnimSequence* Run = Anim->Run;
	for (const FCase& Case : Cases)
	{
		Anim->Speed = Case.Speed;
		Anim->Hold = Case.bHold ? Hold : nullptr;
		Anim->Run = Case.bRun ? Run : nullptr;
		// The cases share one proxy, so two seconds are given for the weights of the previous case
		// to settle.
		Advance(2.f);
		ExpectTags(Tags(), Case.Expected, Case.Name);
		EXPECT_FLOAT_EQ(BoneX(Leg), static_cast<float>(Case.Expected.X)) << Case.Name;
	}
}

TEST_F(YorlAnimTest, WalkWeightEasesInAndOut)
{
	Anim->Speed = 420;
	// One step of 0.1 s covers the whole fade and one of 0.05 s half of it. The last check is for
	// exactly 0: the weight must arrive there, not just come close.
	Advance(0.1f, 0.1f);
	EXPECT_FLOAT_EQ(Proxy.MoveWeight, 1.f);
	Anim->Speed = 0;
	Advance(0.05f, 0.05f);
	EXPECT_FLOAT_EQ(Proxy.MoveWeight, 0.5f);
	Advance(2.f);
	EXPECT_EQ(Proxy.MoveWeight, 0.f);
}

TEST_F(YorlAnimTest, GaitPhaseFollowsTheSpeedWithinBounds)
{
	// A walk cycle of 1 s and a run cycle of 0.5 s; references 420 and 760 cm/s.
	Anim->Run = Tagged(RunTag, 0.5f);
	struct FCase
	{
		const char* Name;
		float Speed;
		// Phase per second.
		float Rate;
	};
	// At 590 the walk runs at 590 / 420 = 1.405 cycles a second and the run at 0.776 / 0.5 =
	// 1.553, with a mean of about 1.479. At 2000 the run's ratio of 2.63 is held to 1.5, which
	// over a cycle of 0.5 s makes 3 a second.
	const FCase Cases[] = {
	    {"standing: the walk at half rate", 0, 0.5f},
	    {"the walk reference", 420, 1.f},
	    {"half way: the mean of walk and run", 590, 0.5f * (590.f / 420 + (590.f / 760) / 0.5f)},
	    {"fast: the run at 1.5 times its rate", 2000, 1.5f / 0.5f},
	};
	for (const FCase& Case : Cases)
	{
		Anim->Speed = Case.Speed;
		Proxy.Phase = 0.f;
		Advance(0.1f, 0.1f);
		EXPECT_NEAR(Proxy.Phase, 0.1f * Case.Rate, 1e-5) << Case.Name;
	}
	// The speed is still 2000 from the last case: 0.9 + 0.2 * 3 = 1.5, which wraps to 0.5.
	Proxy.Phase = 0.9f;
	Advance(0.2f, 0.2f);
	EXPECT_NEAR(Proxy.Phase, 0.5f, 1e-5) << "the phase wraps round";
}

TEST_F(YorlAnimTest, GaitCyclesOfNoLengthKeepThePhaseANumber)
{
	// Single-key clips: a pose held, of no play length.
	Anim->Walk = Tagged(WalkTag, 0.f);
	Anim->Run = Tagged(RunTag, 0.f);
	Anim->Speed = 590;
	Advance(0.1f, 0.1f);
	// Dividing by a play length of 0 would give no usable phase. With 1 s in its place the step is
	// 0.05 * (1.405 + 0.776), about 0.109.
	EXPECT_NEAR(Proxy.Phase, 0.1f * 0.5f * (590.f / 420 + 590.f / 760), 1e-5) << "paced as cycles of 1 s";
	ExpectTags(Tags(), {2.5, 2.5, 2.5}, "walk and run held");
}

TEST_F(YorlAnimTest, OneShotFadesInPlaysAndFadesOutBeforeItsEnd)
{
	// One second of sequence at rate 2: fading from 1 - 0.32 s of sequence time, that is after 0.34 s.
	Anim->Play(Tagged(ShotTag), true, 2.f, 1.f);
	Advance(0.01f, 0.01f);
	ASSERT_EQ(Proxy.Layers.Num(), 1);
	EXPECT_NEAR(Proxy.Layers[0].Weight, 0.01f / 0.07f, 1e-5);
	Advance(0.07f, 0.01f);
	EXPECT_FLOAT_EQ(Proxy.Layers[0].Weight, 1.f);
	ExpectTags(Tags(), {IdleTag, ShotTag, ShotTag}, "fully in, upper body");

	// This brings the sequence time to 0.66 s, short of 0.68. Two more steps make it 0.70, and the
	// weight then shows one step of a fade that lasts 0.32 / 2 = 0.16 s.
	Advance(0.25f, 0.01f);
	EXPECT_FALSE(Proxy.Layers[0].bOut) << "0.33 s in";
	Advance(0.02f, 0.01f);
	EXPECT_TRUE(Proxy.Layers[0].bOut) << "0.35 s in";
	EXPECT_NEAR(Proxy.Layers[0].Weight, 1.f - 0.01f / 0.16f, 1e-5);
	Advance(0.15f, 0.01f);
	EXPECT_TRUE(Proxy.Layers.IsEmpty()) << "gone once faded out";
	ExpectTags(Tags(), {IdleTag, IdleTag, IdleTag}, "after the one-shot");
}

TEST_F(YorlAnimTest, WholeBodyOneShotShowsOnEveryBone)
{
	Anim->Play(Tagged(ShotTag), false, 1.f, 1.f);
	Advance(0.1f, 0.01f);
	ExpectTags(Tags(), {ShotTag, ShotTag, ShotTag}, "whole body");
	// Tags() does not cover the leg, so it is checked on its own.
	EXPECT_FLOAT_EQ(BoneX(Leg), ShotTag);
}

TEST_F(YorlAnimTest, NewerOneShotTakesOverAndOnlyTheLastRequestCounts)
{
	UAnimSequence* First = Tagged(ShotTag);
	UAnimSequence* Second = Tagged(6);
	Anim->Play(First, true, 1.f, 1.f);
	Advance(0.1f, 0.01f);
	Anim->Play(nullptr, true, 1.f, 1.f);
	EXPECT_EQ(Anim->OneShotCount, 1) << "a null sequence is no request";
	Anim->Play(Second, true, 1.f, 1.f);
	// The new request sends the older layer into its fade at once: after 0.07 s it is down to
	// 0.5625 while the new one is fully in and hides it.
	Advance(0.07f, 0.01f);
	ASSERT_EQ(Proxy.Layers.Num(), 2);
	EXPECT_TRUE(Proxy.Layers[0].bOut);
	EXPECT_NEAR(Proxy.Layers[0].Weight, 1.f - 0.07f / 0.16f, 1e-5);
	EXPECT_EQ(Proxy.Layers[1].Sequence, Second);
	EXPECT_FLOAT_EQ(Proxy.Layers[1].Weight, 1.f);
	EXPECT_NEAR(Tags().Y, 6.0, 1e-4) << "the newer layer lies on top";
	Advance(0.1f, 0.01f);
	ASSERT_EQ(Proxy.Layers.Num(), 1);
	EXPECT_EQ(Proxy.Layers[0].Sequence, Second);

	// Two requests between two updates: only the later one is played.
	Anim->Play(First, true, 1.f, 1.f);
	// The two requests differ in mask and rate as well as in sequence, so the checks show that all
	// three come from the later one. Layer 0 is the earlier Second, still fading out.
	Anim->Play(Second, false, 1.5f, 1.f);
	Advance(0.01f, 0.01f);
	ASSERT_EQ(Proxy.Layers.Num(), 2);
	EXPECT_EQ(Proxy.Layers[1].Sequence, Second);
	EXPECT_FALSE(Proxy.Layers[1].bUpperBody);
	EXPECT_EQ(Proxy.Layers[1].Rate, 1.5f);
}

TEST_F(YorlAnimTest, UpperMaskIsTheChestAndItsDescendants)
{
	Advance(Frame);
	Tags();
	EXPECT_TRUE(Proxy.bMaskBuilt);
	EXPECT_EQ(Proxy.ChestIndex, Chest);
	for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
	{
		// Every bone is compared, so an extra bone in the mask fails as well as a missing one.
		EXPECT_EQ(Proxy.UpperMask.Contains(Bone), Bone == Chest || Bone == Head) << Bone;
	}
}

TEST_F(YorlAnimWithoutChestTest, WithoutAChestHoldAndUpperBodyShotsShowNothing)
{
	Anim->Hold = Tagged(HoldTag);
	Anim->Play(Tagged(ShotTag, 1.f, Yaw(20)), true, 1.f, 2.f);
	Advance(0.2f);
	ExpectTags(Tags(), {IdleTag, IdleTag, IdleTag}, "no chest");
	EXPECT_EQ(Proxy.ChestIndex, INDEX_NONE);
	EXPECT_TRUE(Pose[FCompactPoseBoneIndex(Chest)].Rotation.Equals(FQuat::Identity)) << "no chest scaling";
}

TEST_F(YorlAnimTest, WithoutAnIdleThePoseIsTheReferencePose)
{
	Anim->Idle = nullptr;
	// A walking speed is set so that the walk clip would show if a missing idle did not rule it
	// out.
	Anim->Speed = 420;
	Advance(1.f);
	Tags();
	for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
	{
		EXPECT_TRUE(Pose[FCompactPoseBoneIndex(Bone)].Equals(Skeleton.GetRefBonePose()[Bone])) << Bone;
	}
}

TEST_F(YorlAnimTest, ChestScaleMultipliesTheChestsTurnTheShortWay)
{
	struct FCase
	{
		const char* Name;
		FQuat Key;
		float Scale;
		double ExpectedYaw;
	};
	const FQuat Twenty = Yaw(20);
	// A quaternion and its negative are the same turn, but the negated key read literally is a
	// turn of -340 degrees. Times 1.5 that would end at 210 instead of 30. Doubling would hide the
	// mistake, since -680 and 40 are the same heading.
	const FCase Cases[] = {
	    {"20 degrees doubled", Twenty, 2.f, 40},
	    {"a key stored with the other sign, scaled by 1.5", FQuat(-Twenty.X, -Twenty.Y, -Twenty.Z, -Twenty.W), 1.5f,
	     30},
	    {"scale 1 leaves the turn", Twenty, 1.f, 20},
	};
	for (const FCase& Case : Cases)
	{
		// Drops the previous case's shot, which would otherwise still be fading under the new one.
		Proxy.Layers.Reset();
		Anim->Play(Tagged(ShotTag, 1.f, Case.Key), true, 1.f, Case.Scale);
		Advance(0.1f, 0.01f);
		Tags();
		EXPECT_TRUE(Pose[FCompactPoseBoneIndex(Chest)].Rotation.Equals(Yaw(Case.ExpectedYaw), 1e-5)) << Case.Name;
	}
}

TEST(YorlAnimMixTest, BlendsTheShortWayAndOnlyTheMaskedBones)
{
	const FReferenceSkeleton Skeleton = PuppetFixture::Skeleton();
	const FBoneContainer Bones(&Skeleton);
	const FBoneMask Upper = FBoneMask::BoneAndDescendants(Skeleton, "chest");
	FCompactPose Source(Bones);
	const FQuat Ninety = Yaw(90);
	// The same turn as Yaw(90), written with the opposite sign.
	Source[FCompactPoseBoneIndex(Chest)].Rotation = FQuat(-Ninety.X, -Ninety.Y, -Ninety.Z, -Ninety.W);
	Source[FCompactPoseBoneIndex(Chest)].Translation = FVector(10, 0, 30);
	Source[FCompactPoseBoneIndex(Leg)].Translation = FVector(10, 10, -50);

	// A new pose starts as the reference pose, so at weight 0.5 the chest moves from X 0 to 5
	// while the masked-out leg stays put.
	FCompactPose Half(Bones);
	FYorlAnimProxy::Mix(Half, Source, 0.5f, &Upper);
	EXPECT_TRUE(Half[FCompactPoseBoneIndex(Chest)].Rotation.Equals(Yaw(45), 1e-6));
	EXPECT_EQ(Half[FCompactPoseBoneIndex(Chest)].Translation, FVector(5, 0, 30));
	EXPECT_EQ(Half[FCompactPoseBoneIndex(Leg)].Translation, FVector(0, 10, -50)) << "outside the mask";

	FCompactPose Full(Bones);
	// Blending at this weight would leave X at 9.99995, so the exact comparison passes only if the
	// source is copied.
	FYorlAnimProxy::Mix(Full, Source, 0.999995f);
	EXPECT_EQ(Full[FCompactPoseBoneIndex(Leg)].Translation, FVector(10, 10, -50)) << "near 1 copies";

	FCompactPose Degenerate(Bones);
	// A quaternion of length 0 cannot be normalised, so Mix must put identity in its place even
	// when the weight is too small to move anything.
	Degenerate[FCompactPoseBoneIndex(Head)].Rotation = FQuat(0, 0, 0, 0);
	FYorlAnimProxy::Mix(Degenerate, Source, 0.000001f);
	EXPECT_EQ(Degenerate[FCompactPoseBoneIndex(Head)].Rotation, FQuat::Identity) << "a rotation of no size";
	EXPECT_EQ(Degenerate[FCompactPoseBoneIndex(Leg)].Translation, FVector(0, 10, -50)) << "near 0 moves nothing";
}
} // namespace
