/*
 * Rasterises glyphs with FreeType when they are first asked for, packs them into one square atlas
 * of a byte per pixel, and measures text from their advances. GetGlyph looks in the cache and
 * calls Render on a miss; Render picks a face, gets a place from Allocate and copies the bitmap
 * there. Each copy raises AtlasRevision, by which a renderer sees that its texture is out of date.
 */
#include "Font.h"

#include "FontFaces.h"
#include "Logging.h"

#include <algorithm>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogRender)

namespace
{
// Empty pixels kept around each glyph so bilinear sampling never reads a neighbour.
constexpr int32 GlyphPaddingPixels = 1;

// FreeType counts in 64ths of a pixel here: 832 is 13 pixels.
float FromFixed26Dot6(FT_Pos Value)
{
	return static_cast<float>(Value) / 64.f;
}
} // namespace

FT_Face FFont::FFaces::Open(FT_Library Library, const FString& Path, float PixelSize)
{
	FT_Face Face = nullptr;
	if (FT_New_Face(Library, *Path, 0, &Face) != 0)
	{
		return nullptr;
	}
	// At 72 dots per inch a point is one pixel, so the pixel size serves as the point size: 12.5
	// is passed as 800. The zero width means the same as the height.
	FT_Set_Char_Size(Face, 0, static_cast<FT_F26Dot6>(std::lround(PixelSize * 64.f)), 72, 72);
	return Face;
}

FFont::FFaces::~FFaces()
{
	for (FT_Face Face : Fallbacks)
	{
		FT_Done_Face(Face);
	}
	// Primary is null when no font file opened; FreeType then only returns an error.
	FT_Done_Face(Primary);
}

FT_Face FFont::FFaces::FaceFor(char32_t CodePoint, FT_UInt& OutIndex)
{
	OutIndex = FT_Get_Char_Index(Primary, CodePoint);
	if (OutIndex != 0)
	{
		return Primary;
	}
	if (!bFallbacksOpened)
	{
		// Set before the files are tried, so those that do not open are not tried again for each
		// missing glyph.
		bFallbacksOpened = true;
		for (const FString& Path : FallbackPaths)
		{
			if (FT_Face Face = Open(Library, Path, PixelSize))
			{
				Fallbacks.Add(Face);
			}
		}
	}
	for (FT_Face Face : Fallbacks)
	{
		OutIndex = FT_Get_Char_Index(Face, CodePoint);
		if (OutIndex != 0)
		{
			return Face;
		}
	}
	OutIndex = 0;
	return Primary;
}

FFont::FFont(TUniquePtr<FFaces> InFaces, float InPixelSize) : Faces(std::move(InFaces)), PixelSize(InPixelSize)
{
	const FT_Size_Metrics& Metrics = Faces->Primary->size->metrics;
	Ascender = std::ceil(FromFixed26Dot6(Metrics.ascender));
	// The descender is negative below the baseline, so subtracting it adds its depth: 768 and -192
	// give 960, or 15 pixels.
	LineHeight = std::ceil(FromFixed26Dot6(Metrics.ascender - Metrics.descender));
	Atlas.SetNumZeroed(AtlasSide * AtlasSide);
	ShelfCursor = FIntPoint(GlyphPaddingPixels, GlyphPaddingPixels);
}

FFont::~FFont() = default;

FTextExtent FFont::Measure(const FString& Text)
{
	FTextExtent Extent;
	Extent.Baseline = Ascender;
	// Empty text still measures one line high.
	Extent.Height = LineHeight;
	float LineWidth = 0.f;
	for (const char32_t CodePoint : Text.ToCodePoints())
	{
		if (CodePoint == U'\n')
		{
			LineWidth = 0.f;
			Extent.Height += LineHeight;
			continue;
		}
		LineWidth += GetGlyph(CodePoint).Advance;
		Extent.Width = std::max(Extent.Width, LineWidth);
	}
	return Extent;
}

const FFontGlyph& FFont::GetGlyph(char32_t CodePoint)
{
	const auto Found = Glyphs.find(CodePoint);
	if (Found != Glyphs.end())
	{
		return Found->second;
	}
	// A glyph that failed to load or found no room is cached too, so it is not rendered again on
	// each use.
	return Glyphs.emplace(CodePoint, Render(CodePoint)).first->second;
}

FFontGlyph FFont::Render(char32_t CodePoint)
{
	FT_UInt Index = 0;
	const FT_Face Face = Faces->FaceFor(CodePoint, Index);
	FFontGlyph Glyph;
	if (FT_Load_Glyph(Face, Index, FT_LOAD_RENDER) != 0)
	{
		return Glyph;
	}
	const FT_GlyphSlot Slot = Face->glyph;
	const FT_Bitmap& Bitmap = Slot->bitmap;
	// Set before the early return below, so a glyph without a bitmap or without room still takes
	// its width in the line.
	Glyph.Advance = FromFixed26Dot6(Slot->advance.x);
	// FreeType measures bitmap_top upwards from the baseline while the canvas's Y grows downwards:
	// a top of 10 becomes -10.
	Glyph.Offset = FIntPoint(Slot->bitmap_left, -Slot->bitmap_top);
	const FIntPoint Size(static_cast<int32>(Bitmap.width), static_cast<int32>(Bitmap.rows));
	if (Size.X == 0 || Size.Y == 0 || Bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !Allocate(Size, Glyph.AtlasOrigin))
	{
		return Glyph;
	}
	Glyph.Size = Size;
	for (int32 Row = 0; Row < Size.Y; ++Row)
	{
		// Rows are pitch bytes apart, which can be more than the glyph's width.
		const uint8* Source = Bitmap.buffer + Row * Bitmap.pitch;
		std::copy(Source, Source + Size.X,
		          Atlas.GetData() + (Glyph.AtlasOrigin.Y + Row) * AtlasSide + Glyph.AtlasOrigin.X);
	}
	++AtlasRevision;
	return Glyph;
}

// Glyphs fill shelves from left to right, and a shelf is as high as its tallest glyph. After
// heights 9 and 12 the next shelf starts 13 pixels further down, padding included.
bool FFont::Allocate(FIntPoint Size, FIntPoint& OutOrigin)
{
	if (ShelfCursor.X + Size.X + GlyphPaddingPixels > AtlasSide)
	{
		ShelfCursor = FIntPoint(GlyphPaddingPixels, ShelfCursor.Y + ShelfHeight + GlyphPaddingPixels);
		ShelfHeight = 0;
	}
	// The first test catches a glyph too wide even for an empty shelf, the second one with too
	// little height left.
	if (Size.X + 2 * GlyphPaddingPixels > AtlasSide || ShelfCursor.Y + Size.Y + GlyphPaddingPixels > AtlasSide)
	{
		if (!bWarnedFull)
		{
			UE_LOG(LogRender, Warning, "The glyph atlas of a %.0f px font is full; further glyphs stay blank",
			       PixelSize);
			bWarnedFull = true;
		}
		return false;
	}
	OutOrigin = ShelfCursor;
	ShelfCursor.X += Size.X + GlyphPaddingPixels;
	ShelfHeight = std::max(ShelfHeight, Size.Y);
	return true;
}
