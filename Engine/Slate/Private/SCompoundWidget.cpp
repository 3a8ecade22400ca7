/*
 * Sizes, arranges and paints the one widget in ChildSlot. Derived widgets fill the slot and may
 * draw a background before calling OnPaint here, as SBorder and SButton do.
 */
#include "SCompoundWidget.h"

#include "SlotLayout.h"

FVector2D SCompoundWidget::ComputeDesiredSize(float) const
{
	// A collapsed child has a desired size of zero after the prepass, but its padding still
	// counts: 4 on each side leaves 8 by 8.
	return ChildSlot.GetWidget()->GetDesiredSize() + ChildSlot.GetPadding().GetDesiredSize();
}

void SCompoundWidget::GetChildren(TArray<TSharedRef<SWidget>>& OutChildren) const
{
	OutChildren.Add(ChildSlot.GetWidget());
}

void SCompoundWidget::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const FSlotLayout Layout = FSlotLayout::Align(ChildSlot.GetHAlign(), ChildSlot.GetVAlign(), ChildSlot.GetPadding(),
	                                              AllottedGeometry.GetLocalSize(), Child->GetDesiredSize());
	FArrangedWidget::AddIfVisible(OutChildren, Child, AllottedGeometry.MakeChild(Layout.Offset, Layout.Size));
}

int32 SCompoundWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry,
                               const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
                               const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// Blending into a copy passes the tint to the descendants without changing the caller's style.
	FWidgetStyle ContentStyle = InWidgetStyle;
	ContentStyle.BlendColorAndOpacityTint(ColorAndOpacity);
	return PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, ContentStyle,
	                             bParentEnabled);
}
