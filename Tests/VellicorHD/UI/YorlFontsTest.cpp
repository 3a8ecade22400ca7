/*
 * Checks the font choice twice: first which face path and point size come out for a size and
 * weight, without loading anything, then whether the four shipped faces really load and draw. The
 * second test compares measured widths and glyph boxes, since a silent fallback would still return
 * a usable font.
 */
#include "UI/YorlFonts.h"
#include "../../Engine/Core/LogCapture.h"
#include "../../Engine/Core/TemporaryProject.h"
#include "FontLibrary.h"
#include "Paths.h"

#include <gtest/gtest.h>

namespace
{
TEST(YorlFonts, UiPicksTheFaceAndSizeByWeightAndSize)
{
	FTemporaryProject Project;
	struct FCase
	{
		float Size;
		const char* Weight;
		const char* File;
		float Points;
	};
	// Bold and black give the Anton face from size 22 up, in any letter case; below that they give
	// the condensed bold. Anton sizes grow by 1.05 (22 becomes 23.1) and condensed ones by 1.18
	// (10 becomes 11.8).
	const FCase Cases[] = {
	    {22.f, "bold", "Anton-Regular.ttf", 23.1f},
	    {21.9f, "Bold", "BarlowCondensed-Bold.ttf", 25.842f},
	    {84.f, "BLACK", "Anton-Regular.ttf", 88.2f},
	    {11.f, "Black", "BarlowCondensed-Bold.ttf", 12.98f},
	    {30.f, "SemiBold", "BarlowCondensed-SemiBold.ttf", 35.4f},
	    {10.f, "Regular", "BarlowCondensed-Medium.ttf", 11.8f},
	    {26.f, "Light", "BarlowCondensed-Medium.ttf", 30.68f},
	};
	for (const FCase& Case : Cases)
	{
		const FSlateFontInfo Font = YorlFonts::Ui(Case.Size, Case.Weight);
		EXPECT_EQ(Font.FontPath, FString(Project.Path()) + "/Content/Fonts/" + Case.File) << Case.Size << Case.Weight;
		EXPECT_NEAR(Font.Size, Case.Points, 1e-4) << Case.Size << Case.Weight;
	}
}

TEST(YorlFonts, ShippedFacesLoadAndTheFallbackDrawsWhatTheyLack)
{
	FTemporaryProject Project(FTemporaryProject::EContent::Shipped);
	FLogCapture Log;
	FFontLibrary Fonts;
	FFont* Sans = Fonts.Find("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24.f);
	ASSERT_NE(Sans, nullptr);
	for (const char* File : {"Anton-Regular.ttf", "BarlowCondensed-Bold.ttf", "BarlowCondensed-SemiBold.ttf",
	                         "BarlowCondensed-Medium.ttf"})
	{
		SCOPED_TRACE(File);
		FFont* Font = Fonts.Find(YorlFonts::Path(File), 24.f);
		ASSERT_NE(Font, nullptr);
		EXPECT_NE(Font->Measure("VELLICOR").Width, Sans->Measure("VELLICOR").Width) << "drawn in the fallback face";
		// The waypoint arrow, the phone's tiles and the truck are in no shipped face; U+E000 is in no face at all.
		const FFontGlyph Missing = Font->GetGlyph(U'\uE000');
		for (const char32_t Symbol : {U'\u2197', U'\u25CE', U'\u270E', U'\u26DF'})
		{
			const FFontGlyph Glyph = Font->GetGlyph(Symbol);
			EXPECT_GT(Glyph.Size.X, 0) << static_cast<uint32>(Symbol);
			// A missing glyph can have a visible box too, so width alone proves nothing; size and
			// advance must not both equal those of U+E000.
			EXPECT_FALSE(Glyph.Size == Missing.Size && Glyph.Advance == Missing.Advance)
			    << static_cast<uint32>(Symbol) << " is drawn as the missing glyph";
		}
	}
	EXPECT_TRUE(Log.Lines.IsEmpty()) << "every shipped face loads";
}
} // namespace
