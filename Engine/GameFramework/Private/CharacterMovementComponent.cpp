#include "CharacterMovementComponent.h"

YORL_CLASS(UCharacterMovementComponent, UActorComponent, "/Script/Engine", "CharacterMovementComponent");
