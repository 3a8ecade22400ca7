#pragma once

#include "Actor.h"
#include "Controller.h"
#include "WeakObjectPtr.h"

class APlayerController;
class UInputComponent;

// An actor a controller can possess. Movement input is gathered here for a movement component to consume.
class APawn : public AActor
{
public:
	// --- Player input -------------------------------------------------------------------------------------------
	// Called each time a player controller takes this pawn, with the fresh enhanced input component (also kept as
	// InputComponent) that the controller routes to while the pawn's input is enabled; it is dropped when the pawn
	// is let go.
	virtual void SetupPlayerInputComponent(UInputComponent*) {}
	UInputComponent* InputComponent = nullptr;
	// Takes the input component out of the controller's routing, or puts it back: its key and action bindings stop
	// or resume. Movement and control-rotation input given by code work either way. There is one player, so the
	// controller named is the one that routes.
	void DisableInput(APlayerController* PlayerController);
	void EnableInput(APlayerController* PlayerController);
	bool IsInputEnabled() const { return bInputEnabled; }

	AController* GetController() const { return Controller.Get(); }
	// Called by the controller that takes this pawn, and when it lets go.
	virtual void PossessedBy(AController* NewController);
	virtual void UnPossessed();

	// Adds Direction × Scale to the movement input of this frame.
	void AddMovementInput(const FVector& Direction, float Scale = 1.f);
	// The input gathered since the last call, which then starts again from zero.
	FVector ConsumeMovementInputVector();
	FVector GetPendingMovementInputVector() const { return PendingMovementInput; }
	// The input that the last consume returned (zero when none was given that frame).
	FVector GetLastMovementInputVector() const { return LastMovementInput; }

	// Turns the controller's control rotation: yaw += Value, pitch -= Value (a positive value looks down).
	void AddControllerYawInput(float Value);
	void AddControllerPitchInput(float Value);
	FRotator GetControlRotation() const;

	// The pawn's yaw follows the control rotation's.
	bool bUseControllerRotationYaw = false;

private:
	bool bInputEnabled = true;
	TWeakObjectPtr<AController> Controller;
	FVector PendingMovementInput = FVector::ZeroVector;
	FVector LastMovementInput = FVector::ZeroVector;
};
