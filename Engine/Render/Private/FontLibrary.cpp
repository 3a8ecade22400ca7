/*
 * Hands out fonts by file path and pixel size, making each on first request and keeping it until
 * the library is destroyed, so callers borrow the pointer. A file that does not load is replaced
 * by the first fallback font. When that fails too, Find returns null and caches nothing, so the
 * next request tries again.
 */
#include "FontLibrary.h"

#include "FontFaces.h"
#include "Logging.h"
#include "Set.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogRender)

namespace
{
// The faces asked for glyphs a font lacks, in order: wide coverage first, then symbols.
const char* const FallbackFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
};
// Larger sizes would not leave room for a useful number of glyphs in one atlas.
constexpr float MaxPixelSize = 256.f;
} // namespace

struct FFontLibrary::FLibrary
{
	FT_Library Handle = nullptr;
	TSet<FString> WarnedPaths;

	~FLibrary() { FT_Done_FreeType(Handle); }
};

FFontLibrary::FFontLibrary() : Library(MakeUnique<FLibrary>())
{
	if (FT_Init_FreeType(&Library->Handle) != 0)
	{
		UE_LOG(LogRender, Error, "FreeType does not start; no text can be drawn");
		Library->Handle = nullptr;
	}
}

FFontLibrary::~FFontLibrary()
{
	// The fonts' faces belong to the FreeType library, so they are closed while it still exists.
	Fonts = {};
}

FFont* FFontLibrary::Find(const FString& Path, float PixelSize)
{
	if (!Library->Handle || !(PixelSize > 0.f))
	{
		return nullptr;
	}
	PixelSize = std::min(PixelSize, MaxPixelSize);
	// Built after the size is capped, so requests for 300 and 400 pixels share the 256 pixel font.
	// Sizes equal to three decimals share one as well.
	const FString Key = FString::Printf("%s|%.3f", *Path, PixelSize);
	if (TUniquePtr<FFont>* Found = Fonts.Find(Key))
	{
		return Found->get();
	}
	auto Faces = MakeUnique<FFont::FFaces>();
	Faces->Library = Library->Handle;
	Faces->PixelSize = PixelSize;
	for (const char* Fallback : FallbackFontPaths)
	{
		Faces->FallbackPaths.Add(Fallback);
	}
	Faces->Primary = FFont::FFaces::Open(Library->Handle, Path, PixelSize);
	if (!Faces->Primary)
	{
		// Warns once per path, not once for each size.
		if (!Library->WarnedPaths.Contains(Path))
		{
			UE_LOG(LogRender, Warning, "The font %s does not load; drawing its text in %s", *Path,
			       FallbackFontPaths[0]);
			Library->WarnedPaths.Add(Path);
		}
		Faces->Primary = FFont::FFaces::Open(Library->Handle, FallbackFontPaths[0], PixelSize);
	}
	if (!Faces->Primary)
	{
		return nullptr;
	}
	TUniquePtr<FFont> Font(new FFont(std::move(Faces), PixelSize));
	FFont* Result = Font.get();
	// Stored under the requested path even when the fallback stands in, so that file is not tried
	// again at this size.
	Fonts.Add(Key, std::move(Font));
	return Result;
}
