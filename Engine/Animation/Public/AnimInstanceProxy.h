#pragma once

#include "BoneContainer.h"

class UAnimInstance;
struct FPoseContext;

// The part of an animation instance that makes its pose. The instance creates it (CreateAnimInstanceProxy) when
// it starts and destroys it (DestroyAnimInstanceProxy) when its component lets it go.
//
// Each tick of the component, on the game thread: PreUpdate, the one place to read the instance (copy what the
// pose needs into the proxy), then Update, then Evaluate. Update and Evaluate touch only the proxy's own members,
// so they could move to another thread without a change.
class FAnimInstanceProxy
{
public:
	FAnimInstanceProxy() = default;
	explicit FAnimInstanceProxy(UAnimInstance* InAnimInstance) : AnimInstance(InAnimInstance) {}
	virtual ~FAnimInstanceProxy() = default;
	FAnimInstanceProxy(const FAnimInstanceProxy&) = delete;
	FAnimInstanceProxy& operator=(const FAnimInstanceProxy&) = delete;

	// The base versions do nothing.
	virtual void PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds);
	virtual void Update(float DeltaSeconds);
	// Fills Output (given at the reference pose); false when it made no pose, and the reference pose shows. The
	// base version makes none.
	virtual bool Evaluate(FPoseContext& Output);

	// The bones of the mesh being animated.
	const FBoneContainer& GetRequiredBones() const { return RequiredBones; }
	UAnimInstance* GetAnimInstanceObject() const { return AnimInstance; }

private:
	friend class UAnimInstance;

	FBoneContainer RequiredBones;
	UAnimInstance* AnimInstance = nullptr;
};
