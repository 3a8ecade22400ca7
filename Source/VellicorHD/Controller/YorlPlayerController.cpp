#include "YorlPlayerController.h"

YORL_CLASS(AYorlPlayerController, APlayerController, "/Script/VellicorHD", "YorlPlayerController");

void AYorlPlayerController::BeginPlay()
{
	APlayerController::BeginPlay();
}

void AYorlPlayerController::PlayerTick(float DeltaTime)
{
	APlayerController::PlayerTick(DeltaTime);
}

void AYorlPlayerController::SetupInputComponent()
{
	APlayerController::SetupInputComponent();
}
