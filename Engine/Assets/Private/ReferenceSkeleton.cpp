/*
 * Appends bones to three parallel arrays; a parent must be added before its children.
 */
#include "ReferenceSkeleton.h"

void FReferenceSkeleton::AddBone(FName Name, int32 ParentIndex, const FTransform& RestTransform)
{
	check(ParentIndex == INDEX_NONE || (ParentIndex >= 0 && ParentIndex < GetNum()));
	Names.Add(Name);
	Parents.Add(ParentIndex);
	RefPose.Add(RestTransform);
}
