#pragma once

#include "CollisionEnums.h"
#include "Optional.h"
#include "PrimitiveListener.h"
#include "SceneComponent.h"
#include "WeakObjectPtr.h"

#include <array>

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

protected:
	void OnRegister() override;
	void OnUnregister() override;
	void OnTransformChanged() override;
	void OnVisibilityChanged() override;
	// Tells the world's listeners, when registered.
	void NotifyChanged(EPrimitiveChange Change);

private:
	friend class AActor;

	FName CollisionProfileName;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	std::array<TOptional<ECollisionResponse>, ECC_MAX> ResponseOverrides;
	TArray<TWeakObjectPtr<UPrimitiveComponent>> MoveIgnoreComponents;
	bool bSimulatePhysics = false;
	TArray<UMaterialInterface*> OverrideMaterials;
};
