/*
 * Gathers a pawn's movement and look input and keeps its link to a controller. Movement adds up
 * until ConsumeMovementInputVector takes it, while look input goes to the controller at once and
 * is lost without one.
 */
#include "Pawn.h"

#include "InputComponent.h"
#include "PlayerController.h"

YORL_CLASS(APawn, AActor, "/Script/Engine", "Pawn");

namespace
{
void AddControlRotationInput(AController* Controller, const FRotator& Delta)
{
	if (APlayerController* Player = Cast<APlayerController>(Controller))
	{
		Player->AddRotationInput(Delta);
	}
	else if (Controller)
	{
		Controller->SetControlRotation(Controller->GetControlRotation() + Delta);
	}
}
} // namespace

void APawn::PossessedBy(AController* NewController)
{
	Controller = NewController;
}

void APawn::UnPossessed()
{
	Controller.Reset();
	// The input component lasts for one possession, so old bindings do not carry over to the next
	// controller.
	if (InputComponent)
	{
		InputComponent->MarkAsGarbage();
		InputComponent = nullptr;
	}
}

void APawn::DisableInput(APlayerController*)
{
	bInputEnabled = false;
}

void APawn::EnableInput(APlayerController*)
{
	bInputEnabled = true;
}

void APawn::AddMovementInput(const FVector& Direction, float Scale)
{
	PendingMovementInput += Direction * Scale;
}

FVector APawn::ConsumeMovementInputVector()
{
	// Inputs of (1, 0, 0) and (0, 1, 0) come out as (1, 1, 0), unclamped; a second call before new
	// input returns zero.
	LastMovementInput = PendingMovementInput;
	PendingMovementInput = FVector::ZeroVector;
	return LastMovementInput;
}

void APawn::AddControllerYawInput(float Value)
{
	AddControlRotationInput(GetController(), FRotator(0.0, Value, 0.0));
}

void APawn::AddControllerPitchInput(float Value)
{
	// The sign is flipped: a value of 5 lowers the pitch by 5.
	AddControlRotationInput(GetController(), FRotator(-Value, 0.0, 0.0));
}

FRotator APawn::GetControlRotation() const
{
	const AController* Owner = GetController();
	return Owner ? Owner->GetControlRotation() : GetActorRotation();
}
