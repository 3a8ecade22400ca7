#include "CharacterMovementComponent.h"

#include "CapsuleComponent.h"
#include "Character.h"
#include "HitResult.h"
#include "Logging.h"

#include <cmath>

YORL_CLASS(UCharacterMovementComponent, UActorComponent, "/Script/Engine", "CharacterMovementComponent");

DEFINE_LOG_CATEGORY_STATIC(LogCharacterMovement)

namespace
{
// Gravity before GravityScale, cm/s².
constexpr double GravityZ = -980.0;
// Moves shorter than this are not swept, cm.
constexpr double MinMoveCm = 1e-3;
// How far beyond an overlap the capsule is pushed out of it, cm.
constexpr double PushOutMarginCm = 0.2;
// A move that continues along a surface it hit also leaves it by this much, cm: a sweep stops a little short of a
// contact along its way, which is next to nothing away from a surface it grazes, and the next sweep would stop at
// once.
constexpr double SurfaceGapCm = 0.1;
// The floor probe reaches this much further down than a walkable slope can fall over the frame's move, cm.
constexpr double FloorProbeMarginCm = 2.0;
// A step up carries the capsule at least this much further than the point where its rounded bottom meets the edge
// as a walkable floor, cm.
constexpr double StepOverMarginCm = 1.0;

bool IsFinite(const FVector& V)
{
	return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z);
}

FVector Level(const FVector& V)
{
	return FVector(V.X, V.Y, 0.0);
}

FVector ClampedToSize(const FVector& V, double MaxSize)
{
	const double Size = V.Size();
	return Size > MaxSize && Size > 0.0 ? V * (MaxSize / Size) : V;
}

// V slowed by Friction (per second, in proportion to the speed) and a constant Deceleration over DeltaTime, down to
// FloorSpeed at the least; it never turns round.
FVector Braked(const FVector& V, double Friction, double Deceleration, double DeltaTime, double FloorSpeed)
{
	const double Speed = V.Size();
	if (Speed <= FloorSpeed || Speed <= 0.0)
	{
		return V;
	}
	const double NewSpeed = FMath::Max(Speed - (Friction * Speed + Deceleration) * DeltaTime, FloorSpeed);
	return V * (FMath::Max(NewSpeed, 0.0) / Speed);
}

// The part of V along the plane whose normal is Normal, when V points into it; V otherwise.
FVector AlongPlane(const FVector& V, const FVector& Normal)
{
	const double Into = V | Normal;
	return Into < 0.0 ? V - Normal * Into : V;
}

// The rest of a move that hit a surface, turned along it and off it by the gap.
FVector SlidAlong(const FVector& Remaining, const FVector& Normal)
{
	return AlongPlane(Remaining, Normal) + Normal * SurfaceGapCm;
}
} // namespace

UCharacterMovementComponent::UCharacterMovementComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMode)
{
	MovementMode = NewMode;
	if (NewMode == MOVE_Walking)
	{
		Velocity.Z = 0.0;
	}
}

void UCharacterMovementComponent::DisableMovement()
{
	MovementMode = MOVE_None;
	StopMovementImmediately();
}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick, FActorComponentTickFunction*)
{
	ACharacter* Character = GetCharacter();
	if (!Character)
	{
		return;
	}
	const FVector Input = ConsumeInput(*Character);
	const bool bJump = Character->bPressedJump;
	Character->bPressedJump = false;
	if (DeltaTime <= 0.f || !CanMove(*Character))
	{
		return;
	}
	UpdateYaw(*Character, Input, DeltaTime);
	if (bJump && IsMovingOnGround())
	{
		Velocity.Z = JumpZVelocity;
		MovementMode = MOVE_Falling;
	}
	if (IsMovingOnGround())
	{
		UpdateWalkingVelocity(Input, DeltaTime);
		MoveWalking(*Character, DeltaTime);
		return;
	}
	const FVector Before = Velocity;
	UpdateFallingVelocity(Input, DeltaTime);
	// The mean of the velocities at both ends: the exact path under constant gravity.
	MoveFalling(*Character, (Before + Velocity) * (0.5 * DeltaTime));
}

ACharacter* UCharacterMovementComponent::GetCharacter() const
{
	return Cast<ACharacter>(GetOwner());
}

bool UCharacterMovementComponent::CanMove(const ACharacter& Character) const
{
	const UCapsuleComponent* Capsule = Character.GetCapsuleComponent();
	return MovementMode != MOVE_None && Character.GetController() && Capsule && Capsule->IsRegistered() &&
	       Capsule->IsCollisionEnabled();
}

FVector UCharacterMovementComponent::ConsumeInput(ACharacter& Character) const
{
	const FVector Input = Character.ConsumeMovementInputVector();
	if (!IsFinite(Input))
	{
		UE_LOG(LogCharacterMovement, Warning, "%s: movement input that is not a number is ignored",
		       *Character.GetName());
		return FVector::ZeroVector;
	}
	return ClampedToSize(Level(Input), 1.0);
}

void UCharacterMovementComponent::UpdateWalkingVelocity(const FVector& Input, float DeltaTime)
{
	FVector V = Level(Velocity);
	if (Input.IsNearlyZero())
	{
		const double Friction = bUseSeparateBrakingFriction ? BrakingFriction : GroundFriction;
		Velocity = Braked(V, Friction, BrakingDecelerationWalking, DeltaTime, 0.0);
		return;
	}
	const FVector Direction = Input.GetSafeNormal();
	const double MaxSpeed = MaxWalkSpeed * Input.Size();
	const double Speed = V.Size();
	// Friction turns the velocity toward the input.
	V -= (V - Direction * Speed) * FMath::Min(double(GroundFriction) * DeltaTime, 1.0);
	Velocity = Speed > MaxSpeed ? Braked(V, GroundFriction, BrakingDecelerationWalking, DeltaTime, MaxSpeed)
	                            : ClampedToSize(V + Direction * (MaxAcceleration * DeltaTime), MaxSpeed);
}

void UCharacterMovementComponent::UpdateFallingVelocity(const FVector& Input, float DeltaTime)
{
	const FVector Horizontal = Level(Velocity);
	const FVector Steered = Horizontal + Input * (MaxAcceleration * AirControl * DeltaTime);
	// Steering never carries the character faster than it walks, nor slows what it already has.
	const FVector Limited = ClampedToSize(Steered, FMath::Max(double(MaxWalkSpeed), Horizontal.Size()));
	Velocity = FVector(Limited.X, Limited.Y, Velocity.Z + GravityZ * GravityScale * DeltaTime);
}

void UCharacterMovementComponent::UpdateYaw(ACharacter& Character, const FVector& Input, float DeltaTime) const
{
	FRotator Rotation = Character.GetActorRotation();
	if (Character.bUseControllerRotationYaw)
	{
		Rotation.Yaw = Character.GetControlRotation().Yaw;
	}
	else if (bOrientRotationToMovement && !Input.IsNearlyZero())
	{
		const double Turn = FRotator::NormalizeAxis(Input.Rotation().Yaw - Rotation.Yaw);
		const double MaxTurn = FMath::Max(RotationRate.Yaw, 0.0) * DeltaTime;
		Rotation.Yaw = FRotator::NormalizeAxis(Rotation.Yaw + FMath::Clamp(Turn, -MaxTurn, MaxTurn));
	}
	else
	{
		return;
	}
	Character.SetActorRotation(Rotation);
}

void UCharacterMovementComponent::MoveWalking(ACharacter& Character, float DeltaTime)
{
	const FVector Start = Character.GetActorLocation();
	const FVector Delta = Velocity * DeltaTime;
	FHitResult Hit;
	if (Delta.Size() > MinMoveCm && SafeMove(Character, Delta, Hit))
	{
		FVector Remaining = Delta * (1.0 - Hit.Time);
		if (IsWalkable(Hit))
		{
			// Up the slope, keeping the move's ground distance.
			Remaining.Z = -(Hit.Normal.X * Remaining.X + Hit.Normal.Y * Remaining.Y) / Hit.Normal.Z;
			SafeMove(Character, Remaining + Hit.Normal * SurfaceGapCm, Hit);
		}
		else if (!StepUp(Character, Remaining))
		{
			// Along the wall, level.
			const FVector WallNormal = Level(Hit.Normal).GetSafeNormal();
			Velocity = AlongPlane(Velocity, WallNormal);
			SafeMove(Character, SlidAlong(Remaining, WallNormal), Hit);
		}
	}
	// A walkable slope falls by at most about its run.
	const double Run = FVector::Dist2D(Start, Character.GetActorLocation());
	FindFloor(Character, FMath::Min(Run + FloorProbeMarginCm, double(MaxStepHeight)));
}

void UCharacterMovementComponent::MoveFalling(ACharacter& Character, const FVector& Delta)
{
	FVector Remaining = Delta;
	// The first hit turns the move along the surface; the second ends it.
	for (int32 Leg = 0; Leg < 2 && Remaining.Size() > MinMoveCm; ++Leg)
	{
		FHitResult Hit;
		if (!SafeMove(Character, Remaining, Hit))
		{
			return;
		}
		if (IsWalkable(Hit) && Velocity.Z <= 0.0)
		{
			SetMovementMode(MOVE_Walking);
			return;
		}
		Velocity = AlongPlane(Velocity, Hit.Normal);
		Remaining = SlidAlong(Remaining * (1.0 - Hit.Time), Hit.Normal);
	}
}

bool UCharacterMovementComponent::StepUp(ACharacter& Character, const FVector& Delta)
{
	// The capsule's bottom meets an edge as a walkable floor once the edge lies within Reach of its axis; short moves
	// are carried that far over the edge, so that the character lands on the step rather than on its corner.
	const double Radius = Character.GetCapsuleComponent()->GetScaledCapsuleRadius();
	const double Reach = Radius * FMath::Sqrt(1.0 - FMath::Min(double(WalkableFloorZ * WalkableFloorZ), 1.0));
	const FVector Forward = Level(Delta).GetSafeNormal() * FMath::Max(Level(Delta).Size(),
	                                                                   Radius - Reach + StepOverMarginCm);
	const FVector Start = Character.GetActorLocation();
	FHitResult Hit;
	SafeMove(Character, FVector(0, 0, MaxStepHeight), Hit);
	const double Raised = Character.GetActorLocation().Z - Start.Z;
	if (!SafeMove(Character, Forward, Hit) &&
	    SafeMove(Character, FVector(0, 0, -Raised - MaxStepHeight), Hit) && IsWalkable(Hit))
	{
		return true;
	}
	Character.SetActorLocation(Start);
	return false;
}

void UCharacterMovementComponent::FindFloor(ACharacter& Character, double Reach)
{
	const FVector Start = Character.GetActorLocation();
	FHitResult Hit;
	if (SafeMove(Character, FVector(0, 0, -Reach), Hit) && IsWalkable(Hit))
	{
		return;
	}
	Character.SetActorLocation(Start);
	MovementMode = MOVE_Falling;
}

bool UCharacterMovementComponent::SafeMove(ACharacter& Character, const FVector& Delta, FHitResult& OutHit) const
{
	Character.SetActorLocation(Character.GetActorLocation() + Delta, true, &OutHit);
	if (OutHit.bStartPenetrating)
	{
		Character.SetActorLocation(Character.GetActorLocation() +
		                           OutHit.Normal * (OutHit.PenetrationDepth + PushOutMarginCm));
		Character.SetActorLocation(Character.GetActorLocation() + Delta, true, &OutHit);
	}
	return OutHit.bBlockingHit && !OutHit.bStartPenetrating;
}

bool UCharacterMovementComponent::IsWalkable(const FHitResult& Hit) const
{
	return Hit.bBlockingHit && Hit.Normal.Z >= WalkableFloorZ;
}
