#pragma once

#include "SlateBrush.h"

// A plain box of one colour, usually white and tinted per use.
struct FSlateColorBrush : FSlateBrush
{
	explicit FSlateColorBrush(const FLinearColor& Color) { TintColor = Color; }
};
