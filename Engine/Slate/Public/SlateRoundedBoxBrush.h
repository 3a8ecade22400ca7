#pragma once

#include "SlateBrush.h"

// A box with rounded corners of Radius, filled with Fill and outlined OutlineWidth wide (Slate units) when given.
struct FSlateRoundedBoxBrush : FSlateBrush
{
	FSlateRoundedBoxBrush(const FLinearColor& Fill, float Radius,
	                      const FLinearColor& InOutlineColor = FLinearColor::Transparent, float InOutlineWidth = 0.f)
	{
		DrawAs = ESlateBrushDrawType::RoundedBox;
		TintColor = Fill;
		CornerRadius = Radius;
		OutlineColor = InOutlineColor;
		OutlineWidth = InOutlineWidth;
	}
};
