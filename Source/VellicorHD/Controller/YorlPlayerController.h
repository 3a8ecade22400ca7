#pragma once

#include "PlayerController.h"

// The player's controller. The game mode makes it the player's controller.
class AYorlPlayerController : public APlayerController
{
};
