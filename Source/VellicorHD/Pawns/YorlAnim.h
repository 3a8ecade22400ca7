#pragma once

#include "AnimInstance.h"

class UAnimSequence;

// The animation instance of every skeletal character. The owner sets the looping sequences (idle, walk, run and
// an upper-body hold), writes the ground speed every frame and asks for one-shots (a hit, a shot, a punch) with
// Play; FYorlAnimProxy turns that into the pose. The owner writes these members on the game thread only.
class UYorlAnim : public UAnimInstance
{
public:
	// Plays Sequence once over the current pose, on the upper body ("chest" and below) or the whole body, at Rate,
	// exaggerating the chest's turn by ChestScale. The layer playing before fades out. Nothing for a null sequence.
	// Only the last request between two animation updates is played.
	void Play(UAnimSequence* Sequence, bool bUpperBody, float Rate, float ChestScale);

	// Without an idle the mesh shows its reference pose.
	UAnimSequence* Idle = nullptr;
	UAnimSequence* Walk = nullptr;
	// Null: the walk serves as run.
	UAnimSequence* Run = nullptr;
	// The upper-body hold loop (the aim pose); null for none.
	UAnimSequence* Hold = nullptr;
	// Ground speed, cm/s.
	float Speed = 0.f;
	// The speeds (cm/s) at which the walk and the run cycles play at their authored rates.
	float WalkRef = 420.f;
	float RunRef = 760.f;

	// The last one-shot request; OneShotCount rises with every request.
	UAnimSequence* OneShot = nullptr;
	bool bOneShotUpperBody = true;
	float OneShotRate = 1.f;
	float OneShotChestScale = 1.f;
	int32 OneShotCount = 0;

protected:
	FAnimInstanceProxy* CreateAnimInstanceProxy() override;
	void DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy) override;
};
