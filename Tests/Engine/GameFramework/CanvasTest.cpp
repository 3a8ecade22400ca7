/*
 * Renders a level holding a red cube, lets a HUD draw on a canvas over it and judges the result by
 * reading pixels back. DrawHUD opens the canvas, lends it to the HUD, runs the test's overlay and
 * closes it again, all within the drawing of one frame. Projection and drawing therefore belong
 * inside the overlay, while pixels are checked on the returned image. Most checks ask which colour
 * channel dominates a pixel, so they do not depend on exact shades.
 */
#include "Canvas.h"

#include "CanvasItem.h"
#include "HUD.h"
#include "RenderTextureCache.h"
#include "RenderedWorldFixture.h"
#include "Texture2D.h"

#include <gtest/gtest.h>

namespace
{
// The red cube of the fixture's level straight ahead, with the HUD's canvas over it.
class CanvasTest : public RenderedWorldFixture
{
protected:
	void SetUp() override
	{
		// Has to come first, since the lines below already use the engine and the renderer.
		RenderedWorldFixture::SetUp();
		World = Engine->LoadMap("Cube");
		Textures = MakeUnique<FRenderTextureCache>(*Renderer);
		Canvas = NewObject<UCanvas>();
		HUD = World->SpawnActor<AHUD>(StaticClass<AHUD>());
	}
	void TearDown() override
	{
		Canvas->MarkAsGarbage();
		// The cache was built on the renderer, so it is let go before the base class tears down.
		Textures = nullptr;
		RenderedWorldFixture::TearDown();
	}
	// The frame with Overlay drawn by the HUD on its canvas.
	FImageRgba8 DrawHUD(const TFunction<void()>& Overlay)
	{
		return Draw(World,
		            [&]
		            {
			            Canvas->Begin(*Renderer, *Textures);
			            // The HUD holds the canvas only between Begin and End; outside that span
			            // Project returns the zero vector.
			            HUD->Canvas = Canvas;
			            Overlay();
			            HUD->Canvas = nullptr;
			            Canvas->End();
		            });
	}

	UWorld* World = nullptr;
	TUniquePtr<FRenderTextureCache> Textures;
	UCanvas* Canvas = nullptr;
	AHUD* HUD = nullptr;
};

TEST_F(CanvasTest, ProjectGivesTheCanvasPixelOfAWorldPointAndWhetherItIsInFront)
{
	// Straight ahead along +X and 100 cm up, so it projects to the middle column, above the
	// centre, at depth 500.
	const FVector CubeFront(500.0, 0.0, 100.0);
	FVector Projected;
	FVector Behind;
	FVector BehindClamped;
	const FImageRgba8 Frame = DrawHUD(
	    [&]
	    {
		    EXPECT_EQ(Canvas->ClipX, FrameSize);
		    EXPECT_EQ(Canvas->ClipY, FrameSize);
		    Projected = HUD->Project(CubeFront);
		    Behind = HUD->Project(FVector(-500.0, 0.0, 0.0));
		    // The second argument turns the negative depth of a point behind the view into 0.
		    BehindClamped = HUD->Project(FVector(-500.0, 0.0, 0.0), true);
	    });

	EXPECT_NEAR(Projected.X, FrameSize / 2, 0.01);
	EXPECT_LT(Projected.Y, FrameSize / 2) << "above the centre";
	EXPECT_NEAR(Projected.Z, 500.0, 0.01) << "the depth along the view";
	// Canvas Y grows downward, so one pixel more steps off the edge and onto the cube.
	EXPECT_EQ(DominantChannel(PixelAt(Frame, Projected.X, Projected.Y + 1)), 'R') << "the cube's top edge is there";
	EXPECT_LT(Behind.Z, 0.0);
	EXPECT_EQ(BehindClamped.Z, 0.0);
	EXPECT_EQ(HUD->Project(CubeFront), FVector::ZeroVector) << "no canvas outside DrawHUD";
}

TEST_F(CanvasTest, ItemsDrawOverTheSceneInTheirColour)
{
	UTexture2D* GreenTexture = UTexture2D::CreateTransient(2, 2, PF_R8G8B8A8);
	uint8 Green[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
	const FUpdateTextureRegion2D Whole{0, 0, 0, 0, 2, 2};
	// A row is 2 pixels of 4 bytes, hence a pitch of 8.
	GreenTexture->UpdateTextureRegions(0, 1, &Whole, 8, 4, Green);
	const FVector2D Centre(FrameSize / 2, FrameSize / 2);
	const FLinearColor GreenColor(0.f, 1.f, 0.f, 1.f);
	// Covers 4 pixels to each side of the centre. Each opaque shape here covers the centre but not
	// the point (8, 8) away from it, where the scene must still show.
	const FCanvasTileItem Tile(Centre - FVector2D(4, 4), FVector2D(8, 8), GreenColor);
	const FCanvasTileItem TexturedTile(Centre - FVector2D(4, 4), GreenTexture, FVector2D(8, 8), FLinearColor::White);
	FCanvasLineItem Line(Centre - FVector2D(10, 0), Centre + FVector2D(10, 0));
	Line.LineThickness = 3.f;
	Line.SetColor(GreenColor);
	FCanvasTriangleItem Triangle(Centre + FVector2D(-8, 6), Centre + FVector2D(8, 6), Centre + FVector2D(0, -8),
	                             GWhiteTexture);
	Triangle.SetColor(GreenColor);
	FCanvasTileItem HalfTile(Centre - FVector2D(4, 4), FVector2D(8, 8), FLinearColor(0.f, 0.f, 1.f, 0.5f));
	struct FCase
	{
		const char* Name;
		// A reference keeps the derived item whole; the items above must outlive the table.
		const FCanvasItem& Item;
		char Expected;
	};
	const FCase Cases[] = {
	    {"tile", Tile, 'G'},
	    {"textured tile", TexturedTile, 'G'},
	    {"line", Line, 'G'},
	    {"triangle", Triangle, 'G'},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FImageRgba8 Frame = DrawHUD([&] { Canvas->DrawItem(Case.Item); });
		EXPECT_EQ(DominantChannel(PixelAt(Frame, Centre)), Case.Expected);
		EXPECT_EQ(DominantChannel(PixelAt(Frame, Centre + FVector2D(8, 8))), 'R') << "the scene around it";
	}
	const FColor Under = PixelAt(Draw(World), Centre);
	const FColor Blended = PixelAt(DrawHUD([&] { Canvas->DrawItem(HalfTile); }), Centre);
	// Wide bounds on both sides: red must drop clearly yet not vanish, and blue must rise, without
	// fixing the exact mix.
	EXPECT_LT(Blended.R, Under.R - 20) << "half covered";
	EXPECT_GT(Blended.R, 20) << "half shows through";
	EXPECT_GT(Blended.B, Under.B + 40);
}

TEST_F(CanvasTest, ShadowedTextIsDrawnAtItsTopLeftWithinItsMeasuredExtent)
{
	// No font file is at this path, so the text has to be drawn and measured without one.
	const FSlateFontInfo Font("/no/such/font.ttf", 12.f);
	FCanvasTextItem Text(FVector2D(8, 8), FText::FromString("HH"), Font, FLinearColor(0.f, 1.f, 0.f, 1.f));
	Text.EnableShadow(FLinearColor::Black);
	FIntPoint Extent;
	const FImageRgba8 Frame = DrawHUD(
	    [&]
	    {
		    // Blacks out the scene first, so that green pixels can come only from the text; the
		    // black shadow does not count.
		    Canvas->DrawItem(
		        FCanvasTileItem(FVector2D(0, 0), FVector2D(Canvas->ClipX, Canvas->ClipY), FLinearColor::Black));
		    Canvas->DrawItem(Text);
		    const FTextExtent Measured = Canvas->FindFont(Font)->Measure("HH");
		    Extent = FIntPoint(static_cast<int32>(Measured.Width), static_cast<int32>(Measured.Height));
	    });

	int32 GreenInside = 0;
	int32 GreenOutside = 0;
	for (int32 Y = 0; Y < FrameSize; ++Y)
	{
		for (int32 X = 0; X < FrameSize; ++X)
		{
			// The far edges are excluded: an extent of 20 by 14 covers X 8 to 27 and Y 8 to 21.
			const bool bInside = X >= 8 && Y >= 8 && X < 8 + Extent.X && Y < 8 + Extent.Y;
			const bool bGreen = DominantChannel(PixelAt(Frame, X, Y)) == 'G';
			(bInside ? GreenInside : GreenOutside) += bGreen ? 1 : 0;
		}
	}
	// Without this, a frame with no text at all would pass the check below.
	EXPECT_GT(GreenInside, 10);
	EXPECT_EQ(GreenOutside, 0);
	EXPECT_NEAR(Extent.Y, FFont::PixelSizeForPoints(12.f) * 1.2, 6.0) << "at the font's size at scale 1";
}
} // namespace
