/*
 * Shows a widget without keeping it alive. Each method pins the content anew; once it is gone, the
 * size is zero and there are no children to arrange or paint. Live content gets the whole
 * geometry, with no padding or alignment.
 */
#include "SWeakWidget.h"

FVector2D SWeakWidget::ComputeDesiredSize(float) const
{
	// Pinning holds the widget for the length of the call.
	const TSharedPtr<SWidget> Pinned = Content.Pin();
	return Pinned.IsValid() ? Pinned->GetDesiredSize() : FVector2D::ZeroVector;
}

void SWeakWidget::GetChildren(TArray<TSharedRef<SWidget>>& OutChildren) const
{
	if (const TSharedPtr<SWidget> Pinned = Content.Pin())
	{
		OutChildren.Add(Pinned.ToSharedRef());
	}
}

void SWeakWidget::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutChildren) const
{
	if (const TSharedPtr<SWidget> Pinned = Content.Pin())
	{
		FArrangedWidget::AddIfVisible(OutChildren, Pinned.ToSharedRef(), AllottedGeometry);
	}
}

int32 SWeakWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                           FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                           bool bParentEnabled) const
{
	return PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
	                             bParentEnabled);
}
