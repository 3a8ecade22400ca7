#pragma once

// Loads fonts by file path and pixel size and keeps them for its own lifetime (pointers it returns stay valid
// until it is destroyed). A file that is missing or not a font is reported once and replaced by the first
// fallback face, so text always draws. The fallback chain for glyphs a font lacks is DejaVu Sans, then Symbola,
// from the system's font folder.

#include "Font.h"
#include "Map.h"
#include "SharedPointer.h"
#include "UnrealString.h"

class FFontLibrary
{
public:
	FFontLibrary();
	~FFontLibrary();
	FFontLibrary(const FFontLibrary&) = delete;
	FFontLibrary& operator=(const FFontLibrary&) = delete;

	// Null only when FreeType itself is unusable, or PixelSize is not a positive size.
	FFont* Find(const FString& Path, float PixelSize);

private:
	struct FLibrary;

	TUniquePtr<FLibrary> Library;
	TMap<FString, TUniquePtr<FFont>> Fonts;
};
