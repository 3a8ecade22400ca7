#pragma once

#include "Array.h"
#include "NameTypes.h"
#include "Transform.h"

// The bones of a skeleton: names, parents and the reference (rest) pose. A bone's parent always comes before
// it, so walking the bones in order visits parents first; the first bone is a root.
class FReferenceSkeleton
{
public:
	int32 GetNum() const { return Names.Num(); }
	FName GetBoneName(int32 BoneIndex) const { return Names[BoneIndex]; }
	// INDEX_NONE for a root.
	int32 GetParentIndex(int32 BoneIndex) const { return Parents[BoneIndex]; }
	// Each bone's rest transform relative to its parent.
	const TArray<FTransform>& GetRefBonePose() const { return RefPose; }
	// The bone named Name (in any letter case); INDEX_NONE when there is none.
	int32 FindBoneIndex(FName Name) const { return Names.Find(Name); }

	// Appends a bone; ParentIndex must name an earlier bone or be INDEX_NONE.
	void AddBone(FName Name, int32 ParentIndex, const FTransform& RestTransform);

private:
	TArray<FName> Names;
	TArray<int32> Parents;
	TArray<FTransform> RefPose;
};
