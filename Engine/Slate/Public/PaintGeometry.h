#pragma once

#include "Vector2D.h"

// Where a draw element goes, in viewport pixels, with the Slate scale that turned its Slate units into pixels.
struct FPaintGeometry
{
	FVector2D DrawPosition;
	FVector2D DrawSize;
	float DrawScale = 1.f;
};
