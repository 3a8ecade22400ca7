#pragma once

#include "Character.h"

// An NPC puppet: a person or creature of the simulation shown in the level.
class AYorlNpc : public ACharacter
{
};
