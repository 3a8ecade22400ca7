#pragma once

#include "Object.h"

class AActor;
class FAnimInstanceProxy;
class FCompactPose;
class USkeletalMeshComponent;

// Code-driven animation of one skeletal mesh component, made by it (SetAnimInstanceClass, PlayAnimation) with the
// component as its outer. A subclass feeds its proxy: the owner writes the instance's inputs on the game thread,
// NativeUpdateAnimation may work on them, and the proxy copies them in PreUpdate and turns them into the pose.
//
// Lifecycle: created with a new proxy, then NativeInitializeAnimation. Each tick of the component:
// NativeUpdateAnimation, the proxy's PreUpdate, Update and Evaluate. A new mesh or another class on the component
// replaces the instance: the old one destroys its proxy and is destroyed.
class UAnimInstance : public UObject
{
public:
	~UAnimInstance() override;

	USkeletalMeshComponent* GetOwningComponent() const;
	AActor* GetOwningActor() const;

	// Once, after the proxy is made.
	virtual void NativeInitializeAnimation();
	// Each tick, before the proxy's PreUpdate.
	virtual void NativeUpdateAnimation(float DeltaSeconds);

protected:
	// The base versions make and delete a plain FAnimInstanceProxy.
	virtual FAnimInstanceProxy* CreateAnimInstanceProxy();
	virtual void DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy);

private:
	friend class USkeletalMeshComponent;

	// The component's steps.
	void InitializeAnimation();
	void UninitializeAnimation();
	void UpdateAnimation(float DeltaSeconds);
	// Output covers the component's bones; it shows the reference pose when the proxy makes none.
	void EvaluateAnimation(FCompactPose& Output);

	FAnimInstanceProxy* Proxy = nullptr;
};
