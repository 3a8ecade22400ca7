/*
 * Makes the camera component the root, so moving the actor moves it.
 */
#include "CameraActor.h"

YORL_CLASS(ACameraActor, AActor, "/Script/Engine", "CameraActor");

ACameraActor::ACameraActor()
{
	CameraComponent = CreateDefaultSubobject<UCameraComponent>("CameraComponent");
	SetRootComponent(CameraComponent);
}
