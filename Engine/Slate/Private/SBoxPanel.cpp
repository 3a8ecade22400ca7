/*
 * Stacks child widgets along one axis. ToAxes and FromAxes convert between widget coordinates and
 * a pair whose X runs along the stack and whose Y runs across it, so one set of arithmetic serves
 * the direction they encode. Arranging reads the children's desired sizes, so a prepass has to
 * come first.
 */
#include "SBoxPanel.h"

#include "SlotLayout.h"

namespace
{
bool IsCollapsed(const SBoxPanel::FSlot& Slot)
{
	return Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed;
}
} // namespace

SBoxPanel::FSlot& SBoxPanel::AddSlot()
{
	Slots.Add(FSlot());
	// This refers to the element inside Slots, so finish setting it up before adding another slot,
	// which can move the array.
	return Slots.Last();
}

FVector2D SBoxPanel::ComputeDesiredSize(float) const
{
	FVector2D Axes;
	for (const FSlot& Slot : Slots)
	{
		if (!IsCollapsed(Slot))
		{
			const FVector2D Child = ToAxes(Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize());
			Axes.X += Child.X;
			Axes.Y = FMath::Max(Axes.Y, Child.Y);
		}
	}
	return FromAxes(Axes);
}

void SBoxPanel::GetChildren(TArray<TSharedRef<SWidget>>& OutChildren) const
{
	for (const FSlot& Slot : Slots)
	{
		OutChildren.Add(Slot.GetWidget());
	}
}

void SBoxPanel::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutChildren) const
{
	const FVector2D Allotted = ToAxes(AllottedGeometry.GetLocalSize());
	double Fixed = 0.0;
	double TotalWeight = 0.0;
	for (const FSlot& Slot : Slots)
	{
		if (!IsCollapsed(Slot))
		{
			// Padding is taken off for fill slots too, so that only the space left for content is
			// shared out by weight.
			Fixed += ToAxes(Slot.GetPadding().GetDesiredSize()).X;
			Fixed += Slot.IsAuto() ? ToAxes(Slot.GetWidget()->GetDesiredSize()).X : 0.0;
			TotalWeight += Slot.IsAuto() ? 0.0 : Slot.GetFillWeight();
		}
	}
	// If the fixed parts overflow, fill slots get no content space and auto slots keep their full
	// size, running past the end.
	const double Free = FMath::Max(0.0, Allotted.X - Fixed);

	double Position = 0.0;
	for (const FSlot& Slot : Slots)
	{
		if (IsCollapsed(Slot))
		{
			continue;
		}
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		// With 300 allotted, no padding, an auto child of 60 and fill weights 1 and 3, Free is 240
		// and the fill slots get 60 and 180.
		const double Content =
		    Slot.IsAuto() ? ToAxes(Desired).X : (TotalWeight > 0.0 ? Free * Slot.GetFillWeight() / TotalWeight : 0.0);
		const double Extent = Content + ToAxes(Slot.GetPadding().GetDesiredSize()).X;
		const FVector2D SlotSize = FromAxes({Extent, Allotted.Y});
		const FSlotLayout Layout =
		    FSlotLayout::Align(Slot.GetHAlign(), Slot.GetVAlign(), Slot.GetPadding(), SlotSize, Desired);
		const FVector2D SlotOffset = FromAxes({Position, 0.0});
		FArrangedWidget::AddIfVisible(OutChildren, Slot.GetWidget(),
		                              AllottedGeometry.MakeChild(SlotOffset + Layout.Offset, Layout.Size));
		Position += Extent;
	}
}

int32 SBoxPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                         FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                         bool bParentEnabled) const
{
	return PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
	                             bParentEnabled);
}
