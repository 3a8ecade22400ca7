/*
 * Makes a static mesh component the root and forwards the mesh and material path properties to it.
 * The setters only store paths; the component loads them when it registers, so they have to be set
 * before that.
 */
#include "StaticMeshActor.h"

#include "EditableProperty.h"

YORL_CLASS(AStaticMeshActor, AActor, "/Script/Engine", "StaticMeshActor");
YORL_PROPERTY_SETTER(AStaticMeshActor, "StaticMesh", FString,
                     [](AStaticMeshActor& Actor, FString Path)
                     { Actor.GetStaticMeshComponent()->StaticMeshPath = std::move(Path); });
YORL_PROPERTY_SETTER(AStaticMeshActor, "Materials", TArray<FString>,
                     [](AStaticMeshActor& Actor, TArray<FString> Paths)
                     { Actor.GetStaticMeshComponent()->MaterialPaths = std::move(Paths); });

AStaticMeshActor::AStaticMeshActor()
{
	StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>("StaticMeshComponent");
	SetRootComponent(StaticMeshComponent);
}
