/*
 * Turns a mesh's skeleton and an animation instance into bone transforms for queries and drawing.
 * On a tick that ShouldTickPose allows, the instance fills LocalPose and RefreshBoneTransforms
 * chains it into component space. A changed result raises PoseRevision and marks the skinning
 * transforms stale, and GetSkinningTransforms rebuilds them on demand. A new mesh or class goes
 * through RecreateAnimInstance, which drops the old instance and returns to the reference pose
 * first.
 */
#include "SkeletalMeshComponent.h"

#include "AnimInstance.h"
#include "AnimSingleNodeInstance.h"
#include "ObjectMacros.h"
#include "SkeletalMesh.h"
#include "UObjectGlobals.h"
#include "UnrealMathUtility.h"

#include <utility>

YORL_CLASS(USkeletalMeshComponent, UPrimitiveComponent, "/Script/Engine", "SkeletalMeshComponent");

namespace
{
// Each bone of Pose relative to the component: its local transform under its parent's.
void ToComponentSpace(const FCompactPose& Pose, TArray<FTransform>& Out)
{
	const FReferenceSkeleton& Skeleton = Pose.GetBoneContainer().GetReferenceSkeleton();
	Out.SetNum(Pose.GetNumBones());
	for (int32 Bone = 0; Bone < Pose.GetNumBones(); ++Bone)
	{
		const FTransform& Local = Pose[FCompactPoseBoneIndex(Bone)];
		const int32 Parent = Skeleton.GetParentIndex(Bone);
		// Out[Parent] must already be final, so the skeleton has to list parents before children.
		// With plain translations along one axis, a root at 10 and a child at 5 put the child at
		// 15.
		Out[Bone] = Parent == INDEX_NONE ? Local : Local * Out[Parent];
	}
}

bool IsSamePose(const TArray<FTransform>& A, const TArray<FTransform>& B)
{
	if (A.Num() != B.Num())
	{
		return false;
	}
	for (int32 Bone = 0; Bone < A.Num(); ++Bone)
	{
		// The tolerance is zero, so even a tiny movement counts as a new pose.
		if (!A[Bone].Equals(B[Bone], 0.0))
		{
			return false;
		}
	}
	return true;
}
} // namespace

USkeletalMeshComponent::USkeletalMeshComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void USkeletalMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool)
{
	if (NewMesh == SkeletalMesh)
	{
		return;
	}
	SkeletalMesh = NewMesh;
	// Replaced before RecreateAnimInstance, because the new proxy copies these bones and its pose
	// must match LocalPose in bone count.
	BoneContainer = FBoneContainer(NewMesh ? &NewMesh->GetRefSkeleton() : nullptr);
	LocalPose = FCompactPose(BoneContainer);
	// LocalPose is at the reference pose here, so this yields the bind pose, which the loop below
	// inverts in place.
	ToComponentSpace(LocalPose, InverseBindTransforms);
	for (FTransform& Bind : InverseBindTransforms)
	{
		Bind = Bind.Inverse();
	}
	RecreateAnimInstance();
	NotifyChanged(EPrimitiveChange::RenderState);
}

int32 USkeletalMeshComponent::GetBoneIndex(FName BoneName) const
{
	return GetRefSkeleton().FindBoneIndex(BoneName);
}

UMaterialInterface* USkeletalMeshComponent::GetMaterial(int32 Slot) const
{
	UMaterialInterface* Override = UPrimitiveComponent::GetMaterial(Slot);
	return Override || !SkeletalMesh ? Override : SkeletalMesh->GetMaterial(Slot);
}

int32 USkeletalMeshComponent::GetNumMaterials() const
{
	const int32 MeshSlots = SkeletalMesh ? SkeletalMesh->GetMaterials().Num() : 0;
	// The larger count wins: 2 slots on the mesh and 3 from the base class give 3.
	return FMath::Max(MeshSlots, UPrimitiveComponent::GetNumMaterials());
}

FTransform USkeletalMeshComponent::GetBoneTransform(FName BoneName) const
{
	const int32 Bone = GetBoneIndex(BoneName);
	return Bone == INDEX_NONE ? GetComponentTransform() : ComponentSpaceTransforms[Bone] * GetComponentTransform();
}

FVector USkeletalMeshComponent::GetSocketLocation(FName BoneName) const
{
	return GetBoneTransform(BoneName).GetLocation();
}

const TArray<FTransform>& USkeletalMeshComponent::GetSkinningTransforms() const
{
	if (bSkinningStale)
	{
		SkinningTransforms.SetNum(ComponentSpaceTransforms.Num());
		for (int32 Bone = 0; Bone < ComponentSpaceTransforms.Num(); ++Bone)
		{
			// The left factor applies first: a vertex is taken out of the bind pose, then into the
			// current one. At the reference pose the two cancel out.
			SkinningTransforms[Bone] = InverseBindTransforms[Bone] * ComponentSpaceTransforms[Bone];
		}
		bSkinningStale = false;
	}
	return SkinningTransforms;
}

void USkeletalMeshComponent::SetAnimInstanceClass(TSubclassOf<UAnimInstance> NewClass)
{
	// The same class still goes through when it has no instance yet, so a missing instance is made
	// again.
	if (NewClass.Get() == AnimClass.Get() && (AnimInstance || !NewClass))
	{
		return;
	}
	AnimClass = NewClass;
	RecreateAnimInstance();
}

void USkeletalMeshComponent::PlayAnimation(UAnimSequence* Sequence, bool bLooping)
{
	SetAnimInstanceClass(StaticClass<UAnimSingleNodeInstance>());
	if (UAnimSingleNodeInstance* Instance = GetSingleNodeInstance())
	{
		// This clears the playing flag, so SetPlaying has to come after it.
		Instance->SetAnimationAsset(Sequence, bLooping);
		Instance->SetPlaying(true);
	}
}

UAnimSingleNodeInstance* USkeletalMeshComponent::GetSingleNodeInstance() const
{
	return Cast<UAnimSingleNodeInstance>(AnimInstance);
}

void USkeletalMeshComponent::SetPlayRate(float Rate)
{
	if (UAnimSingleNodeInstance* Instance = GetSingleNodeInstance())
	{
		Instance->SetPlayRate(Rate);
	}
}

float USkeletalMeshComponent::GetPlayRate() const
{
	const UAnimSingleNodeInstance* Instance = GetSingleNodeInstance();
	return Instance ? Instance->GetPlayRate() : 1.f;
}

void USkeletalMeshComponent::Stop()
{
	if (UAnimSingleNodeInstance* Instance = GetSingleNodeInstance())
	{
		Instance->SetPlaying(false);
	}
}

bool USkeletalMeshComponent::IsPlaying() const
{
	const UAnimSingleNodeInstance* Instance = GetSingleNodeInstance();
	return Instance && Instance->IsPlaying();
}

float USkeletalMeshComponent::GetPosition() const
{
	const UAnimSingleNodeInstance* Instance = GetSingleNodeInstance();
	return Instance ? Instance->GetPosition() : 0.f;
}

void USkeletalMeshComponent::SetAllBodiesPhysicsBlendWeight(float NewWeight, bool)
{
	PhysicsBlendWeight = FMath::Clamp(NewWeight, 0.f, 1.f);
}

void USkeletalMeshComponent::AddImpulseToAllBodiesBelow(const FVector& Impulse, FName BoneName, bool bVelChange,
                                                        bool bIncludeSelf)
{
	PendingImpulses.Add({Impulse, BoneName, bVelChange, bIncludeSelf});
}

TArray<FSkeletalBodyImpulse> USkeletalMeshComponent::TakePendingImpulses()
{
	// Moves the list out and leaves an empty one, so each impulse is handed over once.
	return std::exchange(PendingImpulses, {});
}

void USkeletalMeshComponent::TickComponent(float DeltaTime, ELevelTick, FActorComponentTickFunction*)
{
	if (!AnimInstance || !ShouldTickPose())
	{
		return;
	}
	AnimInstance->UpdateAnimation(DeltaTime);
	AnimInstance->EvaluateAnimation(LocalPose);
	RefreshBoneTransforms();
}

void USkeletalMeshComponent::OnComponentDestroyed()
{
	ReleaseAnimInstance();
	UPrimitiveComponent::OnComponentDestroyed();
}

bool USkeletalMeshComponent::ShouldTickPose() const
{
	// Both conditions are needed: a simulating body at weight 0.5 still ticks. The setter clamps
	// 1.5 to 1, so 1 is full weight.
	const bool bFullyPhysical = IsSimulatingPhysics() && PhysicsBlendWeight >= 1.f;
	const bool bSkippedUnseen =
	    VisibilityBasedAnimTickOption == EVisibilityBasedAnimTickOption::OnlyTickPoseWhenRendered && !ShouldBeDrawn();
	return !bPauseAnims && !bFullyPhysical && !bSkippedUnseen;
}

void USkeletalMeshComponent::RecreateAnimInstance()
{
	ReleaseAnimInstance();
	// Done before a new instance exists, so its NativeInitializeAnimation finds the bones at the
	// reference pose; with no class, that pose simply stays.
	LocalPose.ResetToRefPose();
	RefreshBoneTransforms();
	if (AnimClass)
	{
		AnimInstance = NewObject<UAnimInstance>(this, AnimClass);
		if (AnimInstance)
		{
			AnimInstance->InitializeAnimation();
		}
	}
}

void USkeletalMeshComponent::ReleaseAnimInstance()
{
	if (AnimInstance)
	{
		// Destroys the proxy now through the virtual hook, rather than leaving it to the
		// destructor when the instance is collected.
		AnimInstance->UninitializeAnimation();
		AnimInstance->MarkAsGarbage();
		AnimInstance = nullptr;
	}
}

void USkeletalMeshComponent::RefreshBoneTransforms()
{
	ToComponentSpace(LocalPose, RefreshedTransforms);
	if (IsSamePose(RefreshedTransforms, ComponentSpaceTransforms))
	{
		return;
	}
	// Swapping avoids a copy and keeps the old array as the buffer for the next refresh.
	std::swap(RefreshedTransforms, ComponentSpaceTransforms);
	bSkinningStale = true;
	++PoseRevision;
}
