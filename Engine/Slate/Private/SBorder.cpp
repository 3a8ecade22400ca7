/*
 * Draws a brush behind a single child. The background goes on the incoming layer and
 * SCompoundWidget paints the content one layer higher, so the content lands on top.
 */
#include "SBorder.h"

#include "SlateDrawElement.h"

void SBorder::Construct(const FArguments& InArgs)
{
	BorderImage = InArgs._BorderImage;
	BorderBackgroundColor = InArgs._BorderBackgroundColor;
	SetColorAndOpacity(InArgs._ColorAndOpacity);
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled) const
{
	// The box takes the inherited tint as it came in; the base class blends its own
	// ColorAndOpacity into the content only.
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), BorderImage,
	                           ESlateDrawEffect::None, BorderBackgroundColor * InWidgetStyle.GetColorAndOpacityTint());
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle,
	                                bParentEnabled);
}
