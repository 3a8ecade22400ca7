#pragma once

#include "ActorComponent.h"
#include "AttachmentTransformRules.h"
#include "CoreMinimal.h"

// A component with a place in the world: a transform relative to its attach parent (or to the world, for a root
// or for the parts marked absolute), children attached to it, hidden flags and a mobility.
//
// The world transform is kept up to date on every change, for the component and all its children, so reading it
// is cheap and moving a component costs a walk over its attached subtree.
class USceneComponent : public UActorComponent
{
public:
	USceneComponent();

	// --- Attachment ---------------------------------------------------------------------------------------------
	// Attaches to Parent keeping the relative transform; meant for constructors.
	void SetupAttachment(USceneComponent* Parent, FName SocketName = NAME_None);
	// False, leaving the attachment as it was, when Parent is null, this component or one of its descendants.
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules,
	                       FName SocketName = NAME_None);
	// Detaches from the parent, keeping the world transform.
	void DetachFromParent();
	USceneComponent* GetAttachParent() const { return AttachParent; }
	FName GetAttachSocketName() const { return AttachSocketName; }
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	// Where a child attached at SocketName sits in the world. A plain component has no sockets: every name gives
	// its own transform.
	virtual FTransform GetSocketTransform(FName SocketName) const;

	// --- Transform ----------------------------------------------------------------------------------------------
	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const;
	void SetRelativeLocation(const FVector& NewLocation);
	void SetRelativeRotation(const FRotator& NewRotation);
	void SetRelativeScale3D(const FVector& NewScale);
	void SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	void SetRelativeTransform(const FTransform& NewTransform);
	void AddRelativeLocation(const FVector& Delta) { SetRelativeLocation(RelativeLocation + Delta); }
	void AddLocalRotation(const FRotator& Delta);

	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FQuat GetComponentQuat() const { return ComponentToWorld.Rotation; }
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	FVector GetForwardVector() const { return ComponentToWorld.Rotation.GetForwardVector(); }
	FVector GetRightVector() const { return ComponentToWorld.Rotation.GetRightVector(); }
	FVector GetUpVector() const { return ComponentToWorld.Rotation.GetUpVector(); }
	void SetWorldLocation(const FVector& NewLocation);
	void SetWorldRotation(const FRotator& NewRotation);
	void SetWorldScale3D(const FVector& NewScale);
	void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	void SetWorldTransform(const FTransform& NewTransform);
	void AddWorldOffset(const FVector& Delta) { SetWorldLocation(GetComponentLocation() + Delta); }
	void AddWorldRotation(const FRotator& Delta);

	// Marks parts of the relative transform as relative to the world instead of the parent.
	void SetAbsolute(bool bNewAbsoluteLocation, bool bNewAbsoluteRotation, bool bNewAbsoluteScale);
	bool IsUsingAbsoluteLocation() const { return bAbsoluteLocation; }
	bool IsUsingAbsoluteRotation() const { return bAbsoluteRotation; }
	bool IsUsingAbsoluteScale() const { return bAbsoluteScale; }

	// --- Drawing state (drawing only: a hidden component still collides) ---------------------------------------
	void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
	bool bHiddenInGame = false;
	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	bool IsVisible() const { return bVisible; }
	// Visible, not hidden in game, and its actor not hidden.
	bool ShouldBeDrawn() const;

	void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }
	EComponentMobility::Type GetMobility() const { return Mobility; }

protected:
	// Detaches the children (keeping their world transforms) and this component, so no attachment outlives it.
	void OnComponentDestroyed() override;
	// Called after the world transform changed.
	virtual void OnTransformChanged() {}
	// Called after a hidden flag of the component or its actor changed.
	virtual void OnVisibilityChanged() {}
	// Recomputes the world transforms of the children (after a socket moved).
	void UpdateChildTransforms();

private:
	friend class AActor;

	// Recomputes the world transform of this component and its children.
	void UpdateComponentToWorld();
	// The relative transform that puts this component at World under the current parent.
	void SetRelativeFromWorld(const FTransform& World);
	FTransform ParentTransform() const;
	bool IsAttachedTo(const USceneComponent* Other) const;

	FVector RelativeLocation = FVector::ZeroVector;
	FRotator RelativeRotation = FRotator::ZeroRotator;
	FVector RelativeScale3D = FVector::OneVector;
	FTransform ComponentToWorld;
	USceneComponent* AttachParent = nullptr;
	FName AttachSocketName;
	TArray<USceneComponent*> AttachChildren;
	bool bAbsoluteLocation = false;
	bool bAbsoluteRotation = false;
	bool bAbsoluteScale = false;
	bool bVisible = true;
	EComponentMobility::Type Mobility = EComponentMobility::Movable;
};
