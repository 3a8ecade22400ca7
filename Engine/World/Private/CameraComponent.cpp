/*
 * Declares UCameraComponent to the class system as a kind of USceneComponent.
 */
#include "CameraComponent.h"

YORL_CLASS(UCameraComponent, USceneComponent, "/Script/Engine", "CameraComponent");
