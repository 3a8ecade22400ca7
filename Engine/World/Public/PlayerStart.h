#pragma once

#include "Actor.h"

// Where the game mode puts the player's pawn: the first player start of the level, in file order.
class APlayerStart : public AActor
{
public:
	APlayerStart();
};
