#pragma once

#include "Pawn.h"

class UCapsuleComponent;
class UCharacterMovementComponent;
class USkeletalMeshComponent;

// A pawn that walks: a capsule as its root (profile "Pawn"), a movement component that moves it every frame (see
// UCharacterMovementComponent), and a skeletal mesh component attached to the capsule.
class ACharacter : public APawn
{
public:
	// The capsule's size before scale, in centimetres.
	static constexpr float DefaultCapsuleRadius = 34.f;
	static constexpr float DefaultCapsuleHalfHeight = 88.f;

	ACharacter();

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	USkeletalMeshComponent* GetMesh() const { return Mesh; }

	// Asks for a jump, which the next movement update makes when the character is on the ground.
	virtual void Jump();
	// The end of the jump input. A jump is one push, so this changes nothing: a key pressed and let go within one
	// frame still jumps.
	virtual void StopJumping();
	// A jump has been asked for since the last movement update; that update clears it.
	bool bPressedJump = false;

protected:
	USkeletalMeshComponent* Mesh = nullptr;

private:
	UCapsuleComponent* CapsuleComponent = nullptr;
	UCharacterMovementComponent* CharacterMovement = nullptr;
};
