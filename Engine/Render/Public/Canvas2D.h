#pragma once

// The 2-D batcher the HUD canvas and the screens draw through. Items are collected in the order they are drawn
// (later items cover earlier ones) as triangles with per-vertex colour and shape; consecutive items that read
// the same texture share one draw call. Positions are in viewport pixels from the top-left corner, Y down;
// colours are linear and blend over what lies below by their alpha. The canvas needs no GL: the renderer draws
// and clears it at the points of the frame it is flushed (see FRenderer).

#include "Array.h"
#include "Color.h"
#include "CoreTypes.h"
#include "IntPoint.h"
#include "RenderRecords.h"
#include "UnrealString.h"
#include "Vector2D.h"

class FFont;

enum class ECanvasBlend : uint8
{
	Translucent, // alpha blends
	Opaque,      // covers what lies below whatever the alpha
};

class FCanvas2D
{
public:
	// How each vertex is shaded.
	enum class EShade : uint8
	{
		Textured,       // texture × colour
		TexturedOpaque, // texture × colour with alpha 1
		Glyph,          // the colour with the texture's red channel as coverage
		RoundedBox,     // a box with rounded corners and an outline, anti-aliased from its shape
	};
	struct FVertex
	{
		float X, Y, U, V;
		FLinearColor Color;
		// Rounded boxes: the pixel relative to the box centre, the half size, the corner radius, the outline
		// width and colour.
		float LocalX, LocalY, HalfWidth, HalfHeight, Radius, OutlineWidth;
		FLinearColor OutlineColor;
		float Shade;
	};
	// A run of vertices drawn from one texture: a texture handle, a font's atlas, or white when both are unset.
	struct FBatch
	{
		FRenderTextureHandle Texture;
		FFont* Font = nullptr;
		int32 FirstVertex = 0;
		int32 NumVertices = 0;
	};
	struct FTextShadow
	{
		FLinearColor Color = FLinearColor::Black;
		FVector2D Offset{1.0, 1.0};
	};

	explicit FCanvas2D(FIntPoint InSize) : Size(InSize) {}

	// The drawable area in pixels (the canvas's ClipX and ClipY).
	FIntPoint GetSize() const { return Size; }
	void SetSize(FIntPoint InSize) { Size = InSize; }

	void DrawTile(FVector2D Position, FVector2D TileSize, FLinearColor Color,
	              ECanvasBlend Blend = ECanvasBlend::Translucent);
	// UV0 and UV1 are the texture coordinates of the top-left and bottom-right corners.
	void DrawTexturedTile(FVector2D Position, FVector2D TileSize, FRenderTextureHandle Texture, FLinearColor Color,
	                      FVector2D UV0 = FVector2D(0.0, 0.0), FVector2D UV1 = FVector2D(1.0, 1.0),
	                      ECanvasBlend Blend = ECanvasBlend::Translucent);
	// The outline lies inside the box; Radius is clamped to half the shorter side.
	void DrawRoundedBox(FVector2D Position, FVector2D BoxSize, float Radius, FLinearColor Fill,
	                    FLinearColor OutlineColor = FLinearColor::Transparent, float OutlineWidth = 0.f);
	// A band of Thickness pixels (at least 1) centred on the segment, with square ends.
	void DrawLine(FVector2D Start, FVector2D End, float Thickness, FLinearColor Color);
	void DrawTriangle(FVector2D P0, FVector2D P1, FVector2D P2, FLinearColor Color);
	// Text with its top-left corner at Position; '\n' starts a new line. The shadow, when given, is drawn first,
	// moved by its offset.
	void DrawText(FFont& Font, const FString& Text, FVector2D Position, FLinearColor Color,
	              const FTextShadow* Shadow = nullptr);

	const TArray<FVertex>& GetVertices() const { return Vertices; }
	const TArray<FBatch>& GetBatches() const { return Batches; }
	void Reset();

private:
	void DrawGlyphs(FFont& Font, const FString& Text, FVector2D Position, FLinearColor Color);
	// Adds a quad of two triangles; Corners and UVs run top-left, top-right, bottom-right, bottom-left.
	void AddQuad(const FVector2D (&Corners)[4], const FVector2D (&UVs)[4], const FVertex& Template);
	void Use(FRenderTextureHandle Texture, FFont* Font, int32 NewVertices);

	FIntPoint Size;
	TArray<FVertex> Vertices;
	TArray<FBatch> Batches;
};
