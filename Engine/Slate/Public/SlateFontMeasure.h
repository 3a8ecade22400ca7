#pragma once

#include "SlateFontInfo.h"
#include "Vector2D.h"

// Measures text the way the renderer will draw it. The renderer provides the real one (from the font files); until
// it does, FSimpleFontMeasure stands in.
class FSlateFontMeasure
{
public:
	virtual ~FSlateFontMeasure() = default;

	// The extent of Text on one line, in pixels at FontScale: its advance width and the font's line height.
	// Empty text is 0 wide and one line high.
	virtual FVector2D Measure(const FString& Text, const FSlateFontInfo& Font, float FontScale = 1.f) const = 0;
};
