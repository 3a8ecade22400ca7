#pragma once

#include "Color.h"
#include "SWidget.h"
#include "SlotBase.h"

// A widget made of one child, ChildSlot, which its Construct fills: ChildSlot.HAlign(...)[ SNew(...) ]. It takes
// its child's desired size plus the slot's padding, and multiplies the colour and opacity of everything it holds by
// its ColorAndOpacity.
class SCompoundWidget : public SWidget
{
public:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void GetChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

	void SetColorAndOpacity(const FLinearColor& Color) { ColorAndOpacity = Color; }
	const FLinearColor& GetColorAndOpacity() const { return ColorAndOpacity; }

protected:
	FSimpleSlot ChildSlot;

private:
	FLinearColor ColorAndOpacity = FLinearColor::White;
};
