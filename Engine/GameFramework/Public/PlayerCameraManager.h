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

	// --- Fade: a colour over the 3-D view and the HUD ---
	// The alpha runs linearly from FromAlpha to ToAlpha over Duration seconds of world time (dilated, advanced by
	// UpdateCamera); then it stays at ToAlpha when bHoldWhenFinished, else the fade ends. A Duration of 0 or less
	// jumps to ToAlpha at once. Sound is not faded.
	void StartCameraFade(float FromAlpha, float ToAlpha, float Duration, FLinearColor Color,
	                     bool bShouldFadeAudio = false, bool bHoldWhenFinished = false);
	void StopCameraFade() { bFading = false; }
	// The colour and alpha to lay over the view this frame; alpha 0 when no fade is on.
	FLinearColor GetFadeColor() const { return FadeColor; }
	float GetFadeAmount() const;

private:
	FVector CameraLocation = FVector::ZeroVector;
	FRotator CameraRotation = FRotator::ZeroRotator;
	float FieldOfView = 90.f;

	void AdvanceFade(float DeltaTime);

	bool bFading = false;
	bool bHoldFade = false;
	float FadeFrom = 0.f;
	float FadeTo = 0.f;
	float FadeDuration = 0.f;
	float FadeElapsed = 0.f;
	FLinearColor FadeColor = FLinearColor::Black;
};
