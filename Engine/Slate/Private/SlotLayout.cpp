/*
 * Computes a child's offset and size in its slot by solving each axis separately. Both alignment
 * enums are mapped to one axis enum, so a single routine serves width and height.
 */
#include "SlotLayout.h"

namespace
{
enum class EAxisAlignment
{
	Fill,
	Start,
	Center,
	End,
};

// Places a child of Desired length in the space between the two paddings of a slot of SlotLength; returns offset
// and length.
FVector2D AlignAxis(EAxisAlignment Alignment, float PaddingStart, float PaddingEnd, double SlotLength, double Desired)
{
	// Padding larger than the slot leaves zero length, not a negative one. With slot 100, paddings
	// 10 and 20, and desired 30 centred, 70 is available and 40 free, so the offset is 30 and the
	// length 30.
	const double Available = FMath::Max(0.0, SlotLength - PaddingStart - PaddingEnd);
	const double Length = Alignment == EAxisAlignment::Fill ? Available : FMath::Min(Desired, Available);
	const double Free = Available - Length;
	const double Start =
	    Alignment == EAxisAlignment::Center ? Free / 2 : (Alignment == EAxisAlignment::End ? Free : 0.0);
	return {PaddingStart + Start, Length};
}

EAxisAlignment ToAxis(EHorizontalAlignment HAlign)
{
	switch (HAlign)
	{
	case HAlign_Left:
		return EAxisAlignment::Start;
	case HAlign_Center:
		return EAxisAlignment::Center;
	case HAlign_Right:
		return EAxisAlignment::End;
	default:
		return EAxisAlignment::Fill;
	}
}

EAxisAlignment ToAxis(EVerticalAlignment VAlign)
{
	switch (VAlign)
	{
	case VAlign_Top:
		return EAxisAlignment::Start;
	case VAlign_Center:
		return EAxisAlignment::Center;
	case VAlign_Bottom:
		return EAxisAlignment::End;
	default:
		return EAxisAlignment::Fill;
	}
}
} // namespace

FSlotLayout FSlotLayout::Align(EHorizontalAlignment HAlign, EVerticalAlignment VAlign, const FMargin& Padding,
                               const FVector2D& SlotSize, const FVector2D& DesiredSize)
{
	const FVector2D X = AlignAxis(ToAxis(HAlign), Padding.Left, Padding.Right, SlotSize.X, DesiredSize.X);
	const FVector2D Y = AlignAxis(ToAxis(VAlign), Padding.Top, Padding.Bottom, SlotSize.Y, DesiredSize.Y);
	// Each axis result is an (offset, length) pair, regrouped here into an offset vector and a
	// size vector.
	return {{X.X, Y.X}, {X.Y, Y.Y}};
}
