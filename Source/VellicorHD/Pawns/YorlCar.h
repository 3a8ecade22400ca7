#pragma once

#include "Pawn.h"

// A vehicle: a car, a helicopter or a plane, driven by the world or by the player.
class AYorlCar : public APawn
{
};
