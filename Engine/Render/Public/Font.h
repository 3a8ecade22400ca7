#pragma once

// One typeface file at one pixel size, with the fallback faces that supply the glyphs it lacks, and the
// atlas its glyphs are drawn from.
//
// Glyphs are rendered by FreeType on first use into a single-channel atlas of AtlasSide × AtlasSide pixels
// (1 MiB); the atlas revision goes up whenever a glyph is added, so the renderer uploads it only then. A glyph
// no face has is drawn as the primary face's missing-glyph box. Fonts are made and owned by FFontLibrary; this
// class needs no GL, so text can be measured without a renderer.

#include "Array.h"
#include "CoreTypes.h"
#include "IntPoint.h"
#include "SharedPointer.h"
#include "UnrealString.h"

#include <unordered_map>

// The size a line of text takes, in pixels: Width of the widest line, Height of all lines, and the distance
// from the top to the first line's baseline.
struct FTextExtent
{
	float Width = 0.f;
	float Height = 0.f;
	float Baseline = 0.f;
};

// Where one glyph lies in the atlas and how it sits on the pen position.
struct FFontGlyph
{
	FIntPoint AtlasOrigin;
	FIntPoint Size;
	// From the pen on the baseline to the glyph bitmap's top-left corner (Y down).
	FIntPoint Offset;
	float Advance = 0.f;
};

class FFont
{
public:
	static constexpr int32 AtlasSide = 1024;

	// The pixel em for a size in points: points at 96 dots per inch, times Scale. Canvas text is drawn and
	// measured at scale 1 in canvas pixels; only Slate widgets pass their own scale.
	static float PixelSizeForPoints(float Points, float Scale = 1.f) { return Points * 96.f / 72.f * Scale; }

	~FFont();
	FFont(const FFont&) = delete;
	FFont& operator=(const FFont&) = delete;

	FTextExtent Measure(const FString& Text);
	float GetPixelSize() const { return PixelSize; }
	float GetLineHeight() const { return LineHeight; }
	float GetAscender() const { return Ascender; }

	// The glyph for a code point, rendered into the atlas on first use.
	const FFontGlyph& GetGlyph(char32_t CodePoint);
	const TArray<uint8>& GetAtlas() const { return Atlas; }
	uint32 GetAtlasRevision() const { return AtlasRevision; }

private:
	friend class FFontLibrary;
	struct FFaces;

	FFont(TUniquePtr<FFaces> InFaces, float InPixelSize);
	FFontGlyph Render(char32_t CodePoint);
	// Reserves Size pixels of the atlas; false when it is full.
	bool Allocate(FIntPoint Size, FIntPoint& OutOrigin);

	TUniquePtr<FFaces> Faces;
	float PixelSize = 0.f;
	float LineHeight = 0.f;
	float Ascender = 0.f;
	std::unordered_map<char32_t, FFontGlyph> Glyphs;
	TArray<uint8> Atlas;
	uint32 AtlasRevision = 0;
	FIntPoint ShelfCursor;
	int32 ShelfHeight = 0;
	bool bWarnedFull = false;
};
