/*
 * Gives a primitive its mesh and falls back to the mesh's materials where no override is set.
 * Asset paths are loaded at registration and fill only what is still empty.
 */
#include "StaticMeshComponent.h"

#include "Actor.h"
#include "AssetLoader.h"
#include "Logging.h"
#include "MaterialInterface.h"
#include "StaticMesh.h"

DEFINE_LOG_CATEGORY_STATIC(LogStaticMeshComponent)

YORL_CLASS(UStaticMeshComponent, UPrimitiveComponent, "/Script/Engine", "StaticMeshComponent");

namespace
{
// The asset at Path, or null with a warning that names the actor.
template <typename T>
T* LoadForActor(const FString& Path, const UActorComponent& Component)
{
	T* Asset = LoadObject<T>(nullptr, Path, nullptr, LOAD_Quiet);
	if (!Asset)
	{
		const AActor* Actor = Component.GetOwner();
		UE_LOG(LogStaticMeshComponent, Warning, "%s: \"%s\" does not load; %s stays without it",
		       Actor ? *Actor->GetName() : *Component.GetName(), *Path, *Component.GetName());
	}
	return Asset;
}
} // namespace

UStaticMeshComponent::UStaticMeshComponent()
{
	SetMobility(EComponentMobility::Static);
}

// Returns whether the mesh changed; setting the same mesh again sends no notice.
bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* Mesh)
{
	if (Mesh == StaticMesh)
	{
		return false;
	}
	StaticMesh = Mesh;
	NotifyChanged(EPrimitiveChange::RenderState);
	return true;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
	const int32 MeshSlots = StaticMesh ? StaticMesh->GetStaticMaterials().Num() : 0;
	// A mesh with 2 slots and 3 overrides gives 3.
	return FMath::Max(MeshSlots, UPrimitiveComponent::GetNumMaterials());
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 Slot) const
{
	if (UMaterialInterface* Override = UPrimitiveComponent::GetMaterial(Slot))
	{
		return Override;
	}
	return StaticMesh ? StaticMesh->GetMaterial(Slot) : nullptr;
}

void UStaticMeshComponent::OnRegister()
{
	// Comes first, so that listeners told of the registration find the mesh and materials in
	// place.
	LoadAssetPaths();
	UPrimitiveComponent::OnRegister();
}

void UStaticMeshComponent::LoadAssetPaths()
{
	if (!StaticMesh && !StaticMeshPath.IsEmpty())
	{
		StaticMesh = LoadForActor<UStaticMesh>(StaticMeshPath, *this);
	}
	for (int32 Slot = 0; Slot < MaterialPaths.Num(); ++Slot)
	{
		// The base version sees overrides only. The one in this class would also return the mesh's
		// own material, and the path would then be skipped.
		if (MaterialPaths[Slot].IsEmpty() || UPrimitiveComponent::GetMaterial(Slot))
		{
			continue;
		}
		if (UMaterialInterface* Material = LoadForActor<UMaterialInterface>(MaterialPaths[Slot], *this))
		{
			// StoreMaterial sends no notice; the Registered one follows from OnRegister.
			StoreMaterial(Slot, Material);
		}
	}
}
