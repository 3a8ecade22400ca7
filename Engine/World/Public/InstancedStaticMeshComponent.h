#pragma once

#include "StaticMeshComponent.h"

// One static mesh drawn at many transforms (instances), each colliding as the mesh does when collision is on.
// Instances are kept relative to the component; adding one costs O(1), clearing O(n).
class UInstancedStaticMeshComponent : public UStaticMeshComponent
{
public:
	// Returns the new instance's index. A world-space transform is converted into the component's space.
	int32 AddInstance(const FTransform& InstanceTransform, bool bWorldSpace = false);
	void ClearInstances();
	int32 GetInstanceCount() const { return PerInstanceTransforms.Num(); }
	// False when Index names no instance.
	bool GetInstanceTransform(int32 Index, FTransform& OutTransform, bool bWorldSpace = false) const;
	const TArray<FTransform>& GetInstanceTransforms() const { return PerInstanceTransforms; }

	// Instances fade out from Start to End centimetres from the view; an End of 0 never culls.
	void SetCullDistances(int32 StartCullDistance, int32 EndCullDistance);
	int32 InstanceStartCullDistance = 0;
	int32 InstanceEndCullDistance = 0;

private:
	TArray<FTransform> PerInstanceTransforms;
};
