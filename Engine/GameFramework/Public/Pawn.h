#pragma once

#include "Actor.h"
#include "Controller.h"
#include "WeakObjectPtr.h"

// An actor a controller can possess. Movement input is gathered here for a movement component to consume.
class APawn : public AActor
{
public:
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
	TWeakObjectPtr<AController> Controller;
	FVector PendingMovementInput = FVector::ZeroVector;
	FVector LastMovementInput = FVector::ZeroVector;
};
