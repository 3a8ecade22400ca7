#pragma once

#include "CollisionResponseContainer.h"
#include "Optional.h"
#include "PrimitiveListener.h"
#include "SceneComponent.h"
#include "WeakObjectPtr.h"

#include <array>

class UMaterialInstanceDynamic;
class UMaterialInterface;

// A scene component that can be drawn and can collide. It stores the settings that the collision and render
// modules read; every change to a registered primitive is passed to the world's primitive listeners (see
// IPrimitiveListener), which is how those modules keep in step. Nothing here draws or collides by itself.
class UPrimitiveComponent : public USceneComponent
{
public:
	UPrimitiveComponent();

	// --- Collision ----------------------------------------------------------------------------------------------
	// A profile of the collision module ("BlockAll", "Pawn", "Ragdoll", "NoCollision"); "BlockAll" by default.
	// The component takes the profile's enabled state and drops its per-channel overrides; an unknown name is
	// refused with a warning and the profile stays.
	void SetCollisionProfileName(FName ProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return CollisionProfileName; }
	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	// As set on the component; the actor's collision switch is applied by IsCollisionEnabled.
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	// False when the component or its actor has collision off.
	bool IsCollisionEnabled() const;
	// Overrides the profile's response to one channel.
	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	// The override for Channel, unset when the profile's response holds.
	TOptional<ECollisionResponse> GetCollisionResponseOverride(ECollisionChannel Channel) const;
	// The profile's object type, and its responses with the overrides applied.
	ECollisionChannel GetCollisionObjectType() const;
	FCollisionResponseContainer GetCollisionResponseToChannels() const;
	// Moves of this component pass through Component (held weakly) while bShouldIgnore.
	void IgnoreComponentWhenMoving(UPrimitiveComponent* Component, bool bShouldIgnore);
	// The components still alive that moves ignore.
	TArray<UPrimitiveComponent*> GetMoveIgnoreComponents() const;
	// Navigation is not built; kept so that callers read as written.
	void SetCanEverAffectNavigation(bool) {}
	void SetSimulatePhysics(bool bSimulate);
	bool IsSimulatingPhysics() const { return bSimulatePhysics; }

	// --- Drawing ------------------------------------------------------------------------------------------------
	void SetCastShadow(bool bNewCastShadow);
	bool CastShadow = true;
	// Hidden from the view of the owner's own camera (first person), drawn for every other view.
	void SetOwnerNoSee(bool bNewOwnerNoSee);
	bool bOwnerNoSee = false;
	// The material in Slot: the override when one is set, else the component's default (none here; a mesh
	// component gives its mesh's). Null for an empty or unknown slot.
	virtual UMaterialInterface* GetMaterial(int32 Slot) const;
	// Grows the override list as needed; a negative slot is refused with a warning.
	virtual void SetMaterial(int32 Slot, UMaterialInterface* Material);
	// The number of material slots: here the overrides set; a mesh component gives its mesh's count.
	virtual int32 GetNumMaterials() const { return OverrideMaterials.Num(); }
	const TArray<UMaterialInterface*>& GetOverrideMaterials() const { return OverrideMaterials; }
	// The slot's material as a dynamic instance owned by this component, put into the slot: the slot's own when it
	// is one already, else a new instance of SourceMaterial (the slot's material when null). Null, with a warning,
	// when there is no material to instance.
	UMaterialInstanceDynamic* CreateDynamicMaterialInstance(int32 Slot, UMaterialInterface* SourceMaterial = nullptr);
	// Sets the parameter on every material slot, turning each slot's material into a dynamic instance first.
	void SetScalarParameterValueOnMaterials(FName ParameterName, float ParameterValue);
	void SetVectorParameterValueOnMaterials(FName ParameterName, const FVector& ParameterValue);

protected:
	void OnRegister() override;
	void OnUnregister() override;
	void OnTransformChanged() override;
	void OnVisibilityChanged() override;
	// Tells the world's listeners, when registered.
	void NotifyChanged(EPrimitiveChange Change);
	// Puts Material into Slot (0 or more) without telling anyone.
	void StoreMaterial(int32 Slot, UMaterialInterface* Material);

private:
	friend class AActor;

	// A dynamic instance in every slot that has a material.
	TArray<UMaterialInstanceDynamic*> MakeMaterialsDynamic();

	FName CollisionProfileName;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	std::array<TOptional<ECollisionResponse>, ECC_MAX> ResponseOverrides;
	TArray<TWeakObjectPtr<UPrimitiveComponent>> MoveIgnoreComponents;
	bool bSimulatePhysics = false;
	TArray<UMaterialInterface*> OverrideMaterials;
};
