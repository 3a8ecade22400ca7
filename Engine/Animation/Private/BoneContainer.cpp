/*
 * Resolves a container to its skeleton, or to one shared empty skeleton, so callers need no null
 * test.
 */
#include "BoneContainer.h"

const FReferenceSkeleton& FBoneContainer::GetReferenceSkeleton() const
{
	static const FReferenceSkeleton NoBones;
	return Skeleton ? *Skeleton : NoBones;
}
