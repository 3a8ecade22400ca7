#pragma once

#include "Array.h"
#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

// The FreeType faces behind one FFont: the primary face first, then the fallback faces, all at the font's
// pixel size. Fallbacks open on the first glyph the primary face lacks.
struct FFont::FFaces
{
	FT_Library Library = nullptr;
	float PixelSize = 0.f;
	FT_Face Primary = nullptr;
	TArray<FString> FallbackPaths;
	TArray<FT_Face> Fallbacks;
	bool bFallbacksOpened = false;

	~FFaces();
	// The face in the file at Path, set to PixelSize; null when the file is missing or not a font.
	static FT_Face Open(FT_Library Library, const FString& Path, float PixelSize);
	// The face that has CodePoint and its glyph index there; the primary face and index 0 when none has it.
	FT_Face FaceFor(char32_t CodePoint, FT_UInt& OutIndex);
};
