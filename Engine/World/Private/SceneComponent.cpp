/*
 * Keeps a tree of components and the world transform of each. The relative location, rotation and
 * scale are the stored source; ComponentToWorld is derived from them and the parent's socket
 * transform. Transform setters end in UpdateComponentToWorld, which recomputes this component,
 * calls OnTransformChanged and then goes on to the children. World setters first turn their value
 * into relative ones through SetRelativeFromWorld. Attaching and detaching keep AttachParent and
 * the parent's AttachChildren in step.
 */
#include "SceneComponent.h"

#include "Actor.h"
#include "Logging.h"

DEFINE_LOG_CATEGORY_STATIC(LogSceneComponent)

YORL_CLASS(USceneComponent, UActorComponent, "/Script/Engine", "SceneComponent");

USceneComponent::USceneComponent()
{
	// The first scene component an actor makes is its root until the actor picks another.
	if (AActor* Actor = GetOwner(); Actor && !Actor->GetRootComponent())
	{
		Actor->SetRootComponent(this);
	}
}

void USceneComponent::SetupAttachment(USceneComponent* Parent, FName SocketName)
{
	AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform, SocketName);
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules,
                                        FName SocketName)
{
	// Refuses a parent that is this component or hangs below it, since a cycle would make
	// UpdateComponentToWorld recurse without end.
	if (!Parent || Parent == this || Parent->IsAttachedTo(this))
	{
		UE_LOG(LogSceneComponent, Warning, "%s cannot be attached to %s", *GetName(),
		       Parent ? *Parent->GetName() : "nothing");
		return false;
	}
	// Taken before the link changes, as KeepWorld needs the old place.
	const FTransform OldWorld = ComponentToWorld;
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = Parent;
	AttachSocketName = SocketName;
	Parent->AttachChildren.Add(this);

	const FTransform ParentWorld = ParentTransform();
	const FTransform KeptWorld = OldWorld.GetRelativeTransform(ParentWorld);
	// Location, rotation and scale each follow their own rule. With this component at X 100 and an
	// unturned, unscaled parent at X 30, KeepWorld stores 70 and SnapToTarget 0; any other rule
	// leaves the stored number, so the component may move.
	auto Apply = [](EAttachmentRule Rule, auto& Relative, const auto& FromWorld, const auto& Snapped)
	{
		if (Rule == EAttachmentRule::KeepWorld)
		{
			Relative = FromWorld;
		}
		else if (Rule == EAttachmentRule::SnapToTarget)
		{
			Relative = Snapped;
		}
	};
	Apply(Rules.LocationRule, RelativeLocation, KeptWorld.GetLocation(), FVector::ZeroVector);
	Apply(Rules.RotationRule, RelativeRotation, KeptWorld.Rotator(), FRotator::ZeroRotator);
	Apply(Rules.ScaleRule, RelativeScale3D, KeptWorld.GetScale3D(), FVector::OneVector);
	UpdateComponentToWorld();
	return true;
}

void USceneComponent::DetachFromParent()
{
	if (!AttachParent)
	{
		return;
	}
	const FTransform World = ComponentToWorld;
	AttachParent->AttachChildren.Remove(this);
	// Cleared before SetRelativeFromWorld, which then finds no parent and takes the world values
	// as they are, so the component stays in place.
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
	SetRelativeFromWorld(World);
	UpdateComponentToWorld();
}

FTransform USceneComponent::GetRelativeTransform() const
{
	return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D);
}

void USceneComponent::SetRelativeLocation(const FVector& NewLocation)
{
	RelativeLocation = NewLocation;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation)
{
	RelativeRotation = NewRotation;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale)
{
	RelativeScale3D = NewScale;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	RelativeLocation = NewLocation;
	RelativeRotation = NewRotation;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform)
{
	RelativeLocation = NewTransform.GetLocation();
	RelativeRotation = NewTransform.Rotator();
	RelativeScale3D = NewTransform.GetScale3D();
	UpdateComponentToWorld();
}

void USceneComponent::AddLocalRotation(const FRotator& Delta)
{
	// Delta on the right turns about the component's own axes; AddWorldRotation puts it on the
	// left to turn about the world's.
	SetRelativeRotation((FQuat(RelativeRotation) * FQuat(Delta)).Rotator());
}

void USceneComponent::SetWorldLocation(const FVector& NewLocation)
{
	FTransform World = ComponentToWorld;
	World.SetLocation(NewLocation);
	SetWorldTransform(World);
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation)
{
	FTransform World = ComponentToWorld;
	World.SetRotation(FQuat(NewRotation));
	SetWorldTransform(World);
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale)
{
	FTransform World = ComponentToWorld;
	World.SetScale3D(NewScale);
	SetWorldTransform(World);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	SetWorldTransform(FTransform(FQuat(NewRotation), NewLocation, ComponentToWorld.GetScale3D()));
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform)
{
	SetRelativeFromWorld(NewTransform);
	UpdateComponentToWorld();
}

void USceneComponent::AddWorldRotation(const FRotator& Delta)
{
	SetWorldRotation((FQuat(Delta) * GetComponentQuat()).Rotator());
}

// Keeps the stored numbers but changes how they are read, so an attached component can jump: 10
// under a plain parent at 100 goes from 110 to 10.
void USceneComponent::SetAbsolute(bool bNewAbsoluteLocation, bool bNewAbsoluteRotation, bool bNewAbsoluteScale)
{
	bAbsoluteLocation = bNewAbsoluteLocation;
	bAbsoluteRotation = bNewAbsoluteRotation;
	bAbsoluteScale = bNewAbsoluteScale;
	UpdateComponentToWorld();
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
	if (bHiddenInGame != bNewHidden)
	{
		bHiddenInGame = bNewHidden;
		OnVisibilityChanged();
	}
	// Done even if this component did not change, so children that differ are still brought in
	// line. The loop walks a copy, so the child list may change during the calls.
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
		{
			Child->SetHiddenInGame(bNewHidden, true);
		}
	}
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	if (bVisible != bNewVisibility)
	{
		bVisible = bNewVisibility;
		OnVisibilityChanged();
	}
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
		{
			Child->SetVisibility(bNewVisibility, true);
		}
	}
}

bool USceneComponent::ShouldBeDrawn() const
{
	const AActor* Actor = GetOwner();
	return bVisible && !bHiddenInGame && !(Actor && Actor->IsHidden());
}

void USceneComponent::OnComponentDestroyed()
{
	// DetachFromParent takes the child out of AttachChildren, so the loop needs a copy. The
	// children keep their place in the world and are left without a parent.
	for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
	{
		Child->DetachFromParent();
	}
	DetachFromParent();
}

void USceneComponent::UpdateComponentToWorld()
{
	FTransform World = GetRelativeTransform() * ParentTransform();
	// Without a parent the relative values are world values already, so the absolute flags matter
	// only here.
	if (AttachParent)
	{
		if (bAbsoluteLocation)
		{
			World.SetLocation(RelativeLocation);
		}
		if (bAbsoluteRotation)
		{
			World.SetRotation(FQuat(RelativeRotation));
		}
		if (bAbsoluteScale)
		{
			World.SetScale3D(RelativeScale3D);
		}
	}
	ComponentToWorld = World;
	OnTransformChanged();
	UpdateChildTransforms();
}

void USceneComponent::UpdateChildTransforms()
{
	for (USceneComponent* Child : AttachChildren)
	{
		Child->UpdateComponentToWorld();
	}
}

// The name is ignored here, so by default children attach to the component's own transform.
FTransform USceneComponent::GetSocketTransform(FName) const
{
	return ComponentToWorld;
}

// The inverse of UpdateComponentToWorld: world X 110 under a plain parent at 100 gives 10, or 110
// if the location is absolute. ComponentToWorld is not touched, so the caller has to update it
// afterwards.
void USceneComponent::SetRelativeFromWorld(const FTransform& World)
{
	const FTransform Relative = World.GetRelativeTransform(ParentTransform());
	const bool bHasParent = AttachParent != nullptr;
	RelativeLocation = bHasParent && !bAbsoluteLocation ? Relative.GetLocation() : World.GetLocation();
	RelativeRotation = bHasParent && !bAbsoluteRotation ? Relative.Rotator() : World.Rotator();
	RelativeScale3D = bHasParent && !bAbsoluteScale ? Relative.GetScale3D() : World.GetScale3D();
}

FTransform USceneComponent::ParentTransform() const
{
	return AttachParent ? AttachParent->GetSocketTransform(AttachSocketName) : FTransform::Identity;
}

// A component does not count as attached to itself, which is why AttachToComponent tests that case
// separately.
bool USceneComponent::IsAttachedTo(const USceneComponent* Other) const
{
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == Other)
		{
			return true;
		}
	}
	return false;
}
