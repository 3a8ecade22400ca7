#pragma once

class FCanvas2D;
class FFontLibrary;
class FRenderTextureCache;
class FSlateWindowElementList;
struct FSlateDrawElement;

// Paints Slate's draw elements through the renderer's 2-D batcher, by ascending layer and in the order they were
// made within a layer. Boxes and images are cut to their clip rectangle exactly; rounded boxes, lines and text are
// left out when they lie wholly outside it and drawn whole otherwise.
class FSlateElementPainter
{
public:
	FSlateElementPainter(FCanvas2D& InCanvas, FFontLibrary& InFonts, FRenderTextureCache& InTextures)
	    : Canvas(InCanvas), Fonts(InFonts), Textures(InTextures)
	{
	}

	void Paint(const FSlateWindowElementList& Elements);

private:
	void PaintElement(const FSlateDrawElement& Element);
	void PaintBoxOrImage(const FSlateDrawElement& Element);
	void PaintLines(const FSlateDrawElement& Element);
	void PaintText(const FSlateDrawElement& Element);

	FCanvas2D& Canvas;
	FFontLibrary& Fonts;
	FRenderTextureCache& Textures;
};
