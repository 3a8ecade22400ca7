/*
 * Copies the sequence, position and loop flag in PreUpdate, so that Evaluate can sample the pose
 * without touching the instance.
 */
#include "AnimSingleNodeInstanceProxy.h"

#include "AnimSingleNodeInstance.h"
#include "PoseContext.h"

void FAnimSingleNodeInstanceProxy::PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds)
{
	FAnimInstanceProxy::PreUpdate(InAnimInstance, DeltaSeconds);
	// The cast is unchecked, so this proxy must belong to a UAnimSingleNodeInstance.
	const UAnimSingleNodeInstance* Instance = static_cast<const UAnimSingleNodeInstance*>(InAnimInstance);
	Sequence = Instance->GetAnimationAsset();
	Position = Instance->GetPosition();
	bLooping = Instance->IsLooping();
}

bool FAnimSingleNodeInstanceProxy::Evaluate(FPoseContext& Output)
{
	if (!Sequence)
	{
		return false;
	}
	Output.Pose.SampleSequence(Sequence, Position, bLooping);
	return true;
}
