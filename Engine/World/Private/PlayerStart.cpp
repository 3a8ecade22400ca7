/*
 * Gives the player start a plain root component to hold its transform.
 */
#include "PlayerStart.h"

#include "SceneComponent.h"

YORL_CLASS(APlayerStart, AActor, "/Script/Engine", "PlayerStart");

APlayerStart::APlayerStart()
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("SceneComponent"));
}
