/*
 * Draws one brush over the whole allotted area and asks for the brush's own ImageSize. The brush
 * is held by pointer, so it must outlive the widget.
 */
#include "SImage.h"

#include "SlateBrush.h"
#include "SlateDrawElement.h"

void SImage::Construct(const FArguments& InArgs)
{
	Image = InArgs._Image;
	ColorAndOpacity = InArgs._ColorAndOpacity;
}

FVector2D SImage::ComputeDesiredSize(float) const
{
	// A null brush takes no room, and MakeBox draws nothing for it.
	return Image ? Image->ImageSize : FVector2D::ZeroVector;
}

int32 SImage::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                      bool) const
{
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Image,
	                           ESlateDrawEffect::None, ColorAndOpacity * InWidgetStyle.GetColorAndOpacityTint());
	return LayerId;
}
