#pragma once

#include "Canvas2D.h"
#include "Function.h"
#include "GlLayer.h"
#include "SharedPointer.h"

#include <unordered_map>

class FFont;

// Draws an FCanvas2D's batches into the bound framebuffer, blending in linear colour. Font atlases are
// uploaded when their revision has changed since the last draw.
class FCanvasRenderer
{
public:
	using FTextureLookup = TFunction<const FGlTexture*(FRenderTextureHandle)>;

	// False (and logged) when the shader does not build.
	bool Init();
	// A batch whose texture handle no longer names a texture draws white.
	void Draw(const FCanvas2D& Canvas, FIntPoint ViewportSize, const FTextureLookup& FindTexture);

private:
	struct FAtlas
	{
		TUniquePtr<FGlTexture> Texture;
		uint32 Revision = 0;
	};
	const FGlTexture& AtlasOf(FFont& Font);

	FGlProgram Program;
	FGlVertexArray Vertices;
	FGlTexture White;
	std::unordered_map<const FFont*, FAtlas> Atlases;
};
