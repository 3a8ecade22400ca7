#pragma once

#include "PaintGeometry.h"
#include "SlateRect.h"
#include "Vector2D.h"

// The place a parent gave a widget: its size in Slate units (local space, origin at its top-left corner) and where
// that corner lies in the viewport, in pixels. One Slate unit is Scale pixels (the viewport's Slate scale).
class FGeometry
{
public:
	FGeometry() = default;
	FGeometry(const FVector2D& InLocalSize, const FVector2D& InAbsolutePosition, float InScale)
	    : LocalSize(InLocalSize), AbsolutePosition(InAbsolutePosition), Scale(InScale)
	{
	}

	const FVector2D& GetLocalSize() const { return LocalSize; }
	const FVector2D& GetAbsolutePosition() const { return AbsolutePosition; }
	FVector2D GetAbsoluteSize() const { return LocalSize * Scale; }
	float GetScale() const { return Scale; }
	FSlateRect GetLayoutBoundingRect() const
	{
		return FSlateRect::FromPointAndExtent(AbsolutePosition, GetAbsoluteSize());
	}

	// A child's geometry at LocalOffset in this widget's local space.
	FGeometry MakeChild(const FVector2D& LocalOffset, const FVector2D& ChildLocalSize) const
	{
		return {ChildLocalSize, LocalToAbsolute(LocalOffset), Scale};
	}

	FVector2D LocalToAbsolute(const FVector2D& LocalPoint) const { return AbsolutePosition + LocalPoint * Scale; }
	FVector2D AbsoluteToLocal(const FVector2D& AbsolutePoint) const
	{
		return (AbsolutePoint - AbsolutePosition) / Scale;
	}
	bool IsUnderLocation(const FVector2D& AbsolutePoint) const
	{
		return GetLayoutBoundingRect().ContainsPoint(AbsolutePoint);
	}

	// The whole widget, or the part at LocalOffset of LocalPaintSize, for a draw element.
	FPaintGeometry ToPaintGeometry() const { return ToPaintGeometry(FVector2D::ZeroVector, LocalSize); }
	FPaintGeometry ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& LocalPaintSize) const
	{
		return {LocalToAbsolute(LocalOffset), LocalPaintSize * Scale, Scale};
	}

private:
	FVector2D LocalSize;
	FVector2D AbsolutePosition;
	float Scale = 1.f;
};
