/*
 * Drives the proxy that poses one component's bones. The component calls InitializeAnimation
 * first, then UpdateAnimation and EvaluateAnimation on a tick, and UninitializeAnimation at the
 * end. The tick steps use Proxy without a null test, so they need that order.
 */
#include "AnimInstance.h"

#include "Actor.h"
#include "AnimInstanceProxy.h"
#include "ObjectMacros.h"
#include "PoseContext.h"
#include "SkeletalMeshComponent.h"

YORL_CLASS(UAnimInstance, UObject, "/Script/Engine", "AnimInstance");

UAnimInstance::~UAnimInstance()
{
	// An instance freed without its component letting it go (a world torn down at once) still frees its proxy.
	delete Proxy;
}

USkeletalMeshComponent* UAnimInstance::GetOwningComponent() const
{
	return Cast<USkeletalMeshComponent>(GetOuter());
}

AActor* UAnimInstance::GetOwningActor() const
{
	const USkeletalMeshComponent* Component = GetOwningComponent();
	return Component ? Component->GetOwner() : nullptr;
}

void UAnimInstance::NativeInitializeAnimation() {}

void UAnimInstance::NativeUpdateAnimation(float) {}

FAnimInstanceProxy* UAnimInstance::CreateAnimInstanceProxy()
{
	return new FAnimInstanceProxy(this);
}

void UAnimInstance::DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy)
{
	delete InProxy;
}

void UAnimInstance::InitializeAnimation()
{
	check(!Proxy);
	Proxy = CreateAnimInstanceProxy();
	check(Proxy);
	// Set here as well, since an override of CreateAnimInstanceProxy may use the proxy's default
	// constructor.
	Proxy->AnimInstance = this;
	const USkeletalMeshComponent* Component = GetOwningComponent();
	// Copied once, so the proxy keeps these bones for its whole life and a mesh change needs a new
	// instance.
	Proxy->RequiredBones = Component ? Component->GetBoneContainer() : FBoneContainer();
	NativeInitializeAnimation();
}

void UAnimInstance::UninitializeAnimation()
{
	DestroyAnimInstanceProxy(Proxy);
	// Cleared so that the destructor does not delete the proxy a second time.
	Proxy = nullptr;
}

void UAnimInstance::UpdateAnimation(float DeltaSeconds)
{
	NativeUpdateAnimation(DeltaSeconds);
	Proxy->PreUpdate(this, DeltaSeconds);
	Proxy->Update(DeltaSeconds);
}

void UAnimInstance::EvaluateAnimation(FCompactPose& Output)
{
	FPoseContext Context(Proxy);
	if (Proxy->Evaluate(Context))
	{
		check(Context.Pose.GetNumBones() == Output.GetNumBones());
		Output = Context.Pose;
	}
	else
	{
		// Whatever a failed Evaluate wrote into Context is dropped.
		Output.ResetToRefPose();
	}
}
