/*
 * Holds the collision, rendering and material state of a primitive and tells the world when it
 * changes. Setters store the new value before calling NotifyChanged, so a listener that reads back
 * sees the new state. Nothing is sent while the component is unregistered; OnRegister sends one
 * Registered notice instead. Collision is a named profile plus per-channel overrides, merged on
 * reading, and materials live in numbered slots.
 */
#include "PrimitiveComponent.h"

#include "Actor.h"
#include "CollisionProfile.h"
#include "Logging.h"
#include "MaterialInstanceDynamic.h"
#include "World.h"

DEFINE_LOG_CATEGORY_STATIC(LogPrimitiveComponent)

YORL_CLASS(UPrimitiveComponent, USceneComponent, "/Script/Engine", "PrimitiveComponent");

// The collision getters look the profile up by this name and dereference the result, so it has to
// name an existing profile.
UPrimitiveComponent::UPrimitiveComponent() : CollisionProfileName("BlockAll") {}

void UPrimitiveComponent::SetCollisionProfileName(FName ProfileName, bool)
{
	const FCollisionProfileEntry* Profile = FCollisionProfile::Find(ProfileName);
	if (!Profile)
	{
		UE_LOG(LogPrimitiveComponent, Warning, "%s: no collision profile \"%s\"; it keeps \"%s\"", *GetName(),
		       *ProfileName.ToString(), *CollisionProfileName.ToString());
		return;
	}
	// A profile replaces the enabled state and wipes the per-channel overrides, so
	// SetCollisionEnabled and SetCollisionResponseToChannel have to be called after this method
	// for their values to last.
	CollisionProfileName = Profile->Name;
	CollisionEnabled = Profile->Enabled;
	ResponseOverrides.fill(TOptional<ECollisionResponse>());
	NotifyChanged(EPrimitiveChange::Collision);
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	CollisionEnabled = NewType;
	NotifyChanged(EPrimitiveChange::Collision);
}

// The owner can switch collision off for the component but not on; without an owner the
// component's own setting decides.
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

ECollisionChannel UPrimitiveComponent::GetCollisionObjectType() const
{
	return FCollisionProfile::Find(CollisionProfileName)->ObjectType;
}

FCollisionResponseContainer UPrimitiveComponent::GetCollisionResponseToChannels() const
{
	// Works on a copy, so the profile itself stays as it is. A channel the profile blocks but an
	// override ignores comes out as ignored; channels without an override keep the profile's
	// response.
	FCollisionResponseContainer Responses = FCollisionProfile::Find(CollisionProfileName)->Responses;
	for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
	{
		if (ResponseOverrides[Channel].IsSet())
		{
			Responses.SetResponse(ECollisionChannel(Channel), ResponseOverrides[Channel].GetValue());
		}
	}
	return Responses;
}

void UPrimitiveComponent::IgnoreComponentWhenMoving(UPrimitiveComponent* Component, bool bShouldIgnore)
{
	// Drops dead entries and an earlier entry for this component together, so ignoring it twice
	// leaves a single entry and passing false removes it.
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
	StoreMaterial(Slot, Material);
	NotifyChanged(EPrimitiveChange::RenderState);
}

// Lower slots that do not exist yet are filled with nulls: storing slot 3 in an empty array makes
// four entries, 0 to 2 null. No notice is sent; that is left to the caller.
void UPrimitiveComponent::StoreMaterial(int32 Slot, UMaterialInterface* Material)
{
	if (Slot >= OverrideMaterials.Num())
	{
		OverrideMaterials.SetNumZeroed(Slot + 1);
	}
	OverrideMaterials[Slot] = Material;
}

// Without a source, a slot that already holds a dynamic instance gives that same one back, so
// repeated calls do not pile up instances. With a source, a new instance is made and replaces it.
UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(int32 Slot,
                                                                             UMaterialInterface* SourceMaterial)
{
	UMaterialInterface* Current = GetMaterial(Slot);
	if (UMaterialInstanceDynamic* Dynamic = Cast<UMaterialInstanceDynamic>(Current); Dynamic && !SourceMaterial)
	{
		return Dynamic;
	}
	UMaterialInstanceDynamic* Dynamic =
	    UMaterialInstanceDynamic::Create(SourceMaterial ? SourceMaterial : Current, this);
	if (!Dynamic)
	{
		UE_LOG(LogPrimitiveComponent, Warning, "%s: no material in slot %d to make a dynamic instance of", *GetName(),
		       Slot);
		return nullptr;
	}
	SetMaterial(Slot, Dynamic);
	return Dynamic;
}

void UPrimitiveComponent::SetScalarParameterValueOnMaterials(FName ParameterName, float ParameterValue)
{
	for (UMaterialInstanceDynamic* Dynamic : MakeMaterialsDynamic())
	{
		Dynamic->SetScalarParameterValue(ParameterName, ParameterValue);
	}
}

void UPrimitiveComponent::SetVectorParameterValueOnMaterials(FName ParameterName, const FVector& ParameterValue)
{
	// The fourth component is always 1: (0.5, 0, 1) is passed on as (0.5, 0, 1, 1).
	const FLinearColor Value(float(ParameterValue.X), float(ParameterValue.Y), float(ParameterValue.Z), 1.f);
	for (UMaterialInstanceDynamic* Dynamic : MakeMaterialsDynamic())
	{
		Dynamic->SetVectorParameterValue(ParameterName, Value);
	}
}

TArray<UMaterialInstanceDynamic*> UPrimitiveComponent::MakeMaterialsDynamic()
{
	TArray<UMaterialInstanceDynamic*> Dynamics;
	for (int32 Slot = 0; Slot < GetNumMaterials(); ++Slot)
	{
		if (GetMaterial(Slot))
		{
			Dynamics.Add(CreateDynamicMaterialInstance(Slot));
		}
	}
	return Dynamics;
}

void UPrimitiveComponent::OnRegister()
{
	USceneComponent::OnRegister();
	NotifyChanged(EPrimitiveChange::Registered);
}

void UPrimitiveComponent::OnUnregister()
{
	// Sent before the base call, since NotifyChanged drops the notice once the component no longer
	// counts as registered. OnRegister uses the reverse order for the same reason.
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
