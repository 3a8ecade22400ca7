/*
 * Turns a window's draw elements into canvas calls, from the lowest layer to the highest. Elements
 * wholly outside their clip rectangle are dropped. Boxes and images are cut exactly to the
 * rectangle, while rounded boxes, lines and text are passed on whole as soon as their bounds
 * overlap it. Images get their handles from the texture cache, and text gets its face from the
 * font library.
 */
#include "SlateElementPainter.h"

#include "Canvas2D.h"
#include "FontLibrary.h"
#include "RenderTextureCache.h"
#include "SlateWindowElementList.h"
#include "Texture2D.h"

#include <algorithm>

namespace
{
bool IsOutside(const FSlateRect& Bounds, const FSlateRect& Clip)
{
	// Touching edges count as outside: bounds that end at 100 do not overlap a clip rectangle that
	// starts at 100.
	return Bounds.Right <= Clip.Left || Bounds.Left >= Clip.Right || Bounds.Bottom <= Clip.Top ||
	       Bounds.Top >= Clip.Bottom;
}

FSlateRect BoundsOfPoints(const TArray<FVector2D>& Points, double Margin)
{
	// Starts inside out, so the first point sets all four sides. Without points it stays that way
	// and IsOutside rejects it.
	FSlateRect Bounds{1e18, 1e18, -1e18, -1e18};
	for (const FVector2D& Point : Points)
	{
		Bounds = {std::min(Bounds.Left, Point.X - Margin), std::min(Bounds.Top, Point.Y - Margin),
		          std::max(Bounds.Right, Point.X + Margin), std::max(Bounds.Bottom, Point.Y + Margin)};
	}
	return Bounds;
}
} // namespace

void FSlateElementPainter::Paint(const FSlateWindowElementList& Elements)
{
	TArray<const FSlateDrawElement*> Ordered;
	for (const FSlateDrawElement& Element : Elements.GetDrawElements())
	{
		Ordered.Add(&Element);
	}
	// The sort must be stable: elements of one layer keep their list order, so later ones are
	// painted over earlier ones. Only pointers are sorted, so the list must stay unchanged until
	// painting ends.
	std::stable_sort(Ordered.begin(), Ordered.end(),
	                 [](const FSlateDrawElement* A, const FSlateDrawElement* B) { return A->Layer < B->Layer; });
	for (const FSlateDrawElement* Element : Ordered)
	{
		PaintElement(*Element);
	}
}

void FSlateElementPainter::PaintElement(const FSlateDrawElement& Element)
{
	switch (Element.Type)
	{
	case ESlateDrawElementType::Box:
	case ESlateDrawElementType::Image:
		PaintBoxOrImage(Element);
		break;
	case ESlateDrawElementType::RoundedBox:
		if (!IsOutside(FSlateRect::FromPointAndExtent(Element.Position, Element.Size), Element.ClipRect))
		{
			Canvas.DrawRoundedBox(Element.Position, Element.Size, Element.CornerRadius, Element.Color,
			                      Element.OutlineColor, Element.OutlineWidth);
		}
		break;
	case ESlateDrawElementType::Lines:
		PaintLines(Element);
		break;
	case ESlateDrawElementType::Text:
		PaintText(Element);
		break;
	}
}

void FSlateElementPainter::PaintBoxOrImage(const FSlateDrawElement& Element)
{
	const FSlateRect Whole = FSlateRect::FromPointAndExtent(Element.Position, Element.Size);
	const FSlateRect Shown = Whole.IntersectionWith(Element.ClipRect);
	// The size test also protects the divisions by Element.Size below.
	if (Shown.IsEmpty() || Element.Size.X <= 0.0 || Element.Size.Y <= 0.0)
	{
		return;
	}
	const FVector2D Position(Shown.Left, Shown.Top);
	const FVector2D Size(Shown.Right - Shown.Left, Shown.Bottom - Shown.Top);
	const UTexture2D* Texture = Cast<UTexture2D>(const_cast<UObject*>(Element.Texture));
	// A texture object of another class ends up here too and is drawn as a plain coloured tile.
	if (!Texture)
	{
		Canvas.DrawTile(Position, Size, Element.Color);
		return;
	}
	// The texture is cut along with the box, not squeezed into the visible part: a box 200 wide,
	// shown from 50 to 150, uses U from 0.25 to 0.75.
	const FVector2D UV0((Shown.Left - Whole.Left) / Element.Size.X, (Shown.Top - Whole.Top) / Element.Size.Y);
	const FVector2D UV1((Shown.Right - Whole.Left) / Element.Size.X, (Shown.Bottom - Whole.Top) / Element.Size.Y);
	Canvas.DrawTexturedTile(Position, Size, Textures.Find(Texture), Element.Color, UV0, UV1);
}

void FSlateElementPainter::PaintLines(const FSlateDrawElement& Element)
{
	// The margin keeps a thick line whose points lie just outside the clip rectangle from being
	// dropped.
	if (IsOutside(BoundsOfPoints(Element.Points, Element.Thickness), Element.ClipRect))
	{
		return;
	}
	// Each point is joined to the one before it, so five points give four lines and a single point
	// gives none.
	for (int32 Index = 1; Index < Element.Points.Num(); ++Index)
	{
		Canvas.DrawLine(Element.Points[Index - 1], Element.Points[Index], Element.Thickness, Element.Color);
	}
}

void FSlateElementPainter::PaintText(const FSlateDrawElement& Element)
{
	FFont* Face = Fonts.Find(Element.Font.FontPath, Element.Font.GetPixelSize(Element.FontScale));
	if (!Face || Element.Text.IsEmpty())
	{
		return;
	}
	const FTextExtent Extent = Face->Measure(Element.Text);
	const FSlateRect Bounds = FSlateRect::FromPointAndExtent(Element.Position, FVector2D(Extent.Width, Extent.Height));
	if (IsOutside(Bounds, Element.ClipRect))
	{
		return;
	}
	const bool bShadow = !Element.ShadowOffset.IsZero();
	const FCanvas2D::FTextShadow Shadow{Element.ShadowColor, Element.ShadowOffset};
	Canvas.DrawText(*Face, Element.Text, Element.Position, Element.Color, bShadow ? &Shadow : nullptr);
}
