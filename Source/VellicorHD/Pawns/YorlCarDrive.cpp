#include "YorlCar.h"

#include "BoxComponent.h"
#include "CameraComponent.h"
#include "City/YorlCity.h"
#include "City/YorlTile.h"
#include "Game/YorlAudio.h"
#include "HitResult.h"
#include "PlatformTime.h"
#include "SpringArmComponent.h"
#include "StaticMeshActor.h"
#include "StaticMeshComponent.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include <cmath>

namespace
{
// Map units to centimetres.
constexpr float CmPerMapUnit = 6.25f;

// The driving model. Throttle inputs within the dead zone count as none. Pressing against the motion brakes at
// BrakeFactor times the acceleration once faster than BrakeAboveCmS; the acceleration falls with the square of
// the speed share but never below MinAccelShare. Reverse is capped at ReverseShare of the top speed, gained at
// ReverseAccelShare of the acceleration; forward at OverTopShare. Coasting slows by CoastAccelShare of the
// acceleration plus CoastSpeedShare of the speed per second; the handbrake by HandbrakeAccelShare.
constexpr float InputDeadZone = 0.05f;
constexpr float BrakeAboveCmS = 50.f;
constexpr float BrakeFactor = 3.f;
constexpr float MinAccelShare = 0.05f;
constexpr float ReverseShare = 0.35f;
constexpr float ReverseAccelShare = 0.7f;
constexpr float OverTopShare = 1.05f;
constexpr float CoastAccelShare = 0.35f;
constexpr float CoastSpeedShare = 0.15f;
constexpr float HandbrakeAccelShare = 0.9f;
// Steering: the smoothing speeds toward more and toward less lock; the handbrake widens the lock by this factor;
// at top speed the lock shrinks by this share; full lock (radians); the wheelbase as a share of the length, and
// its least value (cm); Turn's neutral value.
constexpr float SteerInRate = 7.f;
constexpr float SteerOutRate = 11.f;
constexpr float HandbrakeSteerFactor = 1.25f;
constexpr float LockLossAtTop = 0.62f;
constexpr float FullLockRadians = 0.5934119f;
constexpr float WheelbaseShare = 0.62f;
constexpr float MinWheelbaseCm = 180.f;
constexpr float NeutralTurn = 2.6f;
// Grip: how fast sideways slide dies away (per second) at rest, how much less at top speed, and under the
// handbrake; the share of the lost slide also taken off the forward speed.
constexpr float GripAtRest = 10.f;
constexpr float GripLossAtTop = 4.f;
constexpr float HandbrakeGrip = 1.6f;
constexpr float SlideDrag = 0.08f;

// Collisions: a sweep that starts inside something is pushed out this much further than it is in (cm); a hit
// keeps this share of the velocity; impacts over this many cm/s (counted in hundreds) damage this car and a car
// it hit by these factors per hundred cm/s.
constexpr double PushOutSpareCm = 4.0;
constexpr double ImpactKeep = 0.82;
constexpr double ImpactDamageAbove = 6.0;
constexpr float OwnImpactDamage = 0.8f;
constexpr float OtherImpactDamage = 1.2f;

// Buildings: the probe points ahead and behind as a share of the half length; the margin as a share of the half
// width; the rectangles are taken in by this many map units on each side; a push carries this far past the edge
// (map units).
constexpr double ProbeShare = 0.75;
constexpr double MarginShare = 0.9;
constexpr double BuildingInsetPx = 2.0;
constexpr double PushPastPx = 0.5;
// A car put back on drivable ground keeps this much of its velocity, reversed.
constexpr double PutBackVelocity = -0.25;
// Cities whose water is drivable (dry lake beds).
constexpr const char* DesertCities[] = {"vegas", "oldvegas", "vegas_outskirts", "route66"};

// Props: the strike trace runs only this fast (cm/s), at most this often (s), from the nose this much lower (cm)
// and this many frames' travel ahead; a strike keeps this share of the velocity, sounds (volume, pitch) and kicks
// the nose up (degrees).
constexpr float PropSpeedCmS = 300.f;
constexpr double PropEverySeconds = 0.35;
constexpr double PropNoseDropCm = 10.0;
constexpr double PropReachFrames = 2.0;
constexpr double PropKeep = 0.88;
constexpr float PropVolume = 0.5f;
constexpr float PropPitch = 0.55f;
constexpr float PropKickDegrees = 2.f;

// The body's lean: roll per unit of speed times yaw rate and its limit, pitch per unit of acceleration and its
// limit (degrees), and their easing speeds.
constexpr float RollPerTurn = -0.0016f;
constexpr float MaxRollTilt = 6.f;
constexpr float PitchPerAccel = 0.0009f;
constexpr float MaxPitchTilt = 4.f;
constexpr float RollTiltRate = 6.f;
constexpr float PitchTiltRate = 5.f;

// The chase camera: the look returns after this many idle seconds, at this easing speed, to lead the steering by
// this many degrees at top speed and the slide by this share of its angle (the angle taken against at least this
// speed, cm/s); the arm pitches down from its base by this much at top speed and lengthens from its base, the
// field of view widens likewise, each at its easing speed.
constexpr float LookIdleSeconds = 1.2f;
constexpr float LookReturnRate = 2.5f;
constexpr float SteerLeadDegrees = -10.f;
constexpr float SlideLeadShare = 0.6f;
constexpr float SlideLeadMinSpeed = 300.f;
constexpr float ChasePitchBase = -10.f;
constexpr float ChasePitchAtTop = -3.f;
constexpr float ChaseArmBaseCm = 680.f;
constexpr float ChaseArmAtTopCm = 160.f;
constexpr float ChaseArmRate = 2.f;
constexpr float ChaseFovBase = 74.f;
constexpr float ChaseFovAtTop = 18.f;
constexpr float ChaseFovRate = 3.f;

FVector Flat(const FVector& V)
{
	return FVector(V.X, V.Y, 0.0);
}

FString NameOrNone(const UObject* Object)
{
	return Object ? Object->GetName() : FString("None");
}

// Value moved toward 0 by at most Step (Step >= 0).
float TowardZero(float Value, float Step)
{
	return FMath::Abs(Value) <= Step ? 0.f : Value - FMath::Sign(Value) * Step;
}

bool IsDesertCity(const FString& MapId)
{
	for (const char* Desert : DesertCities)
	{
		if (MapId.Equals(Desert, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}
} // namespace

float AYorlCar::SpeedAfterThrottle(float DeltaSeconds) const
{
	const float Accel = AccelPx * CmPerMapUnit;
	const float Top = FMath::Max(MaxSpeedPx * CmPerMapUnit, 1.f);
	const float Throttle = static_cast<float>(DriveInput.Y);
	float Next = Speed;
	if (Throttle > InputDeadZone)
	{
		Next += Next < -BrakeAboveCmS
		            ? BrakeFactor * Accel * Throttle * DeltaSeconds
		            : Accel * Throttle * FMath::Max(1.f - FMath::Square(Next / Top), MinAccelShare) * DeltaSeconds;
	}
	else if (Throttle < -InputDeadZone)
	{
		Next = Next > BrakeAboveCmS
		           ? Next + BrakeFactor * Accel * Throttle * DeltaSeconds
		           : FMath::Max(Next + ReverseAccelShare * Accel * Throttle * DeltaSeconds, -ReverseShare * Top);
	}
	else
	{
		Next = TowardZero(Next, (CoastAccelShare * Accel + CoastSpeedShare * FMath::Abs(Next)) * DeltaSeconds);
	}
	if (bHandbrake)
	{
		Next = TowardZero(Next, HandbrakeAccelShare * Accel * DeltaSeconds);
	}
	return FMath::Clamp(Next, -ReverseShare * Top, OverTopShare * Top);
}

void AYorlCar::TakeVelocity(const FVector& Velocity)
{
	Speed = static_cast<float>(Velocity | GetActorForwardVector());
	SideSpeed = static_cast<float>(Velocity | GetActorRightVector());
}

void AYorlCar::TickDrive(float DeltaSeconds)
{
	const float Steer = static_cast<float>(DriveInput.X);
	SteerSm = FMath::FInterpTo(SteerSm, Steer, DeltaSeconds,
	                           FMath::Abs(Steer) > FMath::Abs(SteerSm) ? SteerInRate : SteerOutRate);

	const float Top = FMath::Max(MaxSpeedPx * CmPerMapUnit, 1.f);
	const float Forward = SpeedAfterThrottle(DeltaSeconds);
	const float SpeedShare = FMath::Clamp(FMath::Abs(Forward) / Top, 0.f, 1.f);

	// The yaw rate of a car of this wheelbase at this speed and lock; the lock shrinks with the speed.
	const float Wheelbase = FMath::Max(LengthM * 100.f * WheelbaseShare, MinWheelbaseCm);
	const float Lock = SteerSm * (bHandbrake ? HandbrakeSteerFactor : 1.f) * (1.f - LockLossAtTop * SpeedShare);
	const float YawRate = (Turn / NeutralTurn) * (Forward / Wheelbase) * std::tan(Lock * FullLockRadians);
	const FVector Carried = GetActorForwardVector() * Forward + GetActorRightVector() * SideSpeed;
	AddActorWorldRotation(FRotator(0.0, FMath::RadiansToDegrees(YawRate) * DeltaSeconds, 0.0));

	// The tyres hold the car on its new heading, all but some of the sideways slide.
	TakeVelocity(Carried);
	const float Grip = bHandbrake ? HandbrakeGrip : GripAtRest - GripLossAtTop * SpeedShare;
	const float SlideLost = (1.f - std::exp(-Grip * DeltaSeconds)) * SideSpeed;
	SideSpeed -= SlideLost;
	Speed -= FMath::Sign(Speed) * SlideDrag * FMath::Abs(SlideLost);
	const float GripSpeed = Speed;
	const float GripSide = SideSpeed;

	FVector Velocity = Flat(GetActorForwardVector() * Speed + GetActorRightVector() * SideSpeed);
	SweepMove(Velocity * DeltaSeconds, Velocity);
	// A crash that wrecked the car hands it to the wreck's behaviour from here on.
	if (bWrecked)
	{
		return;
	}
	TakeVelocity(Velocity);
	if (KeepOutOfBuildings(Velocity))
	{
		++Hits;
		LastHit = "building";
	}
	if (bWrecked)
	{
		return;
	}
	StrikeProps(Velocity, DeltaSeconds);
	TakeVelocity(Velocity);
	SettleOnGround(DeltaSeconds);

	const float Acceleration = (Speed - PrevSpeed) / FMath::Max(DeltaSeconds, 0.001f);
	PrevSpeed = Speed;
	RollTilt = FMath::FInterpTo(RollTilt, FMath::Clamp(GripSpeed * YawRate * RollPerTurn, -MaxRollTilt, MaxRollTilt),
	                            DeltaSeconds, RollTiltRate);
	PitchTilt = FMath::FInterpTo(PitchTilt, FMath::Clamp(PitchPerAccel * Acceleration, -MaxPitchTilt, MaxPitchTilt),
	                             DeltaSeconds, PitchTiltRate);
	Body->SetRelativeRotation(FRotator(PitchTilt + GroundPitch, ModelYaw, RollTilt + GroundRoll));

	FollowWithCamera(DeltaSeconds, SpeedShare, GripSpeed, GripSide);
}

void AYorlCar::SweepMove(const FVector& Delta, FVector& Velocity)
{
	if (Delta.IsNearlyZero())
	{
		return;
	}
	FHitResult Hit;
	SetActorLocation(GetActorLocation() + Delta, true, &Hit);
	if (Hit.bStartPenetrating)
	{
		const FVector Out = Flat(Hit.Normal).GetSafeNormal() * (Hit.PenetrationDepth + PushOutSpareCm);
		SetActorLocation(GetActorLocation() + Out);
		SetActorLocation(GetActorLocation() + Delta, true, &Hit);
	}
	if (!Hit.bBlockingHit)
	{
		return;
	}
	++Hits;
	LastHit = NameOrNone(Hit.GetActor()) + "." + NameOrNone(Hit.GetComponent());
	const FVector Normal = Flat(Hit.ImpactNormal);
	const double Impact = FMath::Max(-(Velocity | Normal), 0.0);
	Velocity = (Velocity + Normal * Impact) * ImpactKeep;
	if (Impact / 100.0 > ImpactDamageAbove)
	{
		TakeHit(OwnImpactDamage * static_cast<float>(Impact / 100.0));
		if (AYorlCar* Other = Cast<AYorlCar>(Hit.GetActor()))
		{
			Other->TakeHit(OtherImpactDamage * static_cast<float>(Impact / 100.0));
		}
	}
	if (bWrecked)
	{
		return;
	}
	// The rest of the move slides along what it hit.
	const FVector Rest = Delta * (1.0 - Hit.Time);
	FHitResult Slide;
	SetActorLocation(GetActorLocation() + Rest - Hit.ImpactNormal * (Rest | Hit.ImpactNormal), true, &Slide);
}

bool AYorlCar::KeepOutOfBuildings(FVector& Velocity)
{
	const AYorlWorldSync* Director = World.Get();
	if (!City || !Director)
	{
		return false;
	}
	const FVector Extent = Box->GetScaledBoxExtent();
	const double Margin = Extent.Y * MarginShare / CmPerMapUnit;
	const double Sy = Director->Sy;
	const double Probes[] = {0.0, Extent.X * ProbeShare, -Extent.X * ProbeShare};
	bool bActed = false;
	// Each probe is taken where the car stands now, so a push out of one building is seen by the next test.
	for (const double Along : Probes)
	{
		for (const FYorlBuilding& Building : City->Buildings)
		{
			const FVector Probe = GetActorLocation() + GetActorForwardVector() * Along;
			const double X = Probe.X / CmPerMapUnit;
			const double Y = Probe.Y / (CmPerMapUnit * Sy);
			const double Left = Building.X + BuildingInsetPx - Margin;
			const double Right = Building.X + Building.W - BuildingInsetPx + Margin;
			const double Top = Building.Y + BuildingInsetPx - Margin;
			const double Bottom = Building.Y + Building.H - BuildingInsetPx + Margin;
			if (X <= Left || X >= Right || Y <= Top || Y >= Bottom)
			{
				continue;
			}
			const double Depth = FMath::Min(FMath::Min(X - Left, Right - X), FMath::Min(Y - Top, Bottom - Y));
			FVector Normal(0.0, FMath::Sign(Sy), 0.0);
			if (Depth == X - Left)
			{
				Normal = FVector(-1.0, 0.0, 0.0);
			}
			else if (Depth == Right - X)
			{
				Normal = FVector(1.0, 0.0, 0.0);
			}
			else if (Depth == Y - Top)
			{
				Normal = FVector(0.0, -FMath::Sign(Sy), 0.0);
			}
			const double Scale = Normal.Y != 0.0 ? FMath::Abs(Sy) : 1.0;
			AddActorWorldOffset(Normal * ((Depth + PushPastPx) * CmPerMapUnit * Scale));
			const double IntoWall = FMath::Max(-(Velocity | Normal), 0.0);
			Velocity = (Velocity + Normal * IntoWall) * ImpactKeep;
			bActed = true;
			if (IntoWall / 100.0 > ImpactDamageAbove)
			{
				TakeHit(OwnImpactDamage * static_cast<float>(IntoWall / 100.0));
				if (bWrecked)
				{
					return true;
				}
			}
		}
	}

	const FVector Location = GetActorLocation();
	int32 I = 0;
	int32 J = 0;
	const uint8 Tile = City->CellOf(FVector2D(Location.X / CmPerMapUnit, Location.Y / (CmPerMapUnit * Sy)), I, J)
	                       ? City->CodeAt(I, J)
	                       : YorlTile::Outside;
	const bool bDrivable = Tile != YorlTile::Outside && (Tile != YorlTile::Water || IsDesertCity(Director->MapId));
	if (bDrivable)
	{
		LastGood = Location;
	}
	else if (!LastGood.IsZero())
	{
		SetActorLocation(FVector(LastGood.X, LastGood.Y, Location.Z));
		Velocity *= PutBackVelocity;
		bActed = true;
	}
	return bActed;
}

void AYorlCar::StrikeProps(FVector& Velocity, float DeltaSeconds)
{
	const double Now = FPlatformTime::Seconds();
	if (!City || FMath::Abs(Speed) <= PropSpeedCmS || Now - LastPropHit <= PropEverySeconds)
	{
		return;
	}
	const FVector Nose = GetActorLocation() +
	                     GetActorForwardVector() * (FMath::Sign(Speed) * Box->GetScaledBoxExtent().X) -
	                     FVector(0.0, 0.0, PropNoseDropCm);
	const FVector Reach = Velocity.GetSafeNormal() * (PropReachFrames * FMath::Abs(Speed) * DeltaSeconds);
	FHitResult Hit;
	const FCollisionQueryParams Params("YorlCarProp", false, this);
	if (GetWorld()->LineTraceSingleByChannel(Hit, Nose, Nose + Reach, ECC_WorldStatic, Params) &&
	    Cast<AStaticMeshActor>(Hit.GetActor()))
	{
		LastPropHit = Now;
		Velocity *= PropKeep;
		YorlAudio::PlayAt(this, "sfx_punch", Hit.ImpactPoint, PropVolume, PropPitch);
		PitchTilt += PropKickDegrees;
	}
}

void AYorlCar::FollowWithCamera(float DeltaSeconds, float SpeedShare, float GripSpeed, float GripSide)
{
	LookIdle += DeltaSeconds;
	if (LookIdle > LookIdleSeconds)
	{
		const float SlideAngle =
		    FMath::RadiansToDegrees(std::atan2(GripSide, FMath::Max(FMath::Abs(GripSpeed), SlideLeadMinSpeed)));
		LookYaw = FMath::FInterpTo(LookYaw, SpeedShare * SteerLeadDegrees * SteerSm - SlideLeadShare * SlideAngle,
		                           DeltaSeconds, LookReturnRate);
	}
	Boom->SetRelativeRotation(FRotator(ChasePitchAtTop * SpeedShare + ChasePitchBase, LookYaw, 0.0));
	Boom->TargetArmLength = FMath::FInterpTo(Boom->TargetArmLength, ChaseArmBaseCm + ChaseArmAtTopCm * SpeedShare,
	                                         DeltaSeconds, ChaseArmRate);
	Camera->SetFieldOfView(
	    FMath::FInterpTo(Camera->FieldOfView, ChaseFovBase + ChaseFovAtTop * SpeedShare, DeltaSeconds, ChaseFovRate));
}
