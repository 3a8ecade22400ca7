/*
 * Stacks slots in a vertical column, shifts it up by ScrollOffset and clips it to the box.
 * ScrollDescendantIntoView only records a request; the next Tick, which has the geometry, turns it
 * into an offset and clamps the result. Arranging clamps once more without storing, so the column
 * stays in range when content or view size changes between ticks.
 */
#include "SScrollBox.h"

#include "SlateWindowElementList.h"
#include "SlotLayout.h"
#include "WidgetPath.h"

SScrollBox::FSlot& SScrollBox::AddSlot()
{
	Slots.Add(FSlot());
	return Slots.Last();
}

void SScrollBox::ScrollDescendantIntoView(const TSharedPtr<SWidget>& Widget, bool, EDescendantScrollDestination,
                                          float Padding)
{
	// A later request replaces one still pending. The reference is weak, so a request does not
	// keep its widget alive.
	PendingDescendant = Widget;
	PendingPadding = Padding;
}

void SScrollBox::Tick(const FGeometry& AllottedGeometry, double, float)
{
	ScrollPendingDescendantIntoView(AllottedGeometry);
	ScrollOffset = ClampOffset(ScrollOffset, AllottedGeometry.GetLocalSize().Y);
}

void SScrollBox::ScrollPendingDescendantIntoView(const FGeometry& AllottedGeometry)
{
	const TSharedPtr<SWidget> Descendant = PendingDescendant.Pin();
	// Cleared before the checks below, so a request gets one attempt and is dropped if the widget
	// cannot be found.
	PendingDescendant.Reset();
	if (!Descendant.IsValid())
	{
		return;
	}
	const TArray<FArrangedWidget> Path = FWidgetPath::FindPathTo({AsShared(), AllottedGeometry}, *Descendant);
	// The box itself is the first entry of a path, so a shorter path means there is no descendant
	// to scroll to.
	if (Path.Num() < 2)
	{
		return;
	}
	const FGeometry& Found = Path.Last().Geometry;
	// The arranged position already includes the current scroll, so Top is relative to the visible
	// area and the changes below are increments to ScrollOffset.
	const double Top = AllottedGeometry.AbsoluteToLocal(Found.GetAbsolutePosition()).Y - PendingPadding;
	const double Bottom = Top + Found.GetLocalSize().Y + 2 * PendingPadding;
	const double ViewHeight = AllottedGeometry.GetLocalSize().Y;
	if (Top < 0.0)
	{
		ScrollOffset += static_cast<float>(Top);
	}
	else if (Bottom > ViewHeight)
	{
		// In a view of 100, a widget from 130 to 160 scrolls by 60 and ends at the bottom edge.
		// One from 20 to 220 is too tall to fit, so it scrolls by 20 and shows its top.
		ScrollOffset += static_cast<float>(FMath::Min(Bottom - ViewHeight, Top));
	}
}

float SScrollBox::ClampOffset(float Offset, double ViewHeight) const
{
	const double ColumnHeight = GetDesiredSize().Y;
	// A column of 300 in a view of 100 scrolls from 0 to 200. The inner Max keeps the upper bound
	// from going negative when the column is shorter than the view.
	return static_cast<float>(
	    FMath::Clamp(static_cast<double>(Offset), 0.0, FMath::Max(0.0, ColumnHeight - ViewHeight)));
}

FVector2D SScrollBox::ComputeDesiredSize(float) const
{
	FVector2D Desired;
	for (const FSlot& Slot : Slots)
	{
		if (Slot.GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			const FVector2D Child = Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
			Desired = {FMath::Max(Desired.X, Child.X), Desired.Y + Child.Y};
		}
	}
	return Desired;
}

void SScrollBox::GetChildren(TArray<TSharedRef<SWidget>>& OutChildren) const
{
	for (const FSlot& Slot : Slots)
	{
		OutChildren.Add(Slot.GetWidget());
	}
}

void SScrollBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutChildren) const
{
	double Position = -ClampOffset(ScrollOffset, AllottedGeometry.GetLocalSize().Y);
	for (const FSlot& Slot : Slots)
	{
		const TSharedRef<SWidget>& Child = Slot.GetWidget();
		if (Child->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const double Extent = Child->GetDesiredSize().Y + Slot.GetPadding().GetDesiredSize().Y;
		const FSlotLayout Layout =
		    FSlotLayout::Align(Slot.GetHAlign(), VAlign_Fill, Slot.GetPadding(),
		                       {AllottedGeometry.GetLocalSize().X, Extent}, Child->GetDesiredSize());
		OutChildren.Add({Child, AllottedGeometry.MakeChild(FVector2D(0.0, Position) + Layout.Offset, Layout.Size)});
		Position += Extent;
	}
}

int32 SScrollBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled) const
{
	const FSlateRect Clip = AllottedGeometry.GetLayoutBoundingRect();
	// The clip has to be popped after the children are painted, or it would also cut off elements
	// added later by other widgets.
	OutDrawElements.PushClip(Clip);
	const int32 MaxLayer = PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect.IntersectionWith(Clip),
	                                             OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	OutDrawElements.PopClip();
	return MaxLayer;
}
