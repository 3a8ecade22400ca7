#pragma once

#include "Pawn.h"
#include "WeakObjectPtr.h"

class AYorlCharacter;
class AYorlWorldSync;
class FInputActionValue;
class UAudioComponent;
class UBoxComponent;
class UCameraComponent;
class UInputAction;
class UInputComponent;
class UInputMappingContext;
class UPointLightComponent;
class USpringArmComponent;
class UStaticMeshComponent;
struct FYorlCity;

// A vehicle: a car (Kind 0), a helicopter (Kind 1) or a plane (any other Kind). The world drives it while bRemote
// is set, gliding it to the targets each snapshot gives; the player drives it once possessed.
//
// The collision box ("Box", the root) carries the vehicle; the mesh ("Body") hangs in it without collision, fitted
// at begin-play to the length LengthM. Every tick keeps the box on the ground under it (SettleOnGround), so a
// launched vehicle flies under gravity and lands by itself. The chase camera ("Camera") sits on a lagging arm
// ("Boom") behind and above the box.
//
// A vehicle that is not remote runs its model every tick, with the player's input while possessed and with none
// while parked: a car's arcade driving model (swept against the world, kept out of the city's buildings by their
// rectangles) or the flight model of helicopters and planes.
class AYorlCar : public APawn
{
public:
	AYorlCar();

	// Fits the mesh at ModelPath and the box to it.
	void BeginPlay() override;
	// A remote vehicle glides to its target once it has one; a car of its own settles (and flies once launched).
	void Tick(float DeltaSeconds) override;
	// The player takes the vehicle over: the world no longer drives it, and its siren goes off; the door sounds,
	// the engine starts, the radio plays and the driving keys are installed.
	void PossessedBy(AController* NewController) override;
	// The player let go: the input is dropped, the engine and the radio stop and the door sounds.
	void UnPossessed() override;
	// Installs the driving keys and binds their actions to the handlers below.
	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

	// Finds the level's world director and city once, and lets the box pass through the city's placed meshes when it
	// moves (the buildings are kept out by KeepOutOfBuildings instead). Tried again at each possession until found.
	void IgnoreCityMeshes();
	// Makes the driving actions and their context "YorlDriving" once and adds the context to the local player's
	// input (for a player controller only).
	void BuildInput();
	// Puts the driver out beside the left door and gives the player the character back, when there is a driver and
	// the vehicle is slow enough (or wrecked) and low enough.
	void GetOut();
	// Pushes the car out of any building rectangle of the city it stands in, taking the into-wall part off Velocity
	// (cm/s) and damaging the car on a hard impact, and puts it back where it last stood on drivable ground when it
	// reached water (outside the desert cities) or left the grid. True when it did either.
	bool KeepOutOfBuildings(FVector& Velocity);

	// The input handlers.
	void Drive(const FInputActionValue& Value);
	void DriveDone();
	void Handbrake(const FInputActionValue& Value);
	void Look(const FInputActionValue& Value);
	void Lift(const FInputActionValue& Value);
	void LiftDone();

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
	// Blocking hits and building push-outs while driving, and what was hit last: "<actor>.<component>" or
	// "building".
	int32 Hits = 0;
	FString LastHit;

	UBoxComponent* Box = nullptr;
	UStaticMeshComponent* Body = nullptr;
	USpringArmComponent* Boom = nullptr;
	UCameraComponent* Camera = nullptr;

	// The driving keys, made at the first possession.
	UInputMappingContext* Ctx = nullptr;
	UInputAction* DriveAction = nullptr;
	UInputAction* BrakeAction = nullptr;
	UInputAction* ExitAction = nullptr;
	UInputAction* LookAction = nullptr;
	UInputAction* LiftAction = nullptr;
	UInputAction* RadioAction = nullptr;
	// The handbrake key is held.
	bool bHandbrake = false;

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
	// The level's world director and its city, found at the first possession that finds them.
	TWeakObjectPtr<AYorlWorldSync> World;
	const FYorlCity* City = nullptr;
	// Where the car last stood over drivable ground; zero until it first did.
	FVector LastGood = FVector::ZeroVector;
	// Platform seconds of the last prop strike.
	double LastPropHit = 0.0;
	// The smoothed steering, -1 to 1.
	float SteerSm = 0.f;
	// The body's lean: the speed of the last step (cm/s) and the roll and pitch tilts (degrees).
	float PrevSpeed = 0.f;
	float RollTilt = 0.f;
	float PitchTilt = 0.f;

	UPointLightComponent* SirenRed = nullptr;
	UPointLightComponent* SirenBlue = nullptr;
	UAudioComponent* SirenSnd = nullptr;
	bool bSiren = false;

private:
	// --- The car driving model (YorlCarDrive.cpp) ---
	// One step of a car's driving model: throttle, steering and grip, the swept move with its collisions, the
	// buildings and props, the ground, the body's lean and the chase camera.
	void TickDrive(float DeltaSeconds);
	// Speed after the throttle, the brake and the handbrake, within the reverse and top speeds, cm/s.
	float SpeedAfterThrottle(float DeltaSeconds) const;
	// Sweeps the car by Delta, answering a blocking hit with damage, the loss of Velocity's into-wall part and a
	// slide along what it hit.
	void SweepMove(const FVector& Delta, FVector& Velocity);
	// The nose's glancing strike on a prop ahead, at most every so often.
	void StrikeProps(FVector& Velocity, float DeltaSeconds);
	// Speed and SideSpeed as Velocity's parts along the heading and to the right.
	void TakeVelocity(const FVector& Velocity);
	// The camera swings behind the car's slide and steering once the player stops looking round, and pulls back
	// and widens with the speed share SpeedShare.
	void FollowWithCamera(float DeltaSeconds, float SpeedShare, float GripSpeed, float GripSide);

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
