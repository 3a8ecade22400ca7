#pragma once

#include "Pawn.h"

class UCapsuleComponent;
class UCharacterMovementComponent;
class USkeletalMeshComponent;

// A pawn that walks: a capsule as its root (profile "Pawn"), a movement component, and a slot for the skeletal
// mesh attached to the capsule, which the animation module fills.
class ACharacter : public APawn
{
public:
	// The capsule's size before scale, in centimetres.
	static constexpr float DefaultCapsuleRadius = 34.f;
	static constexpr float DefaultCapsuleHalfHeight = 88.f;

	ACharacter();

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	// Null until the animation module provides skeletal meshes.
	USkeletalMeshComponent* GetMesh() const { return Mesh; }

protected:
	USkeletalMeshComponent* Mesh = nullptr;

private:
	UCapsuleComponent* CapsuleComponent = nullptr;
	UCharacterMovementComponent* CharacterMovement = nullptr;
};
