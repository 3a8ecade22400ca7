#pragma once

#include "InputCoreTypes.h"
#include "Vector2D.h"

// What happened to a key: pressed, released, held long enough to repeat, or an axis that moved.
enum EInputEvent : uint8
{
	IE_Pressed,
	IE_Released,
	IE_Repeat,
	IE_Axis,
};

// One raw input event as the window, a test or a tool script reports it.
struct FRawInputEvent
{
	FRawInputEvent() = default;
	FRawInputEvent(FKey InKey, EInputEvent InEvent, FVector2D InValue = {}, FVector2D InScreenPosition = {})
	    : Key(InKey), Event(InEvent), Value(InValue), ScreenPosition(InScreenPosition)
	{
	}

	FKey Key;
	EInputEvent Event = IE_Pressed;
	// For IE_Axis: the mouse delta in pixels (Y positive when the mouse moves away from the player), the wheel's
	// steps in X, or a stick's X and Y (up is +Y). Zero for the other events.
	FVector2D Value;
	// For mouse buttons: where the cursor was, in viewport pixels from the top-left corner. Zero otherwise.
	FVector2D ScreenPosition;
};
