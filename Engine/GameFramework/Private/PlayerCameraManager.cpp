#include "PlayerCameraManager.h"

#include "CameraComponent.h"
#include "PlayerController.h"

YORL_CLASS(APlayerCameraManager, AActor, "/Script/Engine", "PlayerCameraManager");

void APlayerCameraManager::UpdateCamera(float)
{
	const APlayerController* Controller = GetOwningPlayerController();
	const AActor* Target = Controller ? Controller->GetViewTarget() : nullptr;
	if (!Target)
	{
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
	CameraLocation = Target->GetActorLocation();
	CameraRotation = Target->GetActorRotation();
}

APlayerController* APlayerCameraManager::GetOwningPlayerController() const
{
	return Cast<APlayerController>(GetOwner());
}
