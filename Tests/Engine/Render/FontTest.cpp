/*
 * Checks how fonts are found, measured and replaced when something is missing. Fonts come from an
 * FFontLibrary, which hands out the same pointer for a repeated path and size. Measure and
 * GetGlyph are then compared between sizes or between characters, not with fixed pixel counts.
 */
#include "../Core/LogCapture.h"
#include "FontLibrary.h"

#include <gtest/gtest.h>

namespace
{
const char* const SansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(Font, PointSizesArePixelsAt96DotsPerInchTimesTheScale)
{
	// A point is 1/72 inch, so 24 * 96 / 72 = 32 pixels, and the scale of 0.5 halves that.
	EXPECT_FLOAT_EQ(FFont::PixelSizeForPoints(24.f), 32.f);
	EXPECT_FLOAT_EQ(FFont::PixelSizeForPoints(24.f, 0.5f), 16.f);
}

TEST(Font, MeasureGrowsWithSizeAndCountsLines)
{
	FFontLibrary Fonts;
	FFont* Small = Fonts.Find(SansFont, 12.f);
	FFont* Large = Fonts.Find(SansFont, 48.f);
	ASSERT_TRUE(Small && Large);
	const FTextExtent SmallLine = Small->Measure("CASH 1200");
	const FTextExtent LargeLine = Large->Measure("CASH 1200");

	// 48 / 12 = 4, with a tenth allowed either way.
	EXPECT_NEAR(LargeLine.Width / SmallLine.Width, 4.0, 0.4);
	EXPECT_NEAR(LargeLine.Height / SmallLine.Height, 4.0, 0.4);
	EXPECT_GT(SmallLine.Baseline, 0.f);
	EXPECT_LT(SmallLine.Baseline, SmallLine.Height);
	EXPECT_FLOAT_EQ(Small->Measure("CASH\n1200").Height, 2.f * SmallLine.Height);
	EXPECT_FLOAT_EQ(Small->Measure("").Width, 0.f);
	EXPECT_EQ(Fonts.Find(SansFont, 12.f), Small) << "the same font and size is loaded again";
}

TEST(Font, GlyphsTheFontLacksComeFromTheFallbackChain)
{
	FFontLibrary Fonts;
	FFont* Font = Fonts.Find(SansFont, 24.f);
	ASSERT_NE(Font, nullptr);
	// U+26DF (a truck, the phone's ride tile) is not in DejaVu Sans but is in Symbola; U+E000 is in neither.
	const FFontGlyph Truck = Font->GetGlyph(U'\u26DF');
	const FFontGlyph Missing = Font->GetGlyph(U'\uE000');

	EXPECT_GT(Truck.Size.X, 0);
	EXPECT_GT(Truck.Advance, 0.f);
	EXPECT_FALSE(Truck.Size == Missing.Size && Truck.Advance == Missing.Advance) << "drawn as the missing glyph";
}

TEST(Font, MissingFileIsReportedOnceAndTextStillMeasures)
{
	FLogCapture Log;
	FFontLibrary Fonts;
	FFont* Font = Fonts.Find("/nonexistent/Anton-Regular.ttf", 20.f);
	// The second size is a separate request for the same path, yet the log must hold one line in
	// total.
	Fonts.Find("/nonexistent/Anton-Regular.ttf", 30.f);

	ASSERT_NE(Font, nullptr);
	EXPECT_GT(Font->Measure("WANTED").Width, 0.f);
	EXPECT_EQ(Log.Lines.Num(), 1);
	EXPECT_TRUE(Log.AnyLineContains("Anton-Regular.ttf"));
	// A size of zero gives null, even for a font that exists.
	EXPECT_EQ(Fonts.Find(SansFont, 0.f), nullptr);
}
} // namespace
