/*
 * Declares the hierarchical variant to the class system, derived from
 * UInstancedStaticMeshComponent.
 */
#include "HierarchicalInstancedStaticMeshComponent.h"

YORL_CLASS(UHierarchicalInstancedStaticMeshComponent, UInstancedStaticMeshComponent, "/Script/Engine",
           "HierarchicalInstancedStaticMeshComponent");
