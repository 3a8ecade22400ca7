#pragma once

#include "Function.h"
#include "UnrealString.h"
#include "Vector2D.h"

// One keyboard or mouse event of the window, as the input module takes it. Closing the window is not an event:
// it asks the engine to exit.
struct FWindowEvent
{
	enum class EKind : uint8
	{
		Key,         // a keyboard key or a mouse button went down or up
		MouseMotion, // the mouse moved by MouseDelta
	};
	EKind Kind = EKind::Key;
	// The key's name ("A", "Space", "Left", "Escape", ...); mouse buttons are "LeftMouseButton",
	// "RightMouseButton" and "MiddleMouseButton".
	FString KeyName;
	bool bPressed = false;
	// Pixels moved since the last motion event; +Y is towards the bottom of the window.
	FVector2D MouseDelta;
};

using FWindowEventHandler = TFunction<void(const FWindowEvent&)>;
