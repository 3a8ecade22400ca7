#pragma once

#include "Array.h"
#include "BoneContainer.h"
#include "Transform.h"

class FBoneMask;
class UAnimSequence;

// The index of a bone in a pose; the same as its index in the reference skeleton.
struct FCompactPoseBoneIndex
{
	explicit FCompactPoseBoneIndex(int32 InIndex) : Index(InIndex) {}
	int32 GetInt() const { return Index; }

private:
	int32 Index;
};

// A pose in local space: one transform per bone of a bone container, each relative to the bone's parent.
class FCompactPose
{
public:
	// No bones.
	FCompactPose() = default;
	// The reference pose of Bones.
	explicit FCompactPose(const FBoneContainer& Bones);

	const FBoneContainer& GetBoneContainer() const { return BoneContainer; }
	int32 GetNumBones() const { return Bones.Num(); }
	void ResetToRefPose();

	FTransform& operator[](FCompactPoseBoneIndex Bone) { return Bones[Bone.GetInt()]; }
	const FTransform& operator[](FCompactPoseBoneIndex Bone) const { return Bones[Bone.GetInt()]; }

	// The pose of Sequence at Time, wrapped around its play length when bLoop, else clamped to it; bones the
	// sequence has no track for keep their reference pose. Without a sequence: the reference pose.
	void SampleSequence(const UAnimSequence* Sequence, float Time, bool bLoop);

	// Moves the bones of Mask (every bone without one) toward Source by Weight: nothing at 0 or less, Source's
	// transforms at 1 or more, and in between rotations along the shorter arc (normalised), translations and
	// scales linearly. Source must cover the same bones.
	void BlendWith(const FCompactPose& Source, float Weight, const FBoneMask* Mask = nullptr);

private:
	FBoneContainer BoneContainer;
	TArray<FTransform> Bones;
};
