/*
 * Records 2-D drawing as a vertex list and a batch list for a renderer to draw later. Each shape
 * becomes triangles whose vertices carry their own colour and shade, so only a change of texture
 * or font starts a new batch. Batches stay in the order of the calls, which lets later shapes
 * cover earlier ones. A drawing method calls Use before it adds vertices, because a new batch
 * starts at the current end of the list.
 */
#include "Canvas2D.h"

#include "Font.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float MinLineThicknessPixels = 1.f;

FCanvas2D::FVertex Plain(FLinearColor Color, FCanvas2D::EShade Shade)
{
	FCanvas2D::FVertex Vertex{};
	Vertex.Color = Color;
	Vertex.Shade = static_cast<float>(Shade);
	return Vertex;
}

const FVector2D WholeTexture[4] = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};

// The corners go round from Position: along X, then the opposite corner, then along Y.
// WholeTexture and the UV arrays follow the same order, so corner and UV pair up by index.
void Rectangle(FVector2D Position, FVector2D RectSize, FVector2D (&Out)[4])
{
	Out[0] = Position;
	Out[1] = Position + FVector2D(RectSize.X, 0.0);
	Out[2] = Position + RectSize;
	Out[3] = Position + FVector2D(0.0, RectSize.Y);
}
} // namespace

void FCanvas2D::Reset()
{
	Vertices.Reset();
	Batches.Reset();
}

// NewVertices must be the number the caller then adds. Two plain tiles, a glyph and another plain
// tile give three batches: vertices 0 to 11, 12 to 17 and 18 to 23. The last tile cannot join the
// first batch, as that would draw it under the glyph.
void FCanvas2D::Use(FRenderTextureHandle Texture, FFont* Font, int32 NewVertices)
{
	if (Batches.IsEmpty() || Batches.Last().Texture != Texture || Batches.Last().Font != Font)
	{
		Batches.Add(FBatch{Texture, Font, Vertices.Num(), 0});
	}
	Batches.Last().NumVertices += NewVertices;
}

void FCanvas2D::AddQuad(const FVector2D (&Corners)[4], const FVector2D (&UVs)[4], const FVertex& Template)
{
	// Two triangles that share the diagonal from corner 0 to corner 2.
	static constexpr int32 Order[6] = {0, 1, 2, 0, 2, 3};
	for (const int32 Corner : Order)
	{
		FVertex Vertex = Template;
		Vertex.X = static_cast<float>(Corners[Corner].X);
		Vertex.Y = static_cast<float>(Corners[Corner].Y);
		Vertex.U = static_cast<float>(UVs[Corner].X);
		Vertex.V = static_cast<float>(UVs[Corner].Y);
		Vertices.Add(Vertex);
	}
}

void FCanvas2D::DrawTile(FVector2D Position, FVector2D TileSize, FLinearColor Color, ECanvasBlend Blend)
{
	DrawTexturedTile(Position, TileSize, FRenderTextureHandle(), Color, FVector2D(0.0, 0.0), FVector2D(1.0, 1.0),
	                 Blend);
}

void FCanvas2D::DrawTexturedTile(FVector2D Position, FVector2D TileSize, FRenderTextureHandle Texture,
                                 FLinearColor Color, FVector2D UV0, FVector2D UV1, ECanvasBlend Blend)
{
	FVector2D Corners[4];
	Rectangle(Position, TileSize, Corners);
	const FVector2D UVs[4] = {UV0, {UV1.X, UV0.Y}, UV1, {UV0.X, UV1.Y}};
	Use(Texture, nullptr, 6);
	// The blend choice travels in the shade, so opaque and blended tiles can share a batch.
	AddQuad(Corners, UVs, Plain(Color, Blend == ECanvasBlend::Opaque ? EShade::TexturedOpaque : EShade::Textured));
}

void FCanvas2D::DrawRoundedBox(FVector2D Position, FVector2D BoxSize, float Radius, FLinearColor Fill,
                               FLinearColor OutlineColor, float OutlineWidth)
{
	FVertex Template = Plain(Fill, EShade::RoundedBox);
	Template.HalfWidth = static_cast<float>(BoxSize.X * 0.5);
	Template.HalfHeight = static_cast<float>(BoxSize.Y * 0.5);
	// A radius over half the shorter side would make the corners overlap: a 100 by 20 box asked
	// for 30 gets 10.
	Template.Radius = std::clamp(Radius, 0.f, std::min(Template.HalfWidth, Template.HalfHeight));
	Template.OutlineWidth = std::max(OutlineWidth, 0.f);
	Template.OutlineColor = OutlineColor;
	FVector2D Corners[4];
	Rectangle(Position, BoxSize, Corners);
	Use(FRenderTextureHandle(), nullptr, 6);
	AddQuad(Corners, WholeTexture, Template);
	// The template is the same for all six vertices, so their distances from the box's centre are
	// filled in afterwards. For a 100 by 20 box LocalX is -50 or 50 and LocalY is -10 or 10.
	for (int32 Index = Vertices.Num() - 6; Index < Vertices.Num(); ++Index)
	{
		Vertices[Index].LocalX = Vertices[Index].X - static_cast<float>(Position.X) - Template.HalfWidth;
		Vertices[Index].LocalY = Vertices[Index].Y - static_cast<float>(Position.Y) - Template.HalfHeight;
	}
}

void FCanvas2D::DrawLine(FVector2D Start, FVector2D End, float Thickness, FLinearColor Color)
{
	const FVector2D Along = (End - Start).GetSafeNormal();
	// Ends that coincide give no direction to widen the line across, so nothing is drawn.
	if (Along.IsZero())
	{
		return;
	}
	const double Half = std::max(Thickness, MinLineThicknessPixels) * 0.5;
	const FVector2D Side = FVector2D(-Along.Y, Along.X) * Half;
	// The line is also lengthened by half its thickness at both ends, so lines that meet at a
	// corner leave no notch. From (0,0) to (10,0) with thickness 2 the quad spans X -1 to 11 and Y
	// -1 to 1.
	const FVector2D Cap = Along * Half;
	const FVector2D Corners[4] = {Start - Cap + Side, End + Cap + Side, End + Cap - Side, Start - Cap - Side};
	Use(FRenderTextureHandle(), nullptr, 6);
	AddQuad(Corners, WholeTexture, Plain(Color, EShade::Textured));
}

void FCanvas2D::DrawTriangle(FVector2D P0, FVector2D P1, FVector2D P2, FLinearColor Color)
{
	Use(FRenderTextureHandle(), nullptr, 3);
	for (const FVector2D& Point : {P0, P1, P2})
	{
		FVertex Vertex = Plain(Color, EShade::Textured);
		Vertex.X = static_cast<float>(Point.X);
		Vertex.Y = static_cast<float>(Point.Y);
		Vertices.Add(Vertex);
	}
}

void FCanvas2D::DrawText(FFont& Font, const FString& Text, FVector2D Position, FLinearColor Color,
                         const FTextShadow* Shadow)
{
	// The shadow goes first so that the text covers it.
	if (Shadow)
	{
		DrawGlyphs(Font, Text, Position + Shadow->Offset, Shadow->Color);
	}
	DrawGlyphs(Font, Text, Position, Color);
}

void FCanvas2D::DrawGlyphs(FFont& Font, const FString& Text, FVector2D Position, FLinearColor Color)
{
	const double Texel = 1.0 / FFont::AtlasSide;
	// Glyph bitmaps land on whole pixels so that they stay as crisp as FreeType drew them.
	FVector2D Pen(std::round(Position.X), std::round(Position.Y) + Font.GetAscender());
	for (const char32_t CodePoint : Text.ToCodePoints())
	{
		if (CodePoint == U'\n')
		{
			Pen = FVector2D(std::round(Position.X), Pen.Y + Font.GetLineHeight());
			continue;
		}
		const FFontGlyph& Glyph = Font.GetGlyph(CodePoint);
		// A glyph without pixels, such as a space, adds no quad but still moves the pen below.
		if (Glyph.Size.X > 0)
		{
			FVector2D Corners[4];
			// Only the quad's position is rounded. The pen keeps any fraction of the advances, so
			// rounding errors do not add up along the line.
			Rectangle(FVector2D(std::round(Pen.X) + Glyph.Offset.X, Pen.Y + Glyph.Offset.Y),
			          FVector2D(Glyph.Size.X, Glyph.Size.Y), Corners);
			const FVector2D Origin(Glyph.AtlasOrigin.X * Texel, Glyph.AtlasOrigin.Y * Texel);
			const FVector2D End = Origin + FVector2D(Glyph.Size.X * Texel, Glyph.Size.Y * Texel);
			const FVector2D UVs[4] = {Origin, {End.X, Origin.Y}, End, {Origin.X, End.Y}};
			Use(FRenderTextureHandle(), &Font, 6);
			AddQuad(Corners, UVs, Plain(Color, EShade::Glyph));
		}
		Pen.X += Glyph.Advance;
	}
}
