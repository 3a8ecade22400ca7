#include "YorlCar.h"

#include "BoxComponent.h"
#include "CameraComponent.h"
#include "HitResult.h"
#include "SpringArmComponent.h"
#include "StaticMeshComponent.h"
#include "World.h"

namespace
{
// Map units to centimetres, for the acceleration and the top speed.
constexpr float CmPerMapUnit = 6.25f;
// Throttle and lift inputs within this much of zero count as none.
constexpr float InputDeadZone = 0.05f;

// Braking and reversing: a plane brakes at this share of its acceleration; a helicopter with no throttle slows at
// this share; the fastest reverse of a helicopter as a share of its top speed (a plane does not reverse).
constexpr float PlaneBrakeShare = 0.6f;
constexpr float HeliCoastShare = 0.35f;
constexpr float HeliReverseShare = 0.4f;

// Climb rates per unit of climb input, cm/s. A plane above its lift speed (cm/s) climbs with a little lift of its
// own; slower it sinks whatever the input.
constexpr float HeliClimbRate = 900.f;
constexpr float PlaneClimbRate = 700.f;
constexpr float PlaneLiftSpeed = 750.f;
constexpr float PlaneOwnLift = 0.15f;
constexpr float PlaneSinkInput = -0.6f;

// The floor trace reaches this far down; the aircraft stays at most this high above its floor (cm).
constexpr double FloorTraceCm = 200000.0;
// The box rides this far above the ground at its floor (cm): a box resting right on the ground would run into it
// with every forward move, so a plane could never run up to take off.
constexpr double FloorClearanceCm = 1.0;
constexpr double CeilingCm = 40000.0;

// Turn rates at full steering, degrees per second; a helicopter on the ground (this high or lower, cm) turns at the
// share given.
constexpr float HeliTurnRate = 75.f;
constexpr float PlaneTurnRate = 55.f;
constexpr float HeliOnGroundCm = 40.f;
constexpr float HeliGroundTurnShare = 0.6f;

// A blocked forward move keeps this share of the speed.
constexpr float BlockedSpeedShare = 0.3f;

// The body's attitude: bank at full steering and its easing speed; a helicopter's nose-down pitch at top speed and
// its roll bob (cycles per radian of time, degrees, above this height in cm); a plane's pitch per unit of climb
// input and its limits (degrees).
constexpr float HeliBank = 14.f;
constexpr float PlaneBank = 30.f;
constexpr float BankRate = 3.f;
constexpr float HeliPitchAtTopSpeed = -12.f;
constexpr float HeliBobFrequency = 1.7f;
constexpr float HeliBobDegrees = 1.2f;
constexpr float HeliBobAboveCm = 30.f;
constexpr float PlanePitchPerClimb = 10.f;
constexpr float PlanePitchDown = -10.f;
constexpr float PlanePitchUp = 14.f;

// The chase camera: the look offset returns to straight behind after this many idle seconds, at this easing speed.
// The arm pitches down this much (degrees) and stretches from its base with the altitude (cm per cm), at its easing
// speed; the field of view widens from its base with the speed share (degrees).
constexpr float LookIdleSeconds = 1.2f;
constexpr float LookReturnRate = 2.5f;
constexpr double AirCameraPitch = -14.0;
constexpr float AirArmBaseCm = 1100.f;
constexpr float AirArmPerAltitude = 0.15f;
constexpr float AirArmRate = 2.f;
constexpr float AirFovBase = 80.f;
constexpr float AirFovAtTop = 10.f;
} // namespace

float AYorlCar::AirSpeedAfterThrottle(float DeltaSeconds) const
{
	const bool bHeli = Kind == 1;
	const float Accel = AccelPx * CmPerMapUnit;
	const float Top = MaxSpeedPx * CmPerMapUnit;
	const float Throttle = static_cast<float>(DriveInput.Y);
	float Next = Speed;
	if (Throttle > InputDeadZone)
	{
		Next += Accel * Throttle * DeltaSeconds;
	}
	else if (Throttle < -InputDeadZone)
	{
		Next += (bHeli ? 1.f : PlaneBrakeShare) * Accel * Throttle * DeltaSeconds;
	}
	else if (bHeli)
	{
		const float Slowing = HeliCoastShare * Accel * DeltaSeconds;
		Next = FMath::Abs(Next) <= Slowing ? 0.f : Next - FMath::Sign(Next) * Slowing;
	}
	return FMath::Clamp(Next, bHeli ? -HeliReverseShare * Top : 0.f, Top);
}

double AYorlCar::AirFloor() const
{
	const FVector Location = GetActorLocation();
	FHitResult Hit;
	const FCollisionQueryParams Params("YorlAir", false, this);
	if (!GetWorld()->LineTraceSingleByChannel(Hit, Location, Location - FVector(0.0, 0.0, FloorTraceCm),
	                                          ECC_WorldStatic, Params))
	{
		// No ground below (beyond the terrain's edge): taking the ground as far below would pull the aircraft
		// down to the trace's end in one step, so it keeps the floor it had.
		return Location.Z - Altitude;
	}
	return Hit.ImpactPoint.Z + static_cast<float>(Box->GetScaledBoxExtent().Z) + FloorClearanceCm;
}

void AYorlCar::TickAir(float DeltaSeconds)
{
	const bool bHeli = Kind == 1;
	const float Top = MaxSpeedPx * CmPerMapUnit;
	const float Steering = static_cast<float>(DriveInput.X);
	Speed = AirSpeedAfterThrottle(DeltaSeconds);

	const float ClimbInput = bHeli ? LiftInput : (Speed > PlaneLiftSpeed ? LiftInput + PlaneOwnLift : PlaneSinkInput);
	const float Climb = (bHeli ? HeliClimbRate : PlaneClimbRate) * ClimbInput;
	FVector Location = GetActorLocation();
	const double Floor = AirFloor();
	Location.Z = FMath::Clamp(Location.Z + Climb * DeltaSeconds, Floor, Floor + CeilingCm);
	Altitude = static_cast<float>(Location.Z - Floor);
	SetActorLocation(Location);

	const float TurnRate =
	    bHeli ? HeliTurnRate * (Altitude <= HeliOnGroundCm ? HeliGroundTurnShare : 1.f) : PlaneTurnRate;
	AddActorWorldRotation(FRotator(0.0, DeltaSeconds * Steering * TurnRate, 0.0));

	FHitResult Blocked;
	AddActorWorldOffset(GetActorForwardVector() * (Speed * DeltaSeconds), true, &Blocked);
	if (Blocked.bBlockingHit)
	{
		Speed *= BlockedSpeedShare;
	}

	Bank = FMath::FInterpTo(Bank, -Steering * (bHeli ? HeliBank : PlaneBank), DeltaSeconds, BankRate);
	BobTime += DeltaSeconds;
	float Pitch = 0.f;
	float Bob = 0.f;
	if (bHeli)
	{
		Pitch = FMath::Clamp(Speed / Top, -1.f, 1.f) * HeliPitchAtTopSpeed;
		if (Altitude > HeliBobAboveCm)
		{
			Bob = FMath::Sin(HeliBobFrequency * BobTime) * HeliBobDegrees;
		}
	}
	else
	{
		Pitch = FMath::Clamp(ClimbInput * PlanePitchPerClimb, PlanePitchDown, PlanePitchUp);
	}
	Body->SetRelativeRotation(FRotator(Pitch, ModelYaw, Bank + Bob));

	LookIdle += DeltaSeconds;
	if (LookIdle > LookIdleSeconds)
	{
		LookYaw = FMath::FInterpTo(LookYaw, 0.f, DeltaSeconds, LookReturnRate);
	}
	Boom->TargetArmLength =
	    FMath::FInterpTo(Boom->TargetArmLength, AirArmBaseCm + AirArmPerAltitude * Altitude, DeltaSeconds, AirArmRate);
	Boom->SetRelativeRotation(FRotator(AirCameraPitch, LookYaw, 0.0));
	Camera->SetFieldOfView(AirFovBase + AirFovAtTop * FMath::Clamp(Speed / Top, 0.f, 1.f));
}
