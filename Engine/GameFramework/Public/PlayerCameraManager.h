#pragma once

#include "Actor.h"

class APlayerController;

// A player's point of view. Each frame after the ticks, UpdateCamera looks through the view target: its first
// active camera component (location, rotation, field of view), else the actor's own location and rotation.
class APlayerCameraManager : public AActor
{
public:
	// The pitch the control rotation is held within, in degrees.
	float ViewPitchMin = -89.9f;
	float ViewPitchMax = 89.9f;

	void UpdateCamera(float DeltaTime);
	FVector GetCameraLocation() const { return CameraLocation; }
	FRotator GetCameraRotation() const { return CameraRotation; }
	float GetFOVAngle() const { return FieldOfView; }

	APlayerController* GetOwningPlayerController() const;

private:
	FVector CameraLocation = FVector::ZeroVector;
	FRotator CameraRotation = FRotator::ZeroRotator;
	float FieldOfView = 90.f;
};
