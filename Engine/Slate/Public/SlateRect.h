#pragma once

#include "Vector2D.h"

// An axis-aligned rectangle in viewport pixels: clip and culling rectangles.
struct FSlateRect
{
	double Left = 0.0;
	double Top = 0.0;
	double Right = 0.0;
	double Bottom = 0.0;

	constexpr FSlateRect() = default;
	constexpr FSlateRect(double InLeft, double InTop, double InRight, double InBottom)
	    : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}
	static constexpr FSlateRect FromPointAndExtent(const FVector2D& Position, const FVector2D& Size)
	{
		return {Position.X, Position.Y, Position.X + Size.X, Position.Y + Size.Y};
	}

	// The overlap of both rectangles; empty (IsEmpty) when they do not overlap.
	constexpr FSlateRect IntersectionWith(const FSlateRect& Other) const
	{
		return {FMath::Max(Left, Other.Left), FMath::Max(Top, Other.Top), FMath::Min(Right, Other.Right),
		        FMath::Min(Bottom, Other.Bottom)};
	}
	constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
	// Edges left and top are inside, right and bottom outside.
	constexpr bool ContainsPoint(const FVector2D& Point) const
	{
		return Point.X >= Left && Point.X < Right && Point.Y >= Top && Point.Y < Bottom;
	}
	constexpr bool operator==(const FSlateRect& Other) const = default;
};
