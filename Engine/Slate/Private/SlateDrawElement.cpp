/*
 * Turns brushes, lines and text into elements appended to the window's list. Position and size
 * come from the paint geometry as they are, while radii, outlines, points, thickness and shadow
 * offsets arrive in local units and are multiplied by DrawScale here.
 */
#include "SlateDrawElement.h"

#include "SlateBrush.h"
#include "SlateWindowElementList.h"

namespace
{
FSlateDrawElement MakeElement(ESlateDrawElementType Type, int32 Layer, const FPaintGeometry& Geometry,
                              const FLinearColor& Color)
{
	FSlateDrawElement Element;
	Element.Type = Type;
	Element.Layer = Layer;
	Element.Position = Geometry.DrawPosition;
	Element.Size = Geometry.DrawSize;
	Element.Color = Color;
	return Element;
}
} // namespace

void FSlateDrawElement::MakeBox(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& Geometry,
                                const FSlateBrush* Brush, ESlateDrawEffect, const FLinearColor& Tint)
{
	// Nothing is added for a null or no-draw brush, so callers can pass a brush unchecked.
	if (!Brush || Brush->DrawAs == ESlateBrushDrawType::NoDrawType)
	{
		return;
	}
	const FLinearColor Color = Brush->TintColor * Tint;
	// Rounded boxes return before the texture lookup, so a texture set on such a brush is not
	// drawn.
	if (Brush->DrawAs == ESlateBrushDrawType::RoundedBox)
	{
		FSlateDrawElement Element = MakeElement(ESlateDrawElementType::RoundedBox, Layer, Geometry, Color);
		// A radius of 4 at scale 1.5 becomes 6.
		Element.CornerRadius = Brush->CornerRadius * Geometry.DrawScale;
		Element.OutlineColor = Brush->OutlineColor * Tint;
		Element.OutlineWidth = Brush->OutlineWidth * Geometry.DrawScale;
		ElementList.Add(std::move(Element));
		return;
	}
	const UObject* Texture = Brush->GetResourceObject();
	// The presence of a texture alone decides between an image and a plain box.
	FSlateDrawElement Element =
	    MakeElement(Texture ? ESlateDrawElementType::Image : ESlateDrawElementType::Box, Layer, Geometry, Color);
	Element.Texture = Texture;
	ElementList.Add(std::move(Element));
}

void FSlateDrawElement::MakeLines(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& Geometry,
                                  const TArray<FVector2D>& Points, ESlateDrawEffect, const FLinearColor& Color,
                                  bool bAntialias, float Thickness)
{
	FSlateDrawElement Element = MakeElement(ESlateDrawElementType::Lines, Layer, Geometry, Color);
	for (const FVector2D& Point : Points)
	{
		// Points are relative to the geometry: (10, 5) at scale 2 with DrawPosition (100, 50)
		// becomes (120, 60).
		Element.Points.Add(Geometry.DrawPosition + Point * Geometry.DrawScale);
	}
	Element.bAntialias = bAntialias;
	Element.Thickness = Thickness * Geometry.DrawScale;
	ElementList.Add(std::move(Element));
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& Geometry,
                                 const FString& Text, const FSlateFontInfo& Font, ESlateDrawEffect,
                                 const FLinearColor& Color, const FVector2D& ShadowOffset,
                                 const FLinearColor& ShadowColor)
{
	FSlateDrawElement Element = MakeElement(ESlateDrawElementType::Text, Layer, Geometry, Color);
	Element.Text = Text;
	Element.Font = Font;
	// The font keeps its unscaled size with the scale stored beside it, whereas the shadow offset
	// below is stored already scaled.
	Element.FontScale = Geometry.DrawScale;
	Element.ShadowOffset = ShadowOffset * Geometry.DrawScale;
	Element.ShadowColor = ShadowColor;
	ElementList.Add(std::move(Element));
}
