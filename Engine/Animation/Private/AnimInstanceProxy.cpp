/*
 * Gives proxies defaults that make no pose, so a plain proxy leaves its component at the reference
 * pose.
 */
#include "AnimInstanceProxy.h"

void FAnimInstanceProxy::PreUpdate(UAnimInstance*, float) {}

void FAnimInstanceProxy::Update(float) {}

bool FAnimInstanceProxy::Evaluate(FPoseContext&)
{
	return false;
}
