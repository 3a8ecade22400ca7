/*
 * Runs layout and painting over the widget tree. SlatePrepass stores desired sizes from the leaves
 * up, then Paint goes from the root down as each widget arranges its children. The prepass must
 * come first, since arranging reads the stored sizes.
 */
#include "SWidget.h"

#include "SlateApplication.h"

void SWidget::SlatePrepass(float LayoutScaleMultiplier)
{
	if (Visibility == EVisibility::Collapsed)
	{
		// Reset so that parents do not read an old size. The descendants are not visited and keep
		// theirs.
		DesiredSize = FVector2D::ZeroVector;
		return;
	}
	TArray<TSharedRef<SWidget>> Children;
	GetChildren(Children);
	for (const TSharedRef<SWidget>& Child : Children)
	{
		// Children go first because ComputeDesiredSize reads their stored sizes.
		Child->SlatePrepass(LayoutScaleMultiplier);
	}
	DesiredSize = ComputeDesiredSize(LayoutScaleMultiplier);
}

bool SWidget::HasKeyboardFocus() const
{
	return FSlateApplication::IsInitialized() && FSlateApplication::Get().GetKeyboardFocusedWidget().Get() == this;
}

int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                     FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                     bool bParentEnabled) const
{
	if (Visibility == EVisibility::Collapsed)
	{
		return LayerId;
	}
	return OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

int32 SWidget::PaintArrangedChildren(const FPaintArgs& Args, const FGeometry& AllottedGeometry,
                                     const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
                                     int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	TArray<FArrangedWidget> Arranged;
	ArrangeChildren(AllottedGeometry, Arranged);
	int32 MaxLayer = LayerId;
	for (const FArrangedWidget& Child : Arranged)
	{
		// Siblings start on the same layer, and the highest layer used is returned: children
		// starting at 3 that return 3 and 5 give 5.
		MaxLayer = FMath::Max(MaxLayer, Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements,
		                                                    LayerId, InWidgetStyle, bParentEnabled));
	}
	return MaxLayer;
}
