/*
 * Registers the ground actor and gives it a bare scene root, without ticking.
 */
#include "YorlGround.h"

#include "SceneComponent.h"

YORL_CLASS(AYorlGround, AActor, "/Script/VellicorHD", "YorlGround");

AYorlGround::AYorlGround()
{
	PrimaryActorTick.bCanEverTick = false;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}
