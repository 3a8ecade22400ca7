/*
 * Draws tiles, rounded boxes, lines, triangles, textures and text through the renderer's canvas
 * and checks single pixels of the frame read back. Each test passes its draw calls to the
 * fixture's Draw, which wraps them in one frame with no scene, so what they leave uncovered stays
 * black. Probes are picked just inside and just outside an edge, and expected colours go through
 * the same sRGB encoding as the frame. The renderer belongs to the fixture, so textures and fonts
 * must be obtained from it before the frame that uses them.
 */
#include "../Core/TemporaryFolder.h"
#include "RenderTestProbes.h"
#include "Renderer.h"

#include <functional>
#include <gtest/gtest.h>

using namespace RenderTestProbes;

namespace
{
// With 64 pixels a side, a full-size tile shows a 2x2 texture at 32 pixels per texel and a 4x4 one
// at 16.
constexpr FIntPoint CanvasSize{64, 64};
const char* const TextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Canvas2D : public testing::Test
{
protected:
	Canvas2D() : Renderer(FRenderOptions{CanvasSize, true}) {}

	// A fatal failure in SetUp makes the framework skip the test body, so no test draws without a
	// context.
	void SetUp() override { ASSERT_TRUE(Renderer.CanDraw()) << "no headless OpenGL here"; }

	// Draws a frame of canvas items only, over black, and reads it back.
	FImageRgba8 Draw(const std::function<void(FCanvas2D&)>& Items)
	{
		// The canvas is used between BeginFrame and EndFrame, and the pixels are read only after
		// the frame has ended.
		Renderer.BeginFrame();
		Items(Renderer.GetCanvas());
		Renderer.EndFrame();
		return Renderer.ReadFrame();
	}

	FRenderer Renderer;
};

TEST_F(Canvas2D, TranslucentTileBlendsOverAnOpaqueOneInLinearColour)
{
	const FLinearColor Below(0.2f, 0.4f, 0.6f);
	const FLinearColor Above(1.f, 1.f, 1.f, 0.5f);
	const FImageRgba8 Frame = Draw(
	    [&](FCanvas2D& Canvas)
	    {
		    Canvas.DrawTile(FVector2D(8, 8), FVector2D(48, 48), Below, ECanvasBlend::Opaque);
		    Canvas.DrawTile(FVector2D(32, 8), FVector2D(24, 48), Above);
	    });

	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 16, 32), Encoded(Below)));
	// Half of Below plus half of white is (0.6, 0.7, 0.8) in linear colour, whose red encodes to
	// about 203. Averaging the encoded bytes instead would give about 189, far outside the
	// tolerance of 3.
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 40, 32), Encoded(Below * 0.5f + FLinearColor(0.5f, 0.5f, 0.5f))));
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 4, 4), FColor::Black));
	// Both tiles end at 56 (8 + 48 and 32 + 24), so pixel 56 is the first one outside them.
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 56, 56), FColor::Black)) << "the tile spills past its size";
}

TEST_F(Canvas2D, RoundedBoxLeavesItsCornersOpenAndDrawsItsOutlineInside)
{
	const FLinearColor Fill(1.f, 0.f, 0.f);
	const FLinearColor Outline(1.f, 1.f, 1.f);
	const FImageRgba8 Frame =
	    Draw([&](FCanvas2D& Canvas)
	         { Canvas.DrawRoundedBox(FVector2D(8, 8), FVector2D(48, 48), 16.f, Fill, Outline, 3.f); });

	// This pixel lies inside the box's rectangle, but its centre is about 20.5 px from the arc's
	// centre at (24, 24), beyond the radius of 16.
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 9, 9), FColor::Black)) << "corner";
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 32, 32), Encoded(Fill))) << "middle";
	// The pixel's centre is 1.5 px inside the edge at x = 8. An outline drawn inwards covers x = 8
	// to 11, while one centred on or outside the edge would also colour the probe at x = 7 below.
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 9, 32), Encoded(Outline))) << "left edge";
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 7, 32), FColor::Black)) << "outside the left edge";
	// Along the diagonal through the corner's arc (radius 16 about (24, 24)), pixel centres 17.7, 14.8 and 7.8 px
	// from the arc's centre lie outside, on the 3 px outline and inside it.
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 11, 11), FColor::Black)) << "outside the arc";
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 13, 13), Encoded(Outline))) << "on the arc's outline";
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 18, 18), Encoded(Fill))) << "inside the arc, past the outline";
}

// One white shape with a pixel it must cover and a nearby pixel it must leave black.
struct FShapeCase
{
	const char* Name;
	std::function<void(FCanvas2D&)> Draw;
	FIntPoint Inside;
	FIntPoint Outside;
};

class Canvas2DShapes : public Canvas2D, public testing::WithParamInterface<FShapeCase>
{
};

TEST_P(Canvas2DShapes, CoverTheirPixelsAndNoOthers)
{
	const FImageRgba8 Frame = Draw(GetParam().Draw);
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, GetParam().Inside.X, GetParam().Inside.Y), FColor::White)) << GetParam().Name;
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, GetParam().Outside.X, GetParam().Outside.Y), FColor::Black))
	    << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Canvas2DShapes,
                         testing::Values(FShapeCase{"thick line",
                                                    [](FCanvas2D& C) {
	                                                    // A width of 6 about y = 20 covers y = 17 to 23, so
	                                                    // row 22 is in and row 25 is out.
	                                                    C.DrawLine({10, 20}, {50, 20}, 6.f, FLinearColor::White);
                                                    },
                                                    {30, 22},
                                                    {30, 25}},
                                         FShapeCase{"thin line",
                                                    [](FCanvas2D& C) {
	                                                    // Centred on y = 20.5, a 1 px line covers exactly
	                                                    // row 20. At y = 20 it would straddle rows 19 and
	                                                    // 20.
	                                                    C.DrawLine({10, 20.5}, {50, 20.5}, 1.f, FLinearColor::White);
                                                    },
                                                    {30, 20},
                                                    {30, 22}},
                                         FShapeCase{"diagonal line",
                                                    [](FCanvas2D& C) {
	                                                    // The outside probe's centre is about 10.6 px from
	                                                    // the line, whose half width is 2, yet it lies
	                                                    // within the line's bounding box.
	                                                    C.DrawLine({10, 10}, {50, 50}, 4.f, FLinearColor::White);
                                                    },
                                                    {30, 30},
                                                    {40, 25}},
                                         FShapeCase{"triangle",
                                                    [](FCanvas2D& C) {
	                                                    // At row 20 the left side is at about x = 25.8, so
	                                                    // (12, 20) is inside the bounding box but outside
	                                                    // the triangle.
	                                                    C.DrawTriangle({8, 56}, {56, 56}, {32, 8}, FLinearColor::White);
                                                    },
                                                    {32, 40},
                                                    {12, 20}}),
                         [](const testing::TestParamInfo<FShapeCase>& Info)
                         { return "Case" + std::to_string(Info.index); });

TEST_F(Canvas2D, TexturedTileShowsItsPixelsAfterARegionUpdateInEitherByteOrder)
{
	const FRenderTextureHandle Texture = Renderer.CreateTexture(FIntPoint(2, 2));
	const uint8 Rgba[2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255};
	// The first four bytes are red when read as RGBA but blue as BGRA. They belong to the clipped
	// pixel at x = -1, so blue at the lower left would mean the clip did not skip ahead in the
	// source row.
	const uint8 Bgra[2 * 4] = {255, 0, 0, 255, 255, 255, 255, 255};
	Renderer.UpdateTextureRegion(Texture, FIntPoint(0, 0), FIntPoint(2, 1), Rgba, 8, ERenderPixelOrder::Rgba8);
	// Only the first pixel of this row lies inside the texture; the other is clipped.
	Renderer.UpdateTextureRegion(Texture, FIntPoint(-1, 1), FIntPoint(2, 1), Bgra, 8, ERenderPixelOrder::Bgra8);

	const FImageRgba8 Frame =
	    Draw([&](FCanvas2D& Canvas)
	         { Canvas.DrawTexturedTile(FVector2D(0, 0), FVector2D(64, 64), Texture, FLinearColor::White); });

	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 4, 4), FColor(255, 0, 0)));
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 60, 4), FColor(0, 255, 0)));
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 4, 60), FColor(255, 255, 255)));
	// Neither update writes the bottom right texel, and it must show as black.
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 60, 60), FColor::Black));
}

TEST_F(Canvas2D, TextureFromAPngShowsThePicture)
{
	FTemporaryFolder Folder;
	FImageRgba8 Picture;
	Picture.Size = FIntPoint(4, 4);
	for (int32 Pixel = 0; Pixel < 16; ++Pixel)
	{
		// Pixels run row by row, so the top two rows have no red and the bottom two have full red.
		// A picture loaded upside down would swap the two colours probed below.
		Picture.Pixels.Append({static_cast<uint8>(Pixel < 8 ? 0 : 255), 128, 0, 255});
	}
	ASSERT_TRUE(FPngFile::Write(Folder / "picture.png", Picture));
	const FRenderTextureHandle Texture = Renderer.LoadTexture(Folder / "picture.png");
	ASSERT_TRUE(Texture.IsValid());
	EXPECT_EQ(Renderer.GetTextureSize(Texture), FIntPoint(4, 4));

	const FImageRgba8 Frame =
	    Draw([&](FCanvas2D& Canvas)
	         { Canvas.DrawTexturedTile(FVector2D(0, 0), FVector2D(64, 64), Texture, FLinearColor::White); });

	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 32, 4), FColor(0, 128, 0)));
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 32, 60), FColor(255, 128, 0)));
}

TEST_F(Canvas2D, TextInkStaysInsideItsMeasuredBoxAndTheShadowFallsBehindIt)
{
	FFont* Font = Renderer.GetFonts().Find(TextFont, 20.f);
	ASSERT_NE(Font, nullptr);
	const FString Text = "Hg 42";
	const FTextExtent Extent = Font->Measure(Text);
	const FVector2D Position(6, 10);
	FCanvas2D::FTextShadow Shadow;
	Shadow.Color = FLinearColor::Red;
	Shadow.Offset = FVector2D(2, 2);
	const FImageRgba8 Frame =
	    Draw([&](FCanvas2D& Canvas) { Canvas.DrawText(*Font, Text, Position, FLinearColor::White, &Shadow); });

	// The bounds start inverted, so the first ink pixel sets both corners, and an InkMax.X still
	// at -1 means nothing was drawn.
	FIntPoint InkMin(CanvasSize.X, CanvasSize.Y);
	FIntPoint InkMax(-1, -1);
	bool bShadowInk = false;
	for (int32 Y = 0; Y < CanvasSize.Y; ++Y)
	{
		for (int32 X = 0; X < CanvasSize.X; ++X)
		{
			const FColor Pixel = PixelAt(Frame, X, Y);
			// Red without green can only be the shadow, since white text has both. The ink bounds
			// test green for the same reason, which keeps the shadow's 2 px offset out of the
			// measured box.
			bShadowInk |= Pixel.R > 128 && Pixel.G < 64;
			if (Pixel.G > 128)
			{
				InkMin = FIntPoint(std::min(InkMin.X, X), std::min(InkMin.Y, Y));
				InkMax = FIntPoint(std::max(InkMax.X, X), std::max(InkMax.Y, Y));
			}
		}
	}
	ASSERT_GE(InkMax.X, 0) << "no text drawn";
	EXPECT_GE(InkMin.X, Position.X);
	EXPECT_GE(InkMin.Y, Position.Y);
	EXPECT_LE(InkMax.X, Position.X + Extent.Width);
	EXPECT_LE(InkMax.Y, Position.Y + Extent.Height);
	// The checks above would pass for a box of any excess width, so this one bounds it from the
	// other side.
	EXPECT_GT(InkMax.X - InkMin.X, Extent.Width * 0.7) << "the measured width is far wider than the ink";
	EXPECT_TRUE(bShadowInk);
}
} // namespace
