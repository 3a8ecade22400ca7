#pragma once

#include "ActorComponent.h"
#include "CoreMinimal.h"

// How a character moves: the settings the game tunes and the velocity. The movement itself (walking, falling,
// the floor) is not simulated yet; these values are stored for it.
class UCharacterMovementComponent : public UActorComponent
{
public:
	float GravityScale = 1.f;
	float JumpZVelocity = 420.f;
	float MaxWalkSpeed = 600.f;
	float MaxAcceleration = 2048.f;
	float BrakingDecelerationWalking = 2048.f;
	float GroundFriction = 8.f;
	float BrakingFriction = 0.f;
	bool bUseSeparateBrakingFriction = false;
	float AirControl = 0.05f;
	// Degrees per second.
	FRotator RotationRate = FRotator(0.0, 360.0, 0.0);
	bool bOrientRotationToMovement = false;
	FVector Velocity = FVector::ZeroVector;
};
