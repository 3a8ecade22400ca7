#pragma once

#include "Object.h"
#include "RenderRecords.h"

class FCanvas2D;
class FCanvasItem;
class FFont;
class FRenderer;
class FRenderTextureCache;
struct FSlateFontInfo;

// The HUD's drawing surface for one frame: items drawn in order on top of the 3-D view, in canvas pixels (ClipX by
// ClipY, the viewport's size). The engine makes it valid only while the HUD draws.
class UCanvas : public UObject
{
public:
	// Points the canvas at the frame being drawn.
	void Begin(FRenderer& InRenderer, FRenderTextureCache& InTextures);
	void End();

	// Virtual so that a canvas can also keep what is drawn on it.
	virtual void DrawItem(const FCanvasItem& Item);
	// Where World lands on the canvas; Depth is negative behind the camera.
	FProjectedPoint Project(const FVector& World) const;

	// What the items draw with; only valid between Begin and End.
	FCanvas2D& GetDrawList() const;
	FRenderTextureHandle FindTexture(const class UTexture2D* Texture) const;
	// The face at the font's size at scale 1; null when no face can be loaded.
	FFont* FindFont(const FSlateFontInfo& Font) const;

	float ClipX = 0.f;
	float ClipY = 0.f;

private:
	FRenderer* Renderer = nullptr;
	FRenderTextureCache* Textures = nullptr;
};
