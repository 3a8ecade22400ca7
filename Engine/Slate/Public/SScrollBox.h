#pragma once

#include "Array.h"
#include "DeclarativeSyntaxSupport.h"
#include "SWidget.h"
#include "SlotBase.h"

// A column of children that scrolls. Each slot takes its child's desired height plus padding, stacked from the top
// and moved up by the scroll offset; the children are clipped to the box. The desired size is that of the whole
// column, so a parent that gives less height (a fill slot, a capped SBox) makes it scroll. The offset stays within
// 0 and the column's height less the box's.
class SScrollBox : public SWidget
{
public:
	// A slot is exactly as high as its child and padding, so its vertical alignment changes nothing.
	class FSlot : public TSlotBase<FSlot>
	{
	};

	SLATE_BEGIN_ARGS(SScrollBox) {}
	SLATE_SUPPORTS_SLOT(FSlot)
	SLATE_END_ARGS()

	static FSlot Slot() { return FSlot(); }

	void Construct(const FArguments& InArgs) { Slots = InArgs._Slots; }
	// Adds a slot and returns it for its setters; the reference is good until the next slot is added.
	FSlot& AddSlot();
	void ClearChildren() { Slots.Reset(); }

	// The offset in Slate units from the top of the column.
	float GetScrollOffset() const { return ScrollOffset; }
	void SetScrollOffset(float Offset) { ScrollOffset = FMath::Max(Offset, 0.f); }
	// Scrolls the least that brings Widget, a descendant, fully into view with Padding to spare, at the next tick
	// (when the new layout is known). Scrolling is instant, animated or not. A widget that is no descendant then
	// is ignored.
	void ScrollDescendantIntoView(const TSharedPtr<SWidget>& Widget, bool bInAnimateScroll = true,
	                              EDescendantScrollDestination Destination = EDescendantScrollDestination::IntoView,
	                              float Padding = 0.f);

	void Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime) override;
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void GetChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	// The offset kept within the column for a box of ViewHeight.
	float ClampOffset(float Offset, double ViewHeight) const;
	void ScrollPendingDescendantIntoView(const FGeometry& AllottedGeometry);

	TArray<FSlot> Slots;
	float ScrollOffset = 0.f;
	TWeakPtr<SWidget> PendingDescendant;
	float PendingPadding = 0.f;
};
