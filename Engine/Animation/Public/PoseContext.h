#pragma once

#include "AnimInstanceProxy.h"
#include "CompactPose.h"

// The pose an animation proxy evaluates into, covering the bones of the mesh being animated.
struct FPoseContext
{
	// At the reference pose of the proxy's bones.
	explicit FPoseContext(const FAnimInstanceProxy* Proxy) : Pose(Proxy->GetRequiredBones()) {}
	explicit FPoseContext(const FBoneContainer& Bones) : Pose(Bones) {}

	void ResetToRefPose() { Pose.ResetToRefPose(); }

	FCompactPose Pose;
};
