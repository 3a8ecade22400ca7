#pragma once

#include "Color.h"

// What a parent passes down while painting: the colour and opacity that multiply everything below it.
class FWidgetStyle
{
public:
	FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& Tint)
	{
		ColorAndOpacityTint = ColorAndOpacityTint * Tint;
		return *this;
	}
	const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }

private:
	FLinearColor ColorAndOpacityTint = FLinearColor::White;
};
