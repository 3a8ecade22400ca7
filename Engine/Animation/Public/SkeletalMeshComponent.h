#pragma once

#include "BoneContainer.h"
#include "Class.h"
#include "CompactPose.h"
#include "PrimitiveComponent.h"

class UAnimInstance;
class UAnimSequence;
class UAnimSingleNodeInstance;
class USkeletalMesh;

// When a skeletal mesh component works out its pose.
enum class EVisibilityBasedAnimTickOption : uint8
{
	// Every tick.
	AlwaysTickPoseAndRefreshBones,
	// Only on ticks where the component is drawn (visible, not hidden in game, its actor not hidden).
	OnlyTickPoseWhenRendered,
};

// One impulse given to the bodies of a ragdoll, kept until the physics step takes it.
struct FSkeletalBodyImpulse
{
	FVector Impulse = FVector::ZeroVector;
	// The bone whose bodies (and those below it) take the impulse; none for every body.
	FName BoneName;
	// The impulse is a change of velocity in cm/s, whatever the bodies' mass.
	bool bVelChange = false;
	bool bIncludeSelf = true;
};

// A primitive that shows a skeletal mesh in a pose made by an animation instance.
//
// The pose: each tick, the animation instance updates and its proxy evaluates a local-space pose over the mesh's
// reference skeleton; the component then puts it in component space, for bone queries and the skinned draw. Until
// the first tick (and without an instance) the pose is the reference pose. The pose holds still while
// bPauseAnims is set, while the body is fully given to physics (simulating with a blend weight of 1), and, with
// OnlyTickPoseWhenRendered, while the component is not drawn.
//
// Two ways to animate: SetAnimInstanceClass makes a code-driven instance of that class; PlayAnimation plays one
// sequence through a single-node instance. Each replaces the other. A new mesh starts a new instance of the
// current class (a single-node one then plays nothing until PlayAnimation).
//
// The mesh is an asset, held and never freed by this component.
class USkeletalMeshComponent : public UPrimitiveComponent
{
public:
	USkeletalMeshComponent();

	// --- Mesh ---------------------------------------------------------------------------------------------------
	// Nothing when Mesh is already the mesh. The pose always starts again from the new mesh's reference pose (a
	// pose is never carried over to another skeleton), which is what bReinitPose asks for.
	void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true);
	USkeletalMesh* GetSkeletalMeshAsset() const { return SkeletalMesh; }
	// The mesh's bones; none without a mesh.
	const FBoneContainer& GetBoneContainer() const { return BoneContainer; }
	const FReferenceSkeleton& GetRefSkeleton() const { return BoneContainer.GetReferenceSkeleton(); }
	int32 GetNumBones() const { return BoneContainer.GetNumBones(); }
	// The bone named BoneName, in any letter case; INDEX_NONE when there is none.
	int32 GetBoneIndex(FName BoneName) const;
	// The mesh's materials where no override is set.
	UMaterialInterface* GetMaterial(int32 Slot) const override;
	int32 GetNumMaterials() const override;

	// --- Pose ---------------------------------------------------------------------------------------------------
	// The bone's transform in the world; the component's own transform for a bone the mesh does not have.
	FTransform GetBoneTransform(FName BoneName) const;
	// The bone's location in the world (sockets are bones here); the component's location for an unknown bone.
	FVector GetSocketLocation(FName BoneName) const;
	// Each bone's transform relative to the component, in bone order.
	const TArray<FTransform>& GetComponentSpaceTransforms() const { return ComponentSpaceTransforms; }
	// Each bone's transform from the mesh's bind pose (its reference pose) to the current pose, in component space:
	// what the skinned draw applies to a vertex that follows the bone. Worked out on the first call after the pose
	// changed, so a pose nobody draws costs nothing here.
	const TArray<FTransform>& GetSkinningTransforms() const;
	// Changes each time the pose does (a tick that gives the same pose leaves it), so a drawing can tell when it
	// needs the pose again.
	uint32 GetPoseRevision() const { return PoseRevision; }

	bool bPauseAnims = false;
	EVisibilityBasedAnimTickOption VisibilityBasedAnimTickOption =
	    EVisibilityBasedAnimTickOption::AlwaysTickPoseAndRefreshBones;

	// --- Code-driven animation ----------------------------------------------------------------------------------
	// Makes an instance of NewClass at once (nothing when the instance is of that class already); null removes the
	// instance, leaving the reference pose.
	void SetAnimInstanceClass(TSubclassOf<UAnimInstance> NewClass);
	TSubclassOf<UAnimInstance> GetAnimClass() const { return AnimClass; }
	UAnimInstance* GetAnimInstance() const { return AnimInstance; }

	// --- One sequence -------------------------------------------------------------------------------------------
	// Plays Sequence from its start through a single-node instance (made when the component has another or none),
	// keeping its play rate. A null sequence shows the reference pose.
	void PlayAnimation(UAnimSequence* Sequence, bool bLooping);
	// Null unless PlayAnimation set one up.
	UAnimSingleNodeInstance* GetSingleNodeInstance() const;
	// These act on the single-node instance; without one they do nothing (IsPlaying false, rate 1, position 0).
	void SetPlayRate(float Rate);
	float GetPlayRate() const;
	// Stops at the current position, which stays shown.
	void Stop();
	bool IsPlaying() const;
	float GetPosition() const;

	// --- Ragdoll (stored for the physics step) ------------------------------------------------------------------
	// How much of the pose physics decides, 0 to 1.
	void SetAllBodiesPhysicsBlendWeight(float PhysicsBlendWeight, bool bSkipCustomPhysicsType = false);
	float GetPhysicsBlendWeight() const { return PhysicsBlendWeight; }
	void AddImpulseToAllBodiesBelow(const FVector& Impulse, FName BoneName = NAME_None, bool bVelChange = false,
	                                bool bIncludeSelf = true);
	// The impulses added since the last call, oldest first.
	TArray<FSkeletalBodyImpulse> TakePendingImpulses();

	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

protected:
	void OnComponentDestroyed() override;

private:
	bool ShouldTickPose() const;
	// Replaces the instance with a new one of AnimClass, or none.
	void RecreateAnimInstance();
	void ReleaseAnimInstance();
	// Component space transforms from LocalPose; a new revision when they changed.
	void RefreshBoneTransforms();

	USkeletalMesh* SkeletalMesh = nullptr;
	FBoneContainer BoneContainer;
	FCompactPose LocalPose;
	TArray<FTransform> ComponentSpaceTransforms;
	// The refreshed transforms, before they are found to differ.
	TArray<FTransform> RefreshedTransforms;
	uint32 PoseRevision = 0;
	mutable TArray<FTransform> SkinningTransforms;
	mutable bool bSkinningStale = true;
	// The inverse of each bone's reference pose in component space.
	TArray<FTransform> InverseBindTransforms;
	TSubclassOf<UAnimInstance> AnimClass;
	UAnimInstance* AnimInstance = nullptr;
	float PhysicsBlendWeight = 0.f;
	TArray<FSkeletalBodyImpulse> PendingImpulses;
};
