#pragma once

#include "SlateFontMeasure.h"

class FFontLibrary;

// Measures text with the renderer's own faces, so that what Slate and the HUD lay out is what gets drawn: the face
// of the font's file at its pixel size for the scale (FSlateFontInfo::GetPixelSize), one line high.
class FRendererFontMeasure : public FSlateFontMeasure
{
public:
	explicit FRendererFontMeasure(FFontLibrary& InFonts) : Fonts(InFonts) {}
	FVector2D Measure(const FString& Text, const FSlateFontInfo& Font, float FontScale = 1.f) const override;

private:
	FFontLibrary& Fonts;
};
