#pragma once

#include "SlateFontMeasure.h"

// A deterministic measure without font files: every character (code point) advances half an em and a line is one
// em high, the em being the font's pixel size. Tests lay out against it; it also serves until a renderer exists.
class FSimpleFontMeasure : public FSlateFontMeasure
{
public:
	static constexpr float AdvancePerEm = 0.5f;

	FVector2D Measure(const FString& Text, const FSlateFontInfo& Font, float FontScale = 1.f) const override;
};
