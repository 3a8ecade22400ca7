#include "PrimitiveComponent.h"

#include "Actor.h"
#include "Logging.h"
#include "World.h"

DEFINE_LOG_CATEGORY_STATIC(LogPrimitiveComponent)

YORL_CLASS(UPrimitiveComponent, USceneComponent, "/Script/Engine", "PrimitiveComponent");

UPrimitiveComponent::UPrimitiveComponent() : CollisionProfileName("BlockAll") {}

void UPrimitiveComponent::SetCollisionProfileName(FName ProfileName, bool)
{
	CollisionProfileName = ProfileName;
	NotifyChanged(EPrimitiveChange::Collision);
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	CollisionEnabled = NewType;
	NotifyChanged(EPrimitiveChange::Collision);
}

bool UPrimitiveComponent::IsCollisionEnabled() const
{
	const AActor* Actor = GetOwner();
	return CollisionEnabled != ECollisionEnabled::NoCollision && !(Actor && !Actor->GetActorEnableCollision());
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	if (Channel >= ECC_MAX)
	{
		UE_LOG(LogPrimitiveComponent, Warning, "%s: no collision channel %d", *GetName(), static_cast<int32>(Channel));
		return;
	}
	ResponseOverrides[Channel] = NewResponse;
	NotifyChanged(EPrimitiveChange::Collision);
}

TOptional<ECollisionResponse> UPrimitiveComponent::GetCollisionResponseOverride(ECollisionChannel Channel) const
{
	return Channel < ECC_MAX ? ResponseOverrides[Channel] : TOptional<ECollisionResponse>();
}

void UPrimitiveComponent::IgnoreComponentWhenMoving(UPrimitiveComponent* Component, bool bShouldIgnore)
{
	MoveIgnoreComponents.RemoveAll([Component](const TWeakObjectPtr<UPrimitiveComponent>& Ignored)
	                               { return !Ignored.IsValid() || Ignored.Get() == Component; });
	if (bShouldIgnore && Component)
	{
		MoveIgnoreComponents.Add(Component);
	}
	NotifyChanged(EPrimitiveChange::Collision);
}

TArray<UPrimitiveComponent*> UPrimitiveComponent::GetMoveIgnoreComponents() const
{
	TArray<UPrimitiveComponent*> Alive;
	for (const TWeakObjectPtr<UPrimitiveComponent>& Ignored : MoveIgnoreComponents)
	{
		if (UPrimitiveComponent* Component = Ignored.Get())
		{
			Alive.Add(Component);
		}
	}
	return Alive;
}

void UPrimitiveComponent::SetSimulatePhysics(bool bSimulate)
{
	bSimulatePhysics = bSimulate;
	NotifyChanged(EPrimitiveChange::Collision);
}

void UPrimitiveComponent::SetCastShadow(bool bNewCastShadow)
{
	CastShadow = bNewCastShadow;
	NotifyChanged(EPrimitiveChange::RenderState);
}

void UPrimitiveComponent::SetOwnerNoSee(bool bNewOwnerNoSee)
{
	bOwnerNoSee = bNewOwnerNoSee;
	NotifyChanged(EPrimitiveChange::RenderState);
}

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32 Slot) const
{
	return OverrideMaterials.IsValidIndex(Slot) ? OverrideMaterials[Slot] : nullptr;
}

void UPrimitiveComponent::SetMaterial(int32 Slot, UMaterialInterface* Material)
{
	if (Slot < 0)
	{
		UE_LOG(LogPrimitiveComponent, Warning, "%s: no material slot %d", *GetName(), Slot);
		return;
	}
	if (Slot >= OverrideMaterials.Num())
	{
		OverrideMaterials.SetNumZeroed(Slot + 1);
	}
	OverrideMaterials[Slot] = Material;
	NotifyChanged(EPrimitiveChange::RenderState);
}

void UPrimitiveComponent::OnRegister()
{
	USceneComponent::OnRegister();
	NotifyChanged(EPrimitiveChange::Registered);
}

void UPrimitiveComponent::OnUnregister()
{
	NotifyChanged(EPrimitiveChange::Unregistered);
	USceneComponent::OnUnregister();
}

void UPrimitiveComponent::OnTransformChanged()
{
	NotifyChanged(EPrimitiveChange::Transform);
}

void UPrimitiveComponent::OnVisibilityChanged()
{
	NotifyChanged(EPrimitiveChange::Visibility);
}

void UPrimitiveComponent::NotifyChanged(EPrimitiveChange Change)
{
	if (IsRegistered())
	{
		if (const UWorld* World = GetWorld())
		{
			World->NotifyPrimitiveChanged(*this, Change);
		}
	}
}
