/*
 * Builds a character's pose from looping sequences and fading one-shots. PreUpdate copies the
 * inputs and stacks a newly requested layer, Update moves the clocks and weights, and Evaluate
 * samples and mixes from what those two stored. The mixing order matters: idle, then the walk and
 * run, then the hold, then the one-shots, so a later step covers an earlier one.
 */
#include "YorlAnimProxy.h"

#include "AnimSequence.h"
#include "PoseContext.h"
#include "YorlAnim.h"

#include <cmath>

namespace
{
// Ease speeds (1/s) of the walk/run weight over idle and of the hold pose.
constexpr float MoveEaseSpeed = 10.f;
constexpr float HoldEaseSpeed = 9.f;
// The walk is fully in from this fraction of the walk reference speed.
constexpr float FullWalkFraction = 0.55f;
// Bounds of the walk's and the run's playback speed, as multiples of their authored rates.
constexpr float WalkRateMin = 0.5f;
constexpr float WalkRateMax = 1.6f;
constexpr float RunRateMin = 0.6f;
constexpr float RunRateMax = 1.5f;
// One-shot fades, in seconds of real time.
constexpr float FadeInSeconds = 0.07f;
constexpr float FadeOutSeconds = 0.16f;
// Weights at or below which a pose is not sampled.
constexpr float SampleThreshold = 0.001f;
// Mix weights taken as 0 and as 1.
constexpr float MixNone = 0.00001f;
constexpr float MixFull = 0.99999f;
// A rotation of a squared size below this has no direction.
constexpr double DegenerateSquared = 1e-8;

const FName ChestBone("chest");

double SizeSquared(const FQuat& Q)
{
	return Q.X * Q.X + Q.Y * Q.Y + Q.Z * Q.Z + Q.W * Q.W;
}

FQuat Normalised(const FQuat& Q)
{
	const double Squared = SizeSquared(Q);
	if (Squared < DegenerateSquared)
	{
		return FQuat::Identity;
	}
	// Dividing by the length keeps the result a pure rotation; the check above keeps a near-zero
	// length out of the division.
	const double Length = std::sqrt(Squared);
	return FQuat(Q.X / Length, Q.Y / Length, Q.Z / Length, Q.W / Length);
}

float PlayLength(const UAnimSequence* Sequence, float Fallback)
{
	return Sequence ? Sequence->GetPlayLength() : Fallback;
}

// The length of a gait cycle (s); Fallback without one. A cycle of no length (a single key) counts as one of
// Fallback too, so that the phase it paces stays a number.
float CycleLength(const UAnimSequence* Sequence, float Fallback)
{
	const float Length = PlayLength(Sequence, Fallback);
	return Length > 0.f ? Length : Fallback;
}

// 0 at 0, 1 from 1 on, with a smooth start and end.
float SmoothStep(float W)
{
	return W >= 1.f ? 1.f : W * W * (3.f - 2.f * W);
}
} // namespace

FYorlAnimProxy::FYorlAnimProxy(UYorlAnim* InAnim) : FAnimInstanceProxy(InAnim) {}

FYorlAnimProxy::~FYorlAnimProxy() = default;

void FYorlAnimProxy::PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds)
{
	FAnimInstanceProxy::PreUpdate(InAnimInstance, DeltaSeconds);
	const UYorlAnim* Anim = static_cast<const UYorlAnim*>(InAnimInstance);
	Idle = Anim->Idle;
	Walk = Anim->Walk;
	Run = Anim->Run ? Anim->Run : Anim->Walk;
	Hold = Anim->Hold;
	Speed = Anim->Speed;
	WalkRef = Anim->WalkRef;
	RunRef = Anim->RunRef;
	// The count is compared rather than the sequence pointer, so the same punch asked for twice
	// restarts as a second layer.
	if (Anim->OneShotCount == LastCount)
	{
		return;
	}
	LastCount = Anim->OneShotCount;
	if (!Anim->OneShot)
	{
		return;
	}
	// Older layers keep their present weight and fade from there, while the new one starts at 0,
	// so the change of sequence does not pop.
	for (FLayer& Older : Layers)
	{
		Older.bOut = true;
	}
	Layers.Add(
	    FLayer{Anim->OneShot, 0.f, Anim->OneShotRate, 0.f, Anim->OneShotChestScale, Anim->bOneShotUpperBody, false});
}

float FYorlAnimProxy::RunBlend() const
{
	// With the default references, 590 cm/s gives (590 - 420) / 340 = 0.5. The lower bound of 1
	// avoids dividing by zero when both references are equal.
	return FMath::Clamp((Speed - WalkRef) / FMath::Max(RunRef - WalkRef, 1.f), 0.f, 1.f);
}

void FYorlAnimProxy::Update(float DeltaSeconds)
{
	// With the default walk reference the goal reaches 1 at 0.55 * 420 = 231 cm/s.
	const float MoveGoal = FMath::Clamp(Speed / FMath::Max(FullWalkFraction * WalkRef, 1.f), 0.f, 1.f);
	MoveWeight = FMath::FInterpTo(MoveWeight, MoveGoal, DeltaSeconds, MoveEaseSpeed);

	const float WalkLength = CycleLength(Walk, 1.f);
	const float RunLength = CycleLength(Run, WalkLength);
	// Rates are in cycles per second: the clamped speed ratio divided by the cycle's length. At
	// 210 cm/s against 420, a 1 s walk advances 0.5 cycles per second.
	const float WalkRate = FMath::Clamp(Speed / WalkRef, WalkRateMin, WalkRateMax) / WalkLength;
	const float RunRate = FMath::Clamp(Speed / RunRef, RunRateMin, RunRateMax) / RunLength;
	Phase = std::fmod(Phase + DeltaSeconds * (WalkRate + RunBlend() * (RunRate - WalkRate)), 1.f);

	IdleTime += DeltaSeconds;
	HoldWeight = FMath::FInterpTo(HoldWeight, Hold ? 1.f : 0.f, DeltaSeconds, HoldEaseSpeed);

	for (FLayer& Shot : Layers)
	{
		Shot.Time += DeltaSeconds * Shot.Rate;
		// The fade lasts real time but Time runs at Rate, so the margin is scaled by Rate. A 1 s
		// sequence at rate 2 starts fading at 0.68, leaving 0.32 s of sequence, which is 0.16 s of
		// real time.
		if (Shot.Time >= PlayLength(Shot.Sequence, 0.f) - FadeOutSeconds * Shot.Rate)
		{
			Shot.bOut = true;
		}
		Shot.Weight = Shot.bOut ? FMath::Max(Shot.Weight - DeltaSeconds / FadeOutSeconds, 0.f)
		                        : FMath::Min(Shot.Weight + DeltaSeconds / FadeInSeconds, 1.f);
	}
	// A fresh layer also has weight 0, so bOut must be tested too.
	Layers.RemoveAll([](const FLayer& Shot) { return Shot.bOut && Shot.Weight <= 0.f; });
}

bool FYorlAnimProxy::Evaluate(FPoseContext& Output)
{
	FCompactPose& Pose = Output.Pose;
	if (!Idle)
	{
		Pose.ResetToRefPose();
		return true;
	}
	const FBoneContainer& Bones = Pose.GetBoneContainer();
	if (!bMaskBuilt)
	{
		BuildMask(Bones.GetReferenceSkeleton());
	}
	PrepareScratch(Bones);

	Sample(Idle, IdleTime, true, Pose);
	if (MoveWeight > SampleThreshold && Walk)
	{
		// Scaling the shared phase by each sequence's own length puts both at the same fraction of
		// their stride.
		Sample(Walk, Phase * Walk->GetPlayLength(), true, Moving);
		const float ToRun = RunBlend();
		// When the walk stands in for the run, the pointers are equal and a second sampling would
		// change nothing.
		if (ToRun > SampleThreshold && Run && Run != Walk)
		{
			Sample(Run, Phase * Run->GetPlayLength(), true, Running);
			Mix(Moving, Running, ToRun);
		}
		// The run has to be mixed into Moving first, so that MoveWeight fades the finished gait
		// over the idle as one pose.
		Mix(Pose, Moving, MoveWeight);
	}
	if (HoldWeight > SampleThreshold && Hold)
	{
		Sample(Hold, IdleTime, true, Layer);
		Mix(Pose, Layer, HoldWeight, &UpperMask);
	}
	// Layers run oldest first, so a new one-shot is laid over those still fading out.
	for (const FLayer& Shot : Layers)
	{
		if (Shot.Weight <= 0.f || !Shot.Sequence)
		{
			continue;
		}
		Sample(Shot.Sequence, Shot.Time, false, Layer);
		if (Shot.ChestScale != 1.f && ChestIndex != INDEX_NONE)
		{
			ScaleChest(Layer, Shot.ChestScale);
		}
		// The stored weight is linear; smoothing is applied only here. A weight of 0.25 mixes at
		// about 0.16, and 0.5 stays 0.5.
		Mix(Pose, Layer, SmoothStep(Shot.Weight), Shot.bUpperBody ? &UpperMask : nullptr);
	}
	return true;
}

void FYorlAnimProxy::Sample(const UAnimSequence* Sequence, float Time, bool bLoop, FCompactPose& Pose)
{
	if (!Sequence)
	{
		Pose.ResetToRefPose();
		return;
	}
	const float Length = Sequence->GetPlayLength();
	// A sequence of zero length takes the clamp and gives time 0, because fmod by zero is not a
	// number.
	const float At = bLoop && Length > 0.f ? std::fmod(Time, Length) : FMath::Clamp(Time, 0.f, Length);
	Pose.SampleSequence(Sequence, At, bLoop);
}

void FYorlAnimProxy::Mix(FCompactPose& Target, const FCompactPose& Source, float Weight, const FBoneMask* Mask)
{
	if (Weight <= 0.f || Target.GetNumBones() == 0)
	{
		return;
	}
	for (int32 Index = 0; Index < Target.GetNumBones(); ++Index)
	{
		if (Mask && !Mask->Contains(Index))
		{
			continue;
		}
		FTransform& To = Target[FCompactPoseBoneIndex(Index)];
		const FTransform& From = Source[FCompactPoseBoneIndex(Index)];
		if (Weight <= MixNone)
		{
			To.Rotation = Normalised(To.Rotation);
			continue;
		}
		if (Weight >= MixFull)
		{
			To = From;
			To.Rotation = Normalised(From.Rotation);
			continue;
		}
		const FQuat& A = To.Rotation;
		const FQuat& B = From.Rotation;
		// A quaternion and its negative are the same rotation. A negative dot product means the
		// long arc, so the target's share changes sign: at Weight 0.25, Keep is -0.75 instead of
		// 0.75.
		const double Keep = (A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W) < 0.0 ? Weight - 1.0 : 1.0 - Weight;
		// A weighted sum of two unit quaternions is generally shorter than 1, so it is normalised
		// again.
		To.Rotation = Normalised(FQuat(B.X * Weight + A.X * Keep, B.Y * Weight + A.Y * Keep, B.Z * Weight + A.Z * Keep,
		                               B.W * Weight + A.W * Keep));
		To.Translation = To.Translation * (1.0 - Weight) + From.Translation * Weight;
		To.Scale3D = To.Scale3D * (1.0 - Weight) + From.Scale3D * Weight;
	}
}

void FYorlAnimProxy::BuildMask(const FReferenceSkeleton& Skeleton)
{
	UpperMask = FBoneMask::BoneAndDescendants(Skeleton, ChestBone);
	ChestIndex = Skeleton.FindBoneIndex(ChestBone);
	bMaskBuilt = true;
}

void FYorlAnimProxy::ScaleChest(FCompactPose& Pose, float Scale) const
{
	const FReferenceSkeleton& Skeleton = Pose.GetBoneContainer().GetReferenceSkeleton();
	// ChestIndex indexes both the reference pose and the compact pose, so the two must number
	// their bones alike.
	const FQuat& Ref = Skeleton.GetRefBonePose()[ChestIndex].Rotation;
	FQuat& Chest = Pose[FCompactPoseBoneIndex(ChestIndex)].Rotation;
	// This is the rotation that takes the reference to the current chest, so Turn * Ref gives
	// Chest back; the last line relies on that order.
	FQuat Turn = Chest * Ref.Inverse();
	// The same turn on the short side, so that scaling it never spins the long way round.
	if (Turn.W < 0.0)
	{
		Turn = FQuat(-Turn.X, -Turn.Y, -Turn.Z, -Turn.W);
	}
	// Rounding can push W just past 1, where acos is not a number. With Scale 1.5, a turn of 20
	// degrees becomes 30.
	const double Angle = 2.0 * std::acos(FMath::Clamp(Turn.W, -1.0, 1.0));
	const FVector Axis(Turn.X, Turn.Y, Turn.Z);
	// A turn close to none has no usable axis; a fixed one serves, as the angle is then almost 0.
	const FVector UnitAxis = Axis.SizeSquared() < DegenerateSquared ? FVector(1, 0, 0) : Axis / Axis.Size();
	Chest = Normalised(FQuat(UnitAxis, Angle * Scale) * Ref);
}

void FYorlAnimProxy::PrepareScratch(const FBoneContainer& Bones)
{
	// The poses are rebuilt only when the skeleton's address changes.
	if (ScratchSkeleton == &Bones.GetReferenceSkeleton())
	{
		return;
	}
	ScratchSkeleton = &Bones.GetReferenceSkeleton();
	Moving = FCompactPose(Bones);
	Running = FCompactPose(Bones);
	Layer = FCompactPose(Bones);
}
