/*
 * Keeps a controller and its pawn linked one to one: Possess undoes the old links of both before
 * making the new one.
 */
#include "Controller.h"

#include "Pawn.h"

YORL_CLASS(AController, AActor, "/Script/Engine", "Controller");

void AController::Possess(APawn* InPawn)
{
	if (InPawn == GetPawn())
	{
		return;
	}
	UnPossess();
	if (!IsValid(InPawn))
	{
		return;
	}
	if (AController* Previous = InPawn->GetController())
	{
		Previous->UnPossess();
	}
	Pawn = InPawn;
	InPawn->PossessedBy(this);
	OnPossess(InPawn);
}

APawn* AController::GetPawn() const
{
	return Pawn.Get();
}

void AController::UnPossess()
{
	if (APawn* Current = GetPawn())
	{
		// Cleared first, so GetPawn is already null while UnPossessed and OnUnPossess run.
		Pawn.Reset();
		Current->UnPossessed();
		OnUnPossess();
	}
}
