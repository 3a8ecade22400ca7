/*
 * Keeps a mesh's instances as transforms relative to the component and reports each change to
 * them. Callers may pass and read them in world space, which is converted on the way in and out.
 */
#include "InstancedStaticMeshComponent.h"

YORL_CLASS(UInstancedStaticMeshComponent, UStaticMeshComponent, "/Script/Engine", "InstancedStaticMeshComponent");

int32 UInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform, bool bWorldSpace)
{
	// With an unrotated, unscaled component at X = 100, a world instance at X = 130 is stored as
	// 30; GetInstanceTransform multiplies it back to 130.
	const int32 Index = PerInstanceTransforms.Add(
	    bWorldSpace ? InstanceTransform.GetRelativeTransform(GetComponentTransform()) : InstanceTransform);
	NotifyChanged(EPrimitiveChange::Geometry);
	return Index;
}

void UInstancedStaticMeshComponent::ClearInstances()
{
	PerInstanceTransforms.Reset();
	NotifyChanged(EPrimitiveChange::Geometry);
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(int32 Index, FTransform& OutTransform, bool bWorldSpace) const
{
	if (!PerInstanceTransforms.IsValidIndex(Index))
	{
		return false;
	}
	OutTransform = bWorldSpace ? PerInstanceTransforms[Index] * GetComponentTransform() : PerInstanceTransforms[Index];
	return true;
}

void UInstancedStaticMeshComponent::SetCullDistances(int32 StartCullDistance, int32 EndCullDistance)
{
	InstanceStartCullDistance = StartCullDistance;
	InstanceEndCullDistance = EndCullDistance;
	NotifyChanged(EPrimitiveChange::RenderState);
}
