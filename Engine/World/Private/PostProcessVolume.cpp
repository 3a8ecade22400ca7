/*
 * Registers the post-process volume with two editable properties and gives it a plain scene
 * component as root.
 */
#include "PostProcessVolume.h"

#include "EditableProperty.h"
#include "SceneComponent.h"

YORL_CLASS(APostProcessVolume, AActor, "/Script/Engine", "PostProcessVolume");
YORL_PROPERTY(APostProcessVolume, Settings);
YORL_PROPERTY(APostProcessVolume, bUnbound);

APostProcessVolume::APostProcessVolume()
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("SceneComponent"));
}
