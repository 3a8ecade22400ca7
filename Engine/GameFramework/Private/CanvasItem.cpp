/*
 * Turns canvas items into calls on the canvas's draw list. That list needs a renderer, so items
 * are drawn through UCanvas::DrawItem, which skips them when there is none.
 */
#include "CanvasItem.h"

#include "Canvas.h"
#include "Canvas2D.h"

namespace
{
ECanvasBlend ToCanvasBlend(ESimpleElementBlendMode Mode)
{
	// Every mode other than SE_BLEND_Opaque is drawn as translucent.
	return Mode == SE_BLEND_Opaque ? ECanvasBlend::Opaque : ECanvasBlend::Translucent;
}
} // namespace

void FCanvasTileItem::Draw(UCanvas& Canvas) const
{
	if (Texture)
	{
		Canvas.GetDrawList().DrawTexturedTile(Position, Size, Canvas.FindTexture(Texture), Color, UV0, UV1,
		                                      ToCanvasBlend(BlendMode));
		return;
	}
	Canvas.GetDrawList().DrawTile(Position, Size, Color, ToCanvasBlend(BlendMode));
}

void FCanvasLineItem::Draw(UCanvas& Canvas) const
{
	Canvas.GetDrawList().DrawLine(Position, EndPos, LineThickness, Color);
}

void FCanvasTriangleItem::Draw(UCanvas& Canvas) const
{
	Canvas.GetDrawList().DrawTriangle(Position, P1, P2, Color);
}

void FCanvasTextItem::Draw(UCanvas& Canvas) const
{
	FFont* Face = Canvas.FindFont(Font);
	if (!Face)
	{
		return;
	}
	const FCanvas2D::FTextShadow Shadow{ShadowColor, ShadowOffset};
	// The shadow is a local, so its pointer is good only for the length of this call.
	Canvas.GetDrawList().DrawText(*Face, Text.ToString(), Position, Color, bShadow ? &Shadow : nullptr);
}
