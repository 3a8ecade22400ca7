#pragma once

#include "Actor.h"

class UAnimSequence;
class UCapsuleComponent;
class USkeletalMeshComponent;
class UYorlAnim;

// An NPC puppet: the visible body of one simulated person or beast. It follows orders only: the world director
// spawns it for an NPC of the snapshot and tells it where to go (SetTarget) and what to do (SetState); it glides
// there, keeps its feet on the ground, turns and animates. Blows make it flinch and shout; a vanished NPC that was
// hurt just before falls as a ragdoll (Die).
class AYorlNpc : public AActor
{
public:
	AYorlNpc();

	// Gives the puppet a look: its skeletal mesh, height and six animations (nothing when the look is unchanged).
	void SetLook(const FString& NewLook);
	// Stores the glide target (only X and Y count); with bSnap the puppet jumps there at once and probes the ground.
	void SetTarget(const FVector& NewTarget, bool bSnap);
	// "", "look" (a civilian may chatter), "aim" and "fire" (the pistol pose; a beast lunges); unchanged: nothing.
	void SetState(const FString& NewState);
	// The reaction to a blow from HitFrom (a world position; the zero vector for no knock-back).
	void Flinch(const FVector& HitFrom);
	// Once: the body falls as a ragdoll pushed away from HitFrom and goes after 9 s.
	void Die(const FVector& HitFrom, float Force);
	// Says Text: it becomes the speech bubble's line from now on.
	void Say(const FString& Text);

	void Tick(float DeltaSeconds) override;

	// Set once by Die; a dead puppet no longer glides.
	bool bDead = false;
	// The simulation's NPC id.
	int64 Id = 0;
	// Platform seconds of the last Flinch; 0 until the first.
	double LastHitAt = 0.0;
	// The snapshot's NPC kind ("civilian", "cop", a "dino_" kind...); empty for none.
	FString Role;
	// The last line said, and the world time when it was said.
	FString Speech;
	double SpeechAt = 0.0;

	USkeletalMeshComponent* Body = nullptr;
	UCapsuleComponent* Bump = nullptr;
	UAnimSequence* Idle = nullptr;
	UAnimSequence* Walk = nullptr;
	UAnimSequence* Hit = nullptr;
	UAnimSequence* Run = nullptr;
	UAnimSequence* AimPistol = nullptr;
	UAnimSequence* ShootPistol = nullptr;
	// The body's animation instance; null until a look is set.
	UYorlAnim* Anim = nullptr;

	// Extra velocity on top of the glide (a knock-back or a lunge), cm/s, decaying to zero.
	FVector Knock = FVector::ZeroVector;
	FString State;
	// Smoothed glide speed, cm/s.
	float Speed = 0.f;
	FString Look;
	FVector Target = FVector::ZeroVector;
	// Height of the last ground hit, cm.
	float GroundZ = 0.f;
	// Seconds since the last ground probe; 99 forces one on the next tick.
	float ProbeTimer = 99.f;

private:
	// Civilians and puppets without a role chatter and shout.
	bool IsBystander() const;
	bool IsBeast() const;
	// Traces for the ground under Where every few tenths of a second; keeps GroundZ when nothing is hit.
	void ProbeGround(const FVector& Where, float DeltaSeconds);
	// Turns toward the player while in a state, else toward its target when it walks fast enough.
	void Face(const FVector& Where, const FVector& ToTarget, float MeasuredSpeed, float DeltaSeconds);
};
