#include "Character.h"

#include "CapsuleComponent.h"
#include "CharacterMovementComponent.h"
#include "SkeletalMeshComponent.h"

YORL_CLASS(ACharacter, APawn, "/Script/Engine", "Character");

ACharacter::ACharacter()
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>("CollisionCylinder");
	CapsuleComponent->InitCapsuleSize(DefaultCapsuleRadius, DefaultCapsuleHalfHeight);
	CapsuleComponent->SetCollisionProfileName("Pawn");
	SetRootComponent(CapsuleComponent);
	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>("CharMoveComp");
	// Made after the movement component, so that the pose of a tick follows that tick's movement.
	Mesh = CreateDefaultSubobject<USkeletalMeshComponent>("CharacterMesh");
	Mesh->SetupAttachment(CapsuleComponent);
}

void ACharacter::Jump()
{
	bPressedJump = true;
}

void ACharacter::StopJumping() {}
