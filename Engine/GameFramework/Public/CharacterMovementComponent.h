#pragma once

#include "ActorComponent.h"
#include "CoreMinimal.h"

class ACharacter;
struct FHitResult;

enum EMovementMode : uint8
{
	// No movement and no gravity: the character stays where it is.
	MOVE_None,
	MOVE_Walking,
	MOVE_Falling,
};

// Moves its character every frame, kinematically, by sweeping the character's capsule through the world.
//
// Each update consumes the pawn's movement input (the sum of its AddMovementInput calls, taken at most 1 long and
// only across the ground) and then:
// - Walking: with input, friction turns the velocity toward the input and MaxAcceleration speeds it up to
//   MaxWalkSpeed x the input's length; a speed above that brakes down to it. Without input the braking friction
//   (BrakingFriction when bUseSeparateBrakingFriction, else GroundFriction) and BrakingDecelerationWalking slow it
//   to rest. The move follows walkable slopes, climbs steps up to MaxStepHeight, slides along walls, and keeps to
//   the floor found by a short downward sweep below the capsule (walkable when the floor's normal has Z >=
//   WalkableFloorZ), reaching as far as a walkable slope falls over the move; without such a floor it falls.
// - Falling: gravity (980 cm/s² x GravityScale) pulls it down and the input steers it with the AirControl share of
//   MaxAcceleration; it slides along what it meets and lands on a walkable floor.
// - A jump asked for by the character (ACharacter::Jump) sets the vertical speed to JumpZVelocity when walking.
// - Yaw: follows the control rotation's when the pawn's bUseControllerRotationYaw is set; otherwise, with
//   bOrientRotationToMovement, turns toward the input direction at RotationRate.Yaw.
//
// Nothing moves (the input is still consumed) in MOVE_None, while the character has no controller, and while its
// capsule's collision is off: a character put aside that way stays where it is.
class UCharacterMovementComponent : public UActorComponent
{
public:
	UCharacterMovementComponent();

	float GravityScale = 1.f;
	// cm/s.
	float JumpZVelocity = 420.f;
	float MaxWalkSpeed = 600.f;
	// cm/s².
	float MaxAcceleration = 2048.f;
	float BrakingDecelerationWalking = 2048.f;
	// 1/s.
	float GroundFriction = 8.f;
	float BrakingFriction = 0.f;
	bool bUseSeparateBrakingFriction = false;
	// 0..1.
	float AirControl = 0.05f;
	// Degrees per second.
	FRotator RotationRate = FRotator(0.0, 360.0, 0.0);
	bool bOrientRotationToMovement = false;
	// The smallest Z of a walkable floor's normal (about 45 degrees of slope), and the highest step climbed, cm.
	float WalkableFloorZ = 0.71f;
	float MaxStepHeight = 45.f;
	// cm/s; walking keeps it level.
	FVector Velocity = FVector::ZeroVector;

	EMovementMode GetMovementMode() const { return MovementMode; }
	bool IsMovingOnGround() const { return MovementMode == MOVE_Walking; }
	bool IsFalling() const { return MovementMode == MOVE_Falling; }
	// Walking drops the vertical speed; the next update looks for the floor and falls when there is none.
	void SetMovementMode(EMovementMode NewMode);
	// MOVE_None and zero velocity.
	void DisableMovement();
	void StopMovementImmediately() { Velocity = FVector::ZeroVector; }

	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
	ACharacter* GetCharacter() const;
	bool CanMove(const ACharacter& Character) const;
	// The pawn's input of this frame, level and at most 1 long.
	FVector ConsumeInput(ACharacter& Character) const;
	void UpdateWalkingVelocity(const FVector& Input, float DeltaTime);
	void UpdateFallingVelocity(const FVector& Input, float DeltaTime);
	void UpdateYaw(ACharacter& Character, const FVector& Input, float DeltaTime) const;
	void MoveWalking(ACharacter& Character, float DeltaTime);
	void MoveFalling(ACharacter& Character, const FVector& Delta);
	// Climbs over a low obstacle: up by MaxStepHeight, along Delta, down onto a walkable floor. False, with the
	// character back where it was, when there is no such floor beyond.
	bool StepUp(ACharacter& Character, const FVector& Delta);
	// Settles the character on the floor within Reach below it; without a walkable one it stays and falls.
	void FindFloor(ACharacter& Character, double Reach);
	// A swept move that first pushes the capsule out of anything it starts inside.
	bool SafeMove(ACharacter& Character, const FVector& Delta, FHitResult& OutHit) const;
	bool IsWalkable(const FHitResult& Hit) const;

	EMovementMode MovementMode = MOVE_Walking;
};
