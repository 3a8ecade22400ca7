#pragma once

#include "HUD.h"

// The player's overlay. The game mode makes it the player's HUD.
class AYorlHUD : public AHUD
{
};
