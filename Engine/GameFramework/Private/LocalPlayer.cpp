/*
 * Links a player controller to its Enhanced Input subsystem through outers: the controller is this
 * object's outer, which is the subsystem's.
 */
#include "LocalPlayer.h"

#include "EnhancedInputLocalPlayerSubsystem.h"
#include "ObjectMacros.h"
#include "PlayerController.h"
#include "UObjectGlobals.h"

YORL_CLASS(ULocalPlayer, UObject, "/Script/Engine", "LocalPlayer");

ULocalPlayer::ULocalPlayer() : EnhancedInput(NewObject<UEnhancedInputLocalPlayerSubsystem>(this)) {}

APlayerController* ULocalPlayer::GetPlayerController() const
{
	return Cast<APlayerController>(GetOuter());
}
