#pragma once

#include "Margin.h"
#include "SlateEnums.h"
#include "Vector2D.h"

// Where a child goes inside its slot: the slot minus the padding, the child stretched (fill) or at its desired size
// (at most the space left) and aligned. Offsets are from the slot's top-left corner.
struct FSlotLayout
{
	FVector2D Offset;
	FVector2D Size;

	static FSlotLayout Align(EHorizontalAlignment HAlign, EVerticalAlignment VAlign, const FMargin& Padding,
	                         const FVector2D& SlotSize, const FVector2D& DesiredSize);
};
