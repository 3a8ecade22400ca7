#include "StaticMeshComponent.h"

YORL_CLASS(UStaticMeshComponent, UPrimitiveComponent, "/Script/Engine", "StaticMeshComponent");

UStaticMeshComponent::UStaticMeshComponent()
{
	SetMobility(EComponentMobility::Static);
}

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
