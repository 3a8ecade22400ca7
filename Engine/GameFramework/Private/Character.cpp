#include "Character.h"

#include "CapsuleComponent.h"
#include "CharacterMovementComponent.h"

YORL_CLASS(ACharacter, APawn, "/Script/Engine", "Character");

ACharacter::ACharacter()
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>("CollisionCylinder");
	CapsuleComponent->InitCapsuleSize(DefaultCapsuleRadius, DefaultCapsuleHalfHeight);
	CapsuleComponent->SetCollisionProfileName("Pawn");
	SetRootComponent(CapsuleComponent);
	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>("CharMoveComp");
}
