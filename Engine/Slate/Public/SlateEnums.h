#pragma once

#include "CoreTypes.h"

// How a child sits in the width its slot gives it: stretched to fill it, or at its desired width (no wider than the
// slot) on the left, in the middle or on the right.
enum EHorizontalAlignment : uint8
{
	HAlign_Fill,
	HAlign_Left,
	HAlign_Center,
	HAlign_Right,
};

// The same across the height.
enum EVerticalAlignment : uint8
{
	VAlign_Fill,
	VAlign_Top,
	VAlign_Center,
	VAlign_Bottom,
};

// A collapsed widget takes no space, is not painted, ticked or hit, and its slot's padding counts for nothing.
enum class EVisibility : uint8
{
	Visible,
	Collapsed,
};

// Why the keyboard focus moved.
enum class EFocusCause : uint8
{
	SetDirectly,
};

// Effects a draw element asks of the renderer.
enum class ESlateDrawEffect : uint8
{
	None,
};

// Where a descendant scrolled into view ends up: at the nearest edge, or where it is when it is in view already.
enum class EDescendantScrollDestination : uint8
{
	IntoView,
};

// Who receives keys and mouse buttons (see FSlateApplication::ProcessInputEvent).
enum class EInputMode : uint8
{
	GameOnly,
	GameAndUI,
	UIOnly,
};
