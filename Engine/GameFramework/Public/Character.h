#pragma once

#include "Pawn.h"

class UCapsuleComponent;
class UCharacterMovementComponent;
class USkeletalMeshComponent;

// A pawn that walks: a capsule as its root (profile "Pawn"), a movement component, and a skeletal mesh component
// attached to the capsule.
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

protected:
	USkeletalMeshComponent* Mesh = nullptr;

private:
	UCapsuleComponent* CapsuleComponent = nullptr;
	UCharacterMovementComponent* CharacterMovement = nullptr;
};
