#pragma once

#include "Character.h"

// The player character. The game mode makes it the player's pawn.
class AYorlCharacter : public ACharacter
{
};
