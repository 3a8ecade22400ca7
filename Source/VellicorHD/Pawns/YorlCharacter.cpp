#include "YorlCharacter.h"

YORL_CLASS(AYorlCharacter, ACharacter, "/Script/VellicorHD", "YorlCharacter");

AYorlCharacter::AYorlCharacter() = default;

void AYorlCharacter::BeginPlay() { ACharacter::BeginPlay(); }

void AYorlCharacter::Tick(float DeltaSeconds) { ACharacter::Tick(DeltaSeconds); }

void AYorlCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	ACharacter::SetupPlayerInputComponent(PlayerInputComponent);
}
