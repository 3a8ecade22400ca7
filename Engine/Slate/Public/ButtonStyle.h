#pragma once

#include "Margin.h"
#include "SlateBrush.h"

// How a button looks: the brush behind its content and the padding around it.
struct FButtonStyle
{
	FSlateBrush Normal;
	FMargin NormalPadding;

	// A dark grey box with a little padding, for buttons given no style.
	static const FButtonStyle& GetDefault();
};
