/*
 * Advances a screen fade and copies a point of view from the owning controller's view target. The
 * first active camera component on the target wins; without one, the target's own transform is
 * used. A fade keeps only its end points and a clock that updates advance, and its amount is
 * worked out when asked for.
 */
#include "PlayerCameraManager.h"

#include "CameraComponent.h"
#include "PlayerController.h"
#include "UnrealMathUtility.h"

YORL_CLASS(APlayerCameraManager, AActor, "/Script/Engine", "PlayerCameraManager");

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
	AdvanceFade(DeltaTime);
	const APlayerController* Controller = GetOwningPlayerController();
	const AActor* Target = Controller ? Controller->GetViewTarget() : nullptr;
	if (!Target)
	{
		// The last point of view stays as it was, though the fade has already advanced.
		return;
	}
	TArray<UCameraComponent*> Cameras;
	Target->GetComponents(Cameras);
	for (const UCameraComponent* Camera : Cameras)
	{
		if (Camera->IsActive())
		{
			CameraLocation = Camera->GetComponentLocation();
			CameraRotation =
			    Camera->bUsePawnControlRotation ? Controller->GetControlRotation() : Camera->GetComponentRotation();
			FieldOfView = Camera->FieldOfView;
			return;
		}
	}
	// FieldOfView is left alone here, so it keeps the value of the last active camera.
	CameraLocation = Target->GetActorLocation();
	CameraRotation = Target->GetActorRotation();
}

APlayerController* APlayerCameraManager::GetOwningPlayerController() const
{
	return Cast<APlayerController>(GetOwner());
}

void APlayerCameraManager::StartCameraFade(float FromAlpha, float ToAlpha, float Duration, FLinearColor Color,
                                           bool bShouldFadeAudio, bool bHoldWhenFinished)
{
	(void)bShouldFadeAudio;
	bFading = true;
	bHoldFade = bHoldWhenFinished;
	FadeFrom = FromAlpha;
	FadeTo = ToAlpha;
	FadeDuration = Duration;
	FadeElapsed = 0.f;
	FadeColor = Color;
}

float APlayerCameraManager::GetFadeAmount() const
{
	if (!bFading)
	{
		return 0.f;
	}
	if (FadeDuration <= 0.f || FadeElapsed >= FadeDuration)
	{
		return FadeTo;
	}
	// A fade from 0 to 1 over 2 s gives 0.25 after 0.5 s.
	return FMath::Lerp(FadeFrom, FadeTo, FadeElapsed / FadeDuration);
}

void APlayerCameraManager::AdvanceFade(float DeltaTime)
{
	if (!bFading)
	{
		return;
	}
	// Tested before time is added, so FadeTo is still returned between the update that reaches the
	// end and the next one.
	if (FadeElapsed >= FadeDuration && !bHoldFade)
	{
		bFading = false;
		return;
	}
	FadeElapsed += DeltaTime;
}
