#pragma once

#include "InputCoreTypes.h"
#include "WindowEvent.h"

class FInputEventQueue;

// Turns the window's events into the input queue's: keys and mouse buttons by the engine's key names, mouse motion
// as the Mouse2D axis with Y turned to point up (moving the mouse away from the player is positive). Keys the
// engine does not know are dropped.
class FWindowInput
{
public:
	static void Forward(const FWindowEvent& Event, FInputEventQueue& Queue);
	// The engine's key for the window's name of a key ("Space" is SpaceBar, "Return" Enter, "1" One, ...).
	static FKey KeyForName(const FString& WindowKeyName);
};
