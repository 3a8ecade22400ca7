/*
 * Paints lists of Slate elements with a real renderer into a small frame and probes single pixels
 * to see what ended up on top, was clipped or was textured. Paint() wraps one whole frame around
 * the painter, so a test just fills a list and looks at the image. A second test holds the font
 * measure against the extent the renderer's own fonts give.
 */
#include "SlateElementPainter.h"

#include "RenderTextureCache.h"
#include "RenderedWorldFixture.h"
#include "RendererFontMeasure.h"
#include "SlateWindowElementList.h"
#include "Texture2D.h"

#include <gtest/gtest.h>

namespace
{
// A renderer of its own, nothing in the 3-D view: Slate's elements painted over the sky.
class SlateElementPainterTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Renderer = MakeUnique<FRenderer>(FRenderOptions{FIntPoint(FrameSize, FrameSize), true});
		// Stops before the texture cache is built on a renderer that cannot draw.
		ASSERT_TRUE(Renderer->CanDraw());
		Textures = MakeUnique<FRenderTextureCache>(*Renderer);
	}

	FImageRgba8 Paint(const FSlateWindowElementList& Elements)
	{
		// The order matters: the elements go over the finished scene, and the frame is read back
		// after the fade, its last step.
		Renderer->BeginFrame();
		Renderer->DrawScene();
		FSlateElementPainter(Renderer->GetCanvas(), Renderer->GetFonts(), *Textures).Paint(Elements);
		Renderer->DrawFade();
		return Renderer->ReadFrame();
	}
	// Turns edges into a position and a size: {4, 30, 20, 46} becomes (4, 30) with a size of 16 by
	// 16.
	static FSlateDrawElement Box(FSlateRect Rect, FLinearColor Color, int32 Layer = 0)
	{
		FSlateDrawElement Element;
		Element.Layer = Layer;
		Element.Position = FVector2D(Rect.Left, Rect.Top);
		Element.Size = FVector2D(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
		Element.Color = Color;
		return Element;
	}

	// Declared before Textures, which is built on it: members are destroyed in reverse order, so
	// the cache goes first.
	TUniquePtr<FRenderer> Renderer;
	TUniquePtr<FRenderTextureCache> Textures;
	const FLinearColor Red{1.f, 0.f, 0.f, 1.f};
	const FLinearColor Green{0.f, 1.f, 0.f, 1.f};
};

TEST_F(SlateElementPainterTest, ElementsAreDrawnByLayerAndCutToTheirClip)
{
	UTexture2D* GreenTexture = UTexture2D::CreateTransient(1, 1, PF_R8G8B8A8);
	// One opaque green pixel of four bytes, hence the 4 for both the row and the pixel size in the
	// update below.
	uint8 GreenPixel[4] = {0, 255, 0, 255};
	const FUpdateTextureRegion2D Whole{0, 0, 0, 0, 1, 1};
	GreenTexture->UpdateTextureRegions(0, 1, &Whole, 4, 4, GreenPixel);

	FSlateWindowElementList Elements;
	// A red box on layer 2 made before a green one on layer 1 at the same place stays on top.
	Elements.Add(Box({4, 4, 20, 20}, Red, 2));
	Elements.Add(Box({4, 4, 20, 20}, Green, 1));
	// A green box clipped to its left half.
	Elements.PushClip(FSlateRect(0, 0, 40, 64));
	// Spans X 30 to 50 while the clip ends at 40, so the probe at 35 finds green and the one at 45
	// must not.
	Elements.Add(Box({30, 4, 50, 20}, Green));
	// Taken off before the other elements are added; the line strip reaches X 50 and would
	// otherwise be cut at 40.
	Elements.PopClip();
	// An image of the green texture tinted white.
	FSlateDrawElement Image = Box({4, 30, 20, 46}, FLinearColor::White);
	Image.Type = ESlateDrawElementType::Image;
	Image.Texture = GreenTexture;
	Elements.Add(Image);
	// A red line strip.
	FSlateDrawElement Lines = Box({0, 0, 0, 0}, Red);
	Lines.Type = ESlateDrawElementType::Lines;
	// The element sits at the origin, so the points are frame positions: the probe at (40, 40)
	// lies on the level segment and (50, 52) on the upright one.
	Lines.Points = {FVector2D(30, 40), FVector2D(50, 40), FVector2D(50, 60)};
	Lines.Thickness = 3.f;
	Elements.Add(Lines);

	const FImageRgba8 Frame = Paint(Elements);
	struct FProbe
	{
		const char* What;
		int32 X, Y;
		char Expected;
	};
	const FProbe Probes[] = {
	    {"higher layer on top", 12, 12, 'R'}, {"inside the clip", 35, 12, 'G'}, {"image", 12, 38, 'G'},
	    {"first segment", 40, 40, 'R'},       {"second segment", 50, 52, 'R'},
	};
	for (const FProbe& Probe : Probes)
	{
		EXPECT_EQ(DominantChannel(PixelAt(Frame, Probe.X, Probe.Y)), Probe.Expected) << Probe.What;
	}
	// The sky shows here, so the check rules out green instead of naming a colour.
	EXPECT_NE(DominantChannel(PixelAt(Frame, 45, 12)), 'G') << "cut off by the clip";
}

TEST_F(SlateElementPainterTest, FontMeasureGivesTheExtentTheRendererDraws)
{
	const FRendererFontMeasure Measure(Renderer->GetFonts());
	// There is no file at this path, so the test does not depend on a particular font file; both
	// sides look the path up in the same fonts.
	const FSlateFontInfo Font("/no/such/font.ttf", 15.f);

	const FVector2D AtOne = Measure.Measure("Measured", Font, 1.f);
	const FTextExtent Drawn = Renderer->GetFonts().Find(Font.FontPath, Font.GetPixelSize(1.f))->Measure("Measured");
	EXPECT_EQ(AtOne, FVector2D(Drawn.Width, Drawn.Height)) << "canvas text is drawn at scale 1";
	const FVector2D AtTwo = Measure.Measure("Measured", Font, 2.f);
	// Twice the scale need not give exactly twice the width, so 15% of the single width is
	// allowed: 80 may become 148 to 172.
	EXPECT_NEAR(AtTwo.X, AtOne.X * 2.0, AtOne.X * 0.15);
	const FVector2D Empty = Measure.Measure("", Font, 1.f);
	// Empty text takes no width but keeps a height, so an empty line still holds its place.
	EXPECT_EQ(Empty.X, 0.0);
	EXPECT_GT(Empty.Y, 0.0) << "one line high";
}
} // namespace
