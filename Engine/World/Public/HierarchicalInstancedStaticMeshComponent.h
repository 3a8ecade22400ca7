#pragma once

#include "InstancedStaticMeshComponent.h"

// An instanced static mesh whose instances the renderer may group spatially; the same data and behaviour here.
class UHierarchicalInstancedStaticMeshComponent : public UInstancedStaticMeshComponent
{
};
