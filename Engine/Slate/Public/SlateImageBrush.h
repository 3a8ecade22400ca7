#pragma once

#include "SlateBrush.h"

// A texture shown at ImageSize (Slate units), tinted.
struct FSlateImageBrush : FSlateBrush
{
	FSlateImageBrush(UObject* Texture, const FVector2D& InImageSize, const FLinearColor& Tint = FLinearColor::White)
	{
		SetResourceObject(Texture);
		ImageSize = InImageSize;
		TintColor = Tint;
	}
};
