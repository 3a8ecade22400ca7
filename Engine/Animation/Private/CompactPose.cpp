/*
 * Holds local-space poses that can be reset, sampled from a sequence or blended bone by bone. The
 * container's skeleton sets the bone order, which is what lets two poses be blended by index.
 */
#include "CompactPose.h"

#include "AnimSequence.h"
#include "BoneMask.h"

namespace
{
// The normalised blend of A toward B by Alpha, taking B's sign that lies on A's side so the arc is the shorter one.
FQuat BlendRotation(const FQuat& A, const FQuat& B, double Alpha)
{
	const double Dot = A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W;
	// A quaternion and its negative are the same rotation, so B is flipped when the dot product is
	// negative: Alpha 0.25 then weighs A by 0.75 and B by -0.25.
	const double Sign = Dot < 0.0 ? -1.0 : 1.0;
	const double KeepA = 1.0 - Alpha;
	const double TakeB = Alpha * Sign;
	return FQuat(A.X * KeepA + B.X * TakeB, A.Y * KeepA + B.Y * TakeB, A.Z * KeepA + B.Z * TakeB,
	             A.W * KeepA + B.W * TakeB)
	    .GetNormalized();
}
} // namespace

FCompactPose::FCompactPose(const FBoneContainer& InBones) : BoneContainer(InBones)
{
	ResetToRefPose();
}

void FCompactPose::ResetToRefPose()
{
	Bones = BoneContainer.GetReferenceSkeleton().GetRefBonePose();
}

void FCompactPose::SampleSequence(const UAnimSequence* Sequence, float Time, bool bLoop)
{
	if (!Sequence)
	{
		ResetToRefPose();
		return;
	}
	Sequence->SamplePose(Time, bLoop, BoneContainer.GetReferenceSkeleton(), Bones);
}

void FCompactPose::BlendWith(const FCompactPose& Source, float Weight, const FBoneMask* Mask)
{
	// Bones are paired by index, so both poses must come from the same skeleton; this compares
	// their counts.
	check(Source.GetNumBones() == GetNumBones());
	if (Weight <= 0.f)
	{
		return;
	}
	for (int32 Index = 0; Index < Bones.Num(); ++Index)
	{
		if (Mask && !Mask->Contains(Index))
		{
			continue;
		}
		FTransform& Target = Bones[Index];
		const FTransform& From = Source.Bones[Index];
		// Copied outright, so a weight above 1 cannot overshoot Source.
		if (Weight >= 1.f)
		{
			Target = From;
			continue;
		}
		Target.Rotation = BlendRotation(Target.Rotation, From.Rotation, Weight);
		// At weight 0.25, a coordinate of 0 with a source of 8 becomes 2.
		Target.Translation = Target.Translation + (From.Translation - Target.Translation) * Weight;
		Target.Scale3D = Target.Scale3D + (From.Scale3D - Target.Scale3D) * Weight;
	}
}
