#include "HUD.h"

#include "PlayerController.h"

YORL_CLASS(AHUD, AActor, "/Script/Engine", "HUD");

APlayerController* AHUD::GetOwningPlayerController() const
{
	return Cast<APlayerController>(GetOwner());
}
