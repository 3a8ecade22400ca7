#pragma once

#include "GameModeBase.h"

// The game's rules for every level: the player is an AYorlCharacter, controlled by an AYorlPlayerController, with
// an AYorlHUD.
class AYorlGameMode : public AGameModeBase
{
public:
	AYorlGameMode();
};
