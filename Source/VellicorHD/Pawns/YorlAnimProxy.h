#pragma once

#include "AnimInstanceProxy.h"
#include "BoneMask.h"
#include "CompactPose.h"

class UAnimSequence;
class UYorlAnim;
struct FPoseContext;

// Makes the pose of a UYorlAnim in code: idle, walk and run blended by ground speed and driven by one shared gait
// phase, an upper-body hold pose, and a stack of fading one-shot layers, upper body only or whole body, with an
// optional exaggeration of the chest's rotation. The upper body is the bone "chest" and everything below it.
//
// PreUpdate (game thread) is the only place that reads the instance; Update and Evaluate touch only the members
// below, so they may run on another thread.
class FYorlAnimProxy : public FAnimInstanceProxy
{
public:
	// One one-shot sequence in the stack.
	struct FLayer
	{
		UAnimSequence* Sequence = nullptr;
		// Seconds of sequence time played.
		float Time = 0.f;
		float Rate = 1.f;
		// 0 to 1: rises over the fade-in, falls over the fade-out.
		float Weight = 0.f;
		// How much the chest's turn away from its reference pose is exaggerated; 1 leaves it.
		float ChestScale = 1.f;
		bool bUpperBody = true;
		// Fading out: it has reached its last moments, or a newer one-shot took over.
		bool bOut = false;
	};

	explicit FYorlAnimProxy(UYorlAnim* InAnim);
	~FYorlAnimProxy() override;

	// Copies the instance's sequences and speeds, and stacks its newest one-shot request.
	void PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds) override;
	// Advances the blend weights, the gait phase and the layers by DeltaSeconds.
	void Update(float DeltaSeconds) override;
	// The pose; the reference pose without an idle sequence.
	bool Evaluate(FPoseContext& Output) override;

	// Pose = Sequence at Time (wrapped round its play length when bLoop, else clamped to it); the reference pose
	// without a sequence.
	static void Sample(const UAnimSequence* Sequence, float Time, bool bLoop, FCompactPose& Pose);
	// Moves Target's bones toward Source's by Weight: every bone without a mask, else the bones the mask holds.
	// Rotations along the shorter arc, translations and scales linearly.
	static void Mix(FCompactPose& Target, const FCompactPose& Source, float Weight, const FBoneMask* Mask = nullptr);

	// Copies of the instance's inputs (Run is the walk when the instance has no run).
	UAnimSequence* Idle = nullptr;
	UAnimSequence* Walk = nullptr;
	UAnimSequence* Run = nullptr;
	UAnimSequence* Hold = nullptr;
	float Speed = 0.f;
	float WalkRef = 420.f;
	float RunRef = 760.f;

	// Seconds since the proxy started: the clock of the idle and the hold.
	float IdleTime = 0.f;
	// The gait phase in [0, 1), shared by walk and run so that they stay in step.
	float Phase = 0.f;
	float MoveWeight = 0.f;
	float HoldWeight = 0.f;
	// Oldest first.
	TArray<FLayer> Layers;
	// The last one-shot request count seen.
	int32 LastCount = 0;
	// "chest" and its descendants; built at the first evaluation with an idle.
	FBoneMask UpperMask;
	// The pose index of "chest"; INDEX_NONE when the skeleton has none.
	int32 ChestIndex = INDEX_NONE;
	bool bMaskBuilt = false;

private:
	// How far the speed has taken the walk toward the run, 0 to 1.
	float RunBlend() const;
	void BuildMask(const FReferenceSkeleton& Skeleton);
	// Turns the chest of Pose further (or less) from its reference rotation, by Scale times its turn.
	void ScaleChest(FCompactPose& Pose, float Scale) const;
	// The scratch poses, sized to Bones.
	void PrepareScratch(const FBoneContainer& Bones);

	// Scratch poses kept from one evaluation to the next, so that a frame allocates nothing.
	FCompactPose Moving;
	FCompactPose Running;
	FCompactPose Layer;
	const FReferenceSkeleton* ScratchSkeleton = nullptr;
};
