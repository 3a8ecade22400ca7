/*
 * Holds a socket at the end of an arm that reaches back from the component. Each tick picks the
 * wanted rotation, eases the arm towards it, shortens the arm where a swept sphere hits something,
 * and stores the end relative to the component. The socket query applies that stored end to the
 * component's current transform, so the socket follows the component between ticks too.
 */
#include "SpringArmComponent.h"

#include "CollisionShape.h"
#include "ObjectMacros.h"
#include "Pawn.h"
#include "UnrealMathUtility.h"
#include "World.h"

YORL_CLASS(USpringArmComponent, USceneComponent, "/Script/Engine", "SpringArmComponent");

USpringArmComponent::USpringArmComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

FTransform USpringArmComponent::GetSocketTransform(FName InSocketName) const
{
	if (InSocketName != SocketName)
	{
		return USceneComponent::GetSocketTransform(InSocketName);
	}
	return EndRelative * RigidTransform();
}

void USpringArmComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                        FActorComponentTickFunction* ThisTickFunction)
{
	USceneComponent::TickComponent(DeltaTime, TickType, ThisTickFunction);
	UpdateDesiredArmLocation(true, DeltaTime);
}

void USpringArmComponent::UpdateDesiredArmLocation(bool bDoLag, float DeltaTime)
{
	const FRotator WantedRotation = TargetRotation();
	const FVector WantedOrigin = GetComponentLocation();
	// The first update has no earlier arm to ease from, so it snaps into place.
	const bool bLag = bDoLag && bHasArmState;
	ArmRotation = bLag && bEnableCameraRotationLag
	                  ? FMath::RInterpTo(ArmRotation, WantedRotation, DeltaTime, CameraRotationLagSpeed)
	                  : WantedRotation;
	ArmOrigin =
	    bLag && bEnableCameraLag ? FMath::VInterpTo(ArmOrigin, WantedOrigin, DeltaTime, CameraLagSpeed) : WantedOrigin;
	bHasArmState = true;

	// With no rotation, no offset and a length of 300, the end lies 300 behind the origin along X.
	FVector End = ArmOrigin - ArmRotation.Vector() * TargetArmLength + ArmRotation.RotateVector(SocketOffset);
	const UWorld* World = GetWorld();
	if (bDoCollisionTest && ProbeSize > 0.f && World)
	{
		FHitResult Hit;
		const FCollisionQueryParams Params("SpringArm", false, GetOwner());
		if (World->SweepSingleByChannel(Hit, WantedOrigin, End, FQuat::Identity, ProbeChannel,
		                                FCollisionShape::MakeSphere(ProbeSize), Params))
		{
			// Location is the centre of the sphere at the hit, so the end stays a probe radius off
			// the surface.
			End = Hit.Location;
		}
	}
	EndRelative = FTransform(ArmRotation, End).GetRelativeTransform(RigidTransform());
	// The socket can move while the component stands still, so attached children need this push.
	UpdateChildTransforms();
}

FRotator USpringArmComponent::TargetRotation() const
{
	const APawn* Pawn = Cast<APawn>(GetOwner());
	if (bUsePawnControlRotation && Pawn && Pawn->GetController())
	{
		return Pawn->GetControlRotation();
	}
	if (bInheritPitch && bInheritYaw && bInheritRoll)
	{
		return GetComponentRotation();
	}
	const USceneComponent* Parent = GetAttachParent();
	const FRotator ParentRotation =
	    Parent ? Parent->GetSocketTransform(GetAttachSocketName()).Rotator() : FRotator::ZeroRotator;
	// Axes that are not inherited count as zero: a parent at pitch 30 and yaw 90 with only yaw
	// inherited gives yaw 90, and the relative rotation is applied within that.
	const FRotator Inherited(bInheritPitch ? ParentRotation.Pitch : 0.0, bInheritYaw ? ParentRotation.Yaw : 0.0,
	                         bInheritRoll ? ParentRotation.Roll : 0.0);
	return (FQuat(Inherited) * FQuat(GetRelativeRotation())).Rotator();
}

// Leaves out the component's scale, so that it does not stretch the arm.
FTransform USpringArmComponent::RigidTransform() const
{
	return FTransform(GetComponentRotation(), GetComponentLocation());
}
