/*
 * Lends a renderer and a texture cache to drawing code between Begin and End, without owning
 * either. Outside that span items are skipped and the lookups return empty results. The clip size
 * is read from the viewport in Begin, so a resize shows at the next Begin.
 */
#include "Canvas.h"

#include "CanvasItem.h"
#include "ObjectMacros.h"
#include "RenderTextureCache.h"
#include "Renderer.h"

YORL_CLASS(UCanvas, UObject, "/Script/Engine", "Canvas");

void UCanvas::Begin(FRenderer& InRenderer, FRenderTextureCache& InTextures)
{
	Renderer = &InRenderer;
	Textures = &InTextures;
	ClipX = static_cast<float>(Renderer->GetViewportSize().X);
	ClipY = static_cast<float>(Renderer->GetViewportSize().Y);
}

void UCanvas::End()
{
	Renderer = nullptr;
	Textures = nullptr;
}

void UCanvas::DrawItem(const FCanvasItem& Item)
{
	if (Renderer)
	{
		Item.Draw(*this);
	}
}

FProjectedPoint UCanvas::Project(const FVector& World) const
{
	return Renderer ? Renderer->Project(World) : FProjectedPoint();
}

FCanvas2D& UCanvas::GetDrawList() const
{
	// Unlike the lookups, this has no empty result to give, so it may be called only between Begin
	// and End.
	check(Renderer);
	return Renderer->GetCanvas();
}

FRenderTextureHandle UCanvas::FindTexture(const UTexture2D* Texture) const
{
	return Textures ? Textures->Find(Texture) : FRenderTextureHandle();
}

FFont* UCanvas::FindFont(const FSlateFontInfo& Font) const
{
	return Renderer ? Renderer->GetFonts().Find(Font.FontPath, Font.GetPixelSize(1.f)) : nullptr;
}
