#pragma once

#include "Pawn.h"

class UBoxComponent;
class UPointLightComponent;
class UStaticMeshComponent;
class UAudioComponent;

// A vehicle: a car (Kind 0), a helicopter (Kind 1) or a plane (any other Kind). The world drives it while bRemote
// is set, gliding it to the targets each snapshot gives; the player drives it once possessed.
//
// The collision box ("Box", the root) carries the vehicle; the mesh ("Body") hangs in it without collision, fitted
// at begin-play to the length LengthM. Every tick keeps the box on the ground under it (SettleOnGround), so a
// launched vehicle flies under gravity and lands by itself.
class AYorlCar : public APawn
{
public:
	AYorlCar();

	// Fits the mesh at ModelPath and the box to it.
	void BeginPlay() override;
	// A remote vehicle glides to its target once it has one; a car of its own settles (and flies once launched).
	void Tick(float DeltaSeconds) override;
	// The player takes the vehicle over: the world no longer drives it, and its siren goes off.
	void PossessedBy(AController* NewController) override;

	// The stunt take-off: upward speed UpSpeed (cm/s), 20 cm up at once, airborne until it settles again.
	void Launch(float UpSpeed);
	// Turns the siren (its lights and sound) on or off.
	void SetSiren(bool bOn);

	// Loads the mesh at ModelPath into Body, scales it to LengthM along its longer horizontal side and fits the box
	// round it: centred, with the mesh's lowest point hanging 32 cm below the box. Nothing for an empty or missing
	// path: the default box stays and Body stays empty.
	void ApplyModel();
	// Puts the box on the ground found by four corner traces, tilting the body with it, or lets the vehicle fall
	// (or fly, after a launch) under gravity. A vehicle that fell far with no ground under it is put back above
	// the last place it stood, stopped.
	void SettleOnGround(float DeltaSeconds);
	// Flashes the siren lights while the siren is on: two short flashes of each colour per cycle, blue half a cycle
	// after red, each vehicle at its own phase.
	void TickSiren();

	// Exploded vehicles of every kind over the whole run.
	static int32 Wrecks;

	float AccelPx = 380.f;
	float MaxSpeedPx = 440.f;
	float Turn = 2.6f;
	// The object path of the vehicle's static mesh, loaded and fitted at begin-play.
	FString ModelPath;
	float ModelYaw = 0.f;
	// Length of the vehicle in metres (its longer horizontal side).
	float LengthM = 3.4f;
	int32 Kind = 0;

	UBoxComponent* Box = nullptr;
	UStaticMeshComponent* Body = nullptr;

	// Driven by the world simulation; cleared when the player takes the vehicle over.
	bool bRemote = false;
	// Forward speed along the heading, cm/s, negative when reversing.
	float Speed = 0.f;
	// Upward speed while airborne, cm/s.
	float VerticalVel = 0.f;
	// The body's pitch and roll fitted to the ground, degrees.
	float GroundPitch = 0.f;
	float GroundRoll = 0.f;
	// The remote glide's target (cm), yaw (degrees) and speed (cm/s), written by the world director.
	FVector RemoteTarget = FVector::ZeroVector;
	float RemoteYaw = 0.f;
	float RemoteSpeed = 0.f;
	bool bHasRemoteTarget = false;
	bool bAirborne = false;
	// Where the vehicle last settled; zero until it first did.
	FVector LastGround = FVector::ZeroVector;

	UPointLightComponent* SirenRed = nullptr;
	UPointLightComponent* SirenBlue = nullptr;
	UAudioComponent* SirenSnd = nullptr;
	bool bSiren = false;

private:
	// One step toward RemoteTarget in X and Y and toward RemoteYaw, taking RemoteSpeed.
	void GlideToRemoteTarget(float DeltaSeconds);
	// Body turned by ModelYaw and tilted by the ground.
	void TiltBodyToGround();
	// Makes the siren's lights and loop the first time the siren goes on.
	void MakeSiren();
	UPointLightComponent* MakeSirenLight(const FVector& Place, const FLinearColor& Colour);
};
