#pragma once

#include "SlateFontInfo.h"
#include "UnrealString.h"

// The fonts of the game's screens, from the font files in the project's Content/Fonts folder. Headings of 22 points
// and more are set in Anton; everything else in a condensed face, drawn larger because it runs small for its size.
// Glyphs a face lacks (arrows, symbols) are drawn from the renderer's fallback faces.
namespace YorlFonts
{
// The font for text of Size points in Weight ("Bold", "Black", "SemiBold" or "Regular", in any case; an unknown
// weight reads as "Regular").
FSlateFontInfo Ui(float Size, const FString& Weight);

// The path of the font file File in the project's Content/Fonts folder.
FString Path(const FString& File);
} // namespace YorlFonts
