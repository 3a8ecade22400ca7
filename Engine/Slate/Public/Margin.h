#pragma once

#include "Vector2D.h"

// Space around a widget, in Slate units: left, top, right, bottom.
struct FMargin
{
	float Left = 0.f;
	float Top = 0.f;
	float Right = 0.f;
	float Bottom = 0.f;

	constexpr FMargin() = default;
	constexpr FMargin(float Uniform) : Left(Uniform), Top(Uniform), Right(Uniform), Bottom(Uniform) {}
	constexpr FMargin(float Horizontal, float Vertical)
	    : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical)
	{
	}
	constexpr FMargin(float InLeft, float InTop, float InRight, float InBottom)
	    : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}

	constexpr FMargin operator+(const FMargin& M) const
	{
		return {Left + M.Left, Top + M.Top, Right + M.Right, Bottom + M.Bottom};
	}
	constexpr bool operator==(const FMargin& M) const = default;

	// The total width and height the margin adds.
	constexpr FVector2D GetDesiredSize() const { return {Left + Right, Top + Bottom}; }
};
