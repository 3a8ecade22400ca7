#include "Pawn.h"

YORL_CLASS(APawn, AActor, "/Script/Engine", "Pawn");

void APawn::PossessedBy(AController* NewController)
{
	Controller = NewController;
}

void APawn::UnPossessed()
{
	Controller.Reset();
}

void APawn::AddMovementInput(const FVector& Direction, float Scale)
{
	PendingMovementInput += Direction * Scale;
}

FVector APawn::ConsumeMovementInputVector()
{
	LastMovementInput = PendingMovementInput;
	PendingMovementInput = FVector::ZeroVector;
	return LastMovementInput;
}

void APawn::AddControllerYawInput(float Value)
{
	if (AController* Owner = GetController())
	{
		FRotator Rotation = Owner->GetControlRotation();
		Rotation.Yaw += Value;
		Owner->SetControlRotation(Rotation);
	}
}

void APawn::AddControllerPitchInput(float Value)
{
	if (AController* Owner = GetController())
	{
		FRotator Rotation = Owner->GetControlRotation();
		Rotation.Pitch -= Value;
		Owner->SetControlRotation(Rotation);
	}
}

FRotator APawn::GetControlRotation() const
{
	const AController* Owner = GetController();
	return Owner ? Owner->GetControlRotation() : GetActorRotation();
}
