#pragma once

#include "Pawn.h"

class AYorlCharacter;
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

	// --- Damage, burning and the wreck (YorlCarDamage.cpp); the flight model of helicopters and planes
	// (YorlCarAir.cpp); the engine loop and the radio (YorlCarSound.cpp) ------------------------------------------
public:
	// Lowers Health by Damage: at 25 or less the vehicle starts burning (once) and explodes 4 s later, at 0 or less
	// it explodes at once. A wreck ignores hits.
	void TakeHit(float Damage);
	// Once: blows the vehicle up, hurting the people, the vehicles and the player nearby and throwing out its
	// driver, and leaves a charred wreck that jumps, rolls over and smoulders.
	void Explode();
	// The burn countdown with its flickering fire; explodes the vehicle when it runs out.
	void TickBurning(float DeltaSeconds);
	// What a wreck does instead of driving: its fire fades to a glow, it falls and lands, and its roll settles on
	// its roof or its wheels.
	void TickWreck(float DeltaSeconds);
	// Where the driver stands after getting out or being thrown out: beside the left door.
	FVector DriverExitSpot() const;

	// One step of the flight model: throttle, climb, the floor below, turning, the forward move, banking, the body's
	// attitude and the camera's look offset.
	void TickAir(float DeltaSeconds);

	// The engine's pitch and volume follow the speed; a radio track that ended is followed by another.
	void TickSound();
	// Plays a random track of the current station from a random point, as if the station had been on all along.
	void PlayRadio();
	// Tunes in the next station, or turns the radio off after the last one (off leads to the first).
	void NextStation();

	float Health = 100.f;
	bool bWrecked = false;
	// Seconds left before a burning vehicle explodes; -1 until it first burns.
	float BurnTimer = -1.f;
	// The fire of a burning vehicle and the blaze of a wreck; null until the first burn.
	UPointLightComponent* Fire = nullptr;
	// The wreck's roll spin, degrees per second (0 once it settled), and its roll so far, degrees.
	float SpinRate = 0.f;
	float SpinAngle = 0.f;
	// Sideways speed along the right vector, cm/s.
	float SideSpeed = 0.f;
	// The player character that got in, hidden and without collision while inside.
	AYorlCharacter* Driver = nullptr;
	// Steering (X, right positive) and throttle (Y), and an aircraft's climb input, each -1 to 1.
	FVector2D DriveInput = FVector2D::ZeroVector;
	float LiftInput = 0.f;
	// An aircraft's height above its floor (the ground below plus its half height), cm; 0 for cars.
	float Altitude = 0.f;
	// Seconds of the helicopter's bob, and the body's bank, degrees.
	float BobTime = 0.f;
	float Bank = 0.f;
	// The camera's yaw offset (degrees) and the seconds since the player last looked round.
	float LookYaw = 0.f;
	float LookIdle = 0.f;
	// The engine or rotor loop, and the radio.
	UAudioComponent* EngineSnd = nullptr;
	UAudioComponent* RadioSnd = nullptr;

private:
	// A light of the fire on the box's front, made the first time the vehicle burns or explodes.
	UPointLightComponent* MakeFire();
	// The blast's harm to the people, the vehicles and the player within reach.
	void HurtSurroundings();
	// Gives the player back the character when the player drives this vehicle.
	void ThrowOutDriver();
	// An aircraft's forward speed after the throttle, cm/s.
	float AirSpeedAfterThrottle(float DeltaSeconds) const;
	// The floor below the aircraft, cm: the ground plus its half height (and a centimetre of clearance), or the
	// floor found last when there is no ground below.
	double AirFloor() const;
};
