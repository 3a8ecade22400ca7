#pragma once

#include "InputCoreTypes.h"
#include "Vector2D.h"

// A mouse button going down at a place of the viewport, in pixels.
class FPointerEvent
{
public:
	FPointerEvent(const FKey& InButton, const FVector2D& InScreenSpacePosition)
	    : Button(InButton), ScreenSpacePosition(InScreenSpacePosition)
	{
	}

	const FKey& GetEffectingButton() const { return Button; }
	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }

private:
	FKey Button;
	FVector2D ScreenSpacePosition;
};
