#pragma once

#include "Pawn.h"

class UBoxComponent;
class UPointLightComponent;
class UStaticMeshComponent;
class UAudioComponent;

// A vehicle: a car (Kind 0), a helicopter (Kind 1) or a plane (any other Kind). The world drives it while bRemote
// is set, gliding it to the targets each snapshot gives; the player drives it once possessed.
class AYorlCar : public APawn
{
public:
	AYorlCar();

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	void PossessedBy(AController* NewController) override;

	// The stunt take-off: upward speed UpSpeed (cm/s), 20 cm up at once, airborne until it settles again.
	void Launch(float UpSpeed);
	// Turns the siren (its lights and sound) on or off.
	void SetSiren(bool bOn);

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
	// The remote glide's target (cm), yaw (degrees) and speed (cm/s), written by the world director.
	FVector RemoteTarget = FVector::ZeroVector;
	float RemoteYaw = 0.f;
	float RemoteSpeed = 0.f;
	bool bHasRemoteTarget = false;
	bool bAirborne = false;

	UPointLightComponent* SirenRed = nullptr;
	UPointLightComponent* SirenBlue = nullptr;
	UAudioComponent* SirenSnd = nullptr;
	bool bSiren = false;
};
