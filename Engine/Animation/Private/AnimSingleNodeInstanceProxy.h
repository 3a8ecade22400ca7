#pragma once

#include "AnimInstanceProxy.h"

class UAnimSequence;

// Shows the single-node instance's sequence at its play position.
class FAnimSingleNodeInstanceProxy : public FAnimInstanceProxy
{
public:
	using FAnimInstanceProxy::FAnimInstanceProxy;

	void PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds) override;
	bool Evaluate(FPoseContext& Output) override;

private:
	UAnimSequence* Sequence = nullptr;
	float Position = 0.f;
	bool bLooping = false;
};
