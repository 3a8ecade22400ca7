#include "BoneMask.h"

#include "ReferenceSkeleton.h"

FBoneMask FBoneMask::BoneAndDescendants(const FReferenceSkeleton& Skeleton, FName Bone)
{
	FBoneMask Mask;
	Mask.Flags.SetNumZeroed(Skeleton.GetNum());
	// Parents come before their children, so one pass in order marks whole subtrees.
	for (int32 Index = 0; Index < Skeleton.GetNum(); ++Index)
	{
		const int32 Parent = Skeleton.GetParentIndex(Index);
		Mask.Flags[Index] = Skeleton.GetBoneName(Index) == Bone || (Parent != INDEX_NONE && Mask.Flags[Parent]);
	}
	return Mask;
}
