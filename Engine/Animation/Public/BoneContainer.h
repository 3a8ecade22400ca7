#pragma once

#include "ReferenceSkeleton.h"

// The bones a pose covers: those of one reference skeleton, in its order, so a pose's bone index is the skeleton's
// bone index. Holds the skeleton by pointer; the skeleton (a mesh asset's) must outlive every container of it.
// A default container has no bones.
class FBoneContainer
{
public:
	FBoneContainer() = default;
	explicit FBoneContainer(const FReferenceSkeleton* InSkeleton) : Skeleton(InSkeleton) {}

	// An empty skeleton for a container without one.
	const FReferenceSkeleton& GetReferenceSkeleton() const;
	int32 GetNumBones() const { return GetReferenceSkeleton().GetNum(); }

private:
	const FReferenceSkeleton* Skeleton = nullptr;
};
