/*
 * Turns a recorded canvas into OpenGL draws. Init must have built the program and the white
 * texture first. Draw uploads all vertices in one go, then walks the batches in order, binding a
 * font atlas, a looked-up texture or the white pixel for each. Atlases are made on a font's first
 * use and kept by the font's address.
 */
#include "CanvasRenderer.h"

#include "Font.h"
#include "ShaderSources.h"

#include <cstddef>

namespace
{
using FVertex = FCanvas2D::FVertex;

// An entry reads its count of floats from the named member on and may run into the members after
// it, so the order of the members in FVertex matters here.
const TArray<FGlAttribute> CanvasLayout = {
    {0, 2, FGlAttribute::EType::Float, offsetof(FVertex, X)},
    {1, 2, FGlAttribute::EType::Float, offsetof(FVertex, U)},
    {2, 4, FGlAttribute::EType::Float, offsetof(FVertex, Color)},
    {3, 2, FGlAttribute::EType::Float, offsetof(FVertex, LocalX)},
    {4, 4, FGlAttribute::EType::Float, offsetof(FVertex, HalfWidth)},
    {5, 4, FGlAttribute::EType::Float, offsetof(FVertex, OutlineColor)},
    {6, 1, FGlAttribute::EType::Float, offsetof(FVertex, Shade)},
};
} // namespace

bool FCanvasRenderer::Init()
{
	const uint8 WhitePixel[4] = {255, 255, 255, 255};
	White.Create(FIntPoint(1, 1), EGlTextureFormat::Rgba8);
	// Untextured batches sample this one pixel, so they need no program of their own.
	White.Update(FIntPoint(0, 0), FIntPoint(1, 1), WhitePixel, 1, EGlPixelOrder::Rgba);
	return Program.Build("the canvas", CanvasShaders.Vertex, CanvasShaders.Fragment);
}

const FGlTexture& FCanvasRenderer::AtlasOf(FFont& Font)
{
	FAtlas& Atlas = Atlases[&Font];
	if (!Atlas.Texture)
	{
		Atlas.Texture = MakeUnique<FGlTexture>();
		Atlas.Texture->Create(FIntPoint(FFont::AtlasSide, FFont::AtlasSide), EGlTextureFormat::R8);
		// A value unlike the revision of a new font, so the test below uploads the atlas on first
		// use.
		Atlas.Revision = ~0u;
	}
	// The whole atlas is sent again even for one new glyph. Glyphs are rasterised while text is
	// recorded, not during Draw, so several batches of one font cost at most one upload here.
	if (Atlas.Revision != Font.GetAtlasRevision())
	{
		Atlas.Texture->Update(FIntPoint(0, 0), FIntPoint(FFont::AtlasSide, FFont::AtlasSide), Font.GetAtlas().GetData(),
		                      FFont::AtlasSide, EGlPixelOrder::Red);
		Atlas.Revision = Font.GetAtlasRevision();
	}
	return *Atlas.Texture;
}

void FCanvasRenderer::Draw(const FCanvas2D& Canvas, FIntPoint ViewportSize, const FTextureLookup& FindTexture)
{
	const TArray<FVertex>& Source = Canvas.GetVertices();
	if (Source.IsEmpty())
	{
		return;
	}
	// Batches cover each other by order alone, so depth plays no part.
	FGlState::SetDepthTest(false, false);
	FGlState::SetCullBackFaces(false);
	FGlState::SetSrgbWrites(true);
	FGlState::SetBlend(FGlState::EBlend::Alpha);
	Program.Use();
	Program.SetVec2("ViewportSize", static_cast<float>(ViewportSize.X), static_cast<float>(ViewportSize.Y));
	Program.SetInt("Texture", 0);
	Vertices.SetVertices(Source.GetData(), Source.Num() * static_cast<int32>(sizeof(FVertex)), sizeof(FVertex),
	                     CanvasLayout, true);
	for (const FCanvas2D::FBatch& Batch : Canvas.GetBatches())
	{
		const FGlTexture* Texture = &White;
		if (Batch.Font)
		{
			Texture = &AtlasOf(*Batch.Font);
		}
		else if (Batch.Texture.IsValid())
		{
			const FGlTexture* Found = FindTexture(Batch.Texture);
			Texture = Found ? Found : &White;
		}
		Texture->Bind(0);
		Vertices.DrawArrays(Batch.FirstVertex, Batch.NumVertices);
	}
	// Only blending is put back; the depth, culling and sRGB settings stay as set above. An empty
	// canvas returns earlier and changes no state.
	FGlState::SetBlend(FGlState::EBlend::Opaque);
}
