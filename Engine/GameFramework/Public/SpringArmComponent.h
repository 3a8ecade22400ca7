#pragma once

#include "CollisionEnums.h"
#include "SceneComponent.h"

// A camera boom: it holds its children (a camera, attached at SocketName) TargetArmLength behind its origin along
// the arm's rotation, shifted by SocketOffset in the arm's frame, and pulls the end in where a sphere of radius
// ProbeSize swept from the origin on ProbeChannel would hit something (its own actor aside).
//
// The arm's rotation is the pawn's control rotation with bUsePawnControlRotation (and a controller), else the
// parent's rotation, keeping only the axes inherited (bInheritPitch/Yaw/Roll), turned by the arm's relative
// rotation. With camera lag the origin eases toward the component's place at CameraLagSpeed, with rotation lag
// the rotation toward the wanted one at CameraRotationLagSpeed, both on the world's (dilated) tick time; the first
// update and an update without lag start from where they are wanted.
//
// The arm updates in its tick; between ticks its end moves with the component.
class USpringArmComponent : public USceneComponent
{
public:
	// The name of the arm's end.
	static inline const FName SocketName{"SpringEndpoint"};

	USpringArmComponent();

	// Centimetres.
	float TargetArmLength = 300.f;
	FVector SocketOffset = FVector::ZeroVector;
	bool bDoCollisionTest = true;
	float ProbeSize = 18.f;
	ECollisionChannel ProbeChannel = ECC_Camera;

	bool bUsePawnControlRotation = false;
	bool bInheritPitch = true;
	bool bInheritYaw = true;
	bool bInheritRoll = true;

	bool bEnableCameraLag = false;
	bool bEnableCameraRotationLag = false;
	// Easing speeds, per second.
	float CameraLagSpeed = 10.f;
	float CameraRotationLagSpeed = 10.f;

	FTransform GetSocketTransform(FName InSocketName) const override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	// Places the end now; with bDoLag the lags ease over DeltaTime.
	void UpdateDesiredArmLocation(bool bDoLag, float DeltaTime);

private:
	FRotator TargetRotation() const;
	// The component's place and rotation, without scale.
	FTransform RigidTransform() const;

	FVector ArmOrigin = FVector::ZeroVector;
	FRotator ArmRotation = FRotator::ZeroRotator;
	bool bHasArmState = false;
	// The end relative to RigidTransform.
	FTransform EndRelative;
};
