/*
 * The constructor only fills in the base class's defaults for pawn, HUD and controller, and adds
 * no other behaviour.
 */
#include "YorlGameMode.h"

#include "Controller/YorlPlayerController.h"
#include "Pawns/YorlCharacter.h"
#include "UI/YorlHUD.h"

YORL_CLASS(AYorlGameMode, AGameModeBase, "/Script/VellicorHD", "YorlGameMode");

AYorlGameMode::AYorlGameMode()
{
	DefaultPawnClass = StaticClass<AYorlCharacter>();
	HUDClass = StaticClass<AYorlHUD>();
	PlayerControllerClass = StaticClass<AYorlPlayerController>();
}
