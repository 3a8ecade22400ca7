#pragma once

#include "AnimInstance.h"

class UAnimSequence;

// Plays one sequence on a skeletal mesh component (USkeletalMeshComponent::PlayAnimation): a play position that
// advances by the frame time times the play rate, wrapping around the sequence when looping, else stopping at its
// end (or its start, when playing backwards).
class UAnimSingleNodeInstance : public UAnimInstance
{
public:
	// Starts again at position 0, not playing; the play rate is kept.
	void SetAnimationAsset(UAnimSequence* NewSequence, bool bInLooping);
	UAnimSequence* GetAnimationAsset() const { return Sequence; }

	void SetPlaying(bool bInPlaying) { bPlaying = bInPlaying; }
	bool IsPlaying() const { return bPlaying; }
	bool IsLooping() const { return bLooping; }
	// A negative rate plays backwards.
	void SetPlayRate(float InPlayRate) { PlayRate = InPlayRate; }
	float GetPlayRate() const { return PlayRate; }
	// Seconds into the sequence, within [0, its play length].
	float GetPosition() const { return Position; }

	void NativeUpdateAnimation(float DeltaSeconds) override;

protected:
	FAnimInstanceProxy* CreateAnimInstanceProxy() override;

private:
	UAnimSequence* Sequence = nullptr;
	float Position = 0.f;
	float PlayRate = 1.f;
	bool bLooping = false;
	bool bPlaying = false;
};
