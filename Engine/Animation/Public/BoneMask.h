#pragma once

#include "Array.h"
#include "NameTypes.h"

class FReferenceSkeleton;

// A set of bones of one skeleton, one flag per bone, that a blend is limited to.
class FBoneMask
{
public:
	// The bone named Bone (in any letter case) and every bone below it in the hierarchy; no bone at all when the
	// skeleton has none of that name. "chest" gives the upper body.
	static FBoneMask BoneAndDescendants(const FReferenceSkeleton& Skeleton, FName Bone);

	// False for an index outside the skeleton.
	bool Contains(int32 BoneIndex) const { return Flags.IsValidIndex(BoneIndex) && Flags[BoneIndex] != 0; }
	int32 Num() const { return Flags.Num(); }

private:
	TArray<uint8> Flags;
};
