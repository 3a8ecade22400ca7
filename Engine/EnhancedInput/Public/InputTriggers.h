#pragma once

#include "CoreTypes.h"

// When an action's handlers are called. An action is on while its value is non-zero:
//   Started   the frame it comes on;
//   Triggered every frame it is on, the first included;
//   Completed the frame it goes off, with a zero value.
enum class ETriggerEvent : uint8
{
	Started,
	Triggered,
	Completed,
};
