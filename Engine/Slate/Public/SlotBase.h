#pragma once

#include "Margin.h"
#include "SNullWidget.h"
#include "SlateEnums.h"

// A place for one child in a parent: the child, its alignment in the slot and the padding around it. SlotType is
// the concrete slot, so that the setters chain: Slot().Padding(4).HAlign(HAlign_Center)[ SNew(...) ].
template <typename SlotType>
class TSlotBase
{
public:
	SlotType& HAlign(EHorizontalAlignment Alignment)
	{
		HorizontalAlignment = Alignment;
		return Self();
	}
	SlotType& VAlign(EVerticalAlignment Alignment)
	{
		VerticalAlignment = Alignment;
		return Self();
	}
	SlotType& Padding(const FMargin& Margin)
	{
		SlotPadding = Margin;
		return Self();
	}
	SlotType& Padding(float Horizontal, float Vertical) { return Padding(FMargin(Horizontal, Vertical)); }
	SlotType& Padding(float Left, float Top, float Right, float Bottom)
	{
		return Padding(FMargin(Left, Top, Right, Bottom));
	}
	SlotType& operator[](const TSharedRef<SWidget>& Content)
	{
		Widget = Content;
		return Self();
	}

	const TSharedRef<SWidget>& GetWidget() const { return Widget; }
	EHorizontalAlignment GetHAlign() const { return HorizontalAlignment; }
	EVerticalAlignment GetVAlign() const { return VerticalAlignment; }
	const FMargin& GetPadding() const { return SlotPadding; }

private:
	SlotType& Self() { return static_cast<SlotType&>(*this); }

	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;
	FMargin SlotPadding;
};

// The slot of a widget with a single child.
class FSimpleSlot : public TSlotBase<FSimpleSlot>
{
};
