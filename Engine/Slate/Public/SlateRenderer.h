#pragma once

#include "SharedPointer.h"
#include "SlateFontMeasure.h"

// The services of the renderer that Slate and the HUD use. The renderer hands one to FSlateApplication::SetRenderer
// at start-up; until then the application's default measures with FSimpleFontMeasure.
class FSlateRenderer
{
public:
	explicit FSlateRenderer(TSharedRef<FSlateFontMeasure> InFontMeasure) : FontMeasure(std::move(InFontMeasure)) {}

	const TSharedRef<FSlateFontMeasure>& GetFontMeasureService() const { return FontMeasure; }

private:
	TSharedRef<FSlateFontMeasure> FontMeasure;
};
