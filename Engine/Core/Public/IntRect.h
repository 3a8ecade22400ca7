#pragma once

#include "IntPoint.h"

// A rectangle of grid cells or pixels from Min to Max, both included; empty when Min is beyond Max on an axis.
struct FIntRect
{
	FIntPoint Min;
	FIntPoint Max;

	constexpr FIntRect() = default;
	constexpr FIntRect(FIntPoint InMin, FIntPoint InMax) : Min(InMin), Max(InMax) {}

	constexpr bool IsEmpty() const { return Min.X > Max.X || Min.Y > Max.Y; }
	constexpr bool Contains(FIntPoint P) const { return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y; }
	constexpr bool operator==(const FIntRect& R) const = default;
};
