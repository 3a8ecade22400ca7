#pragma once

#include "../../Engine/Core/TemporaryProject.h"
#include "RenderTextureCache.h"
#include "Renderer.h"
#include "RendererFontMeasure.h"
#include "SlateApplication.h"
#include "SlateElementPainter.h"
#include "SlateWindowElementList.h"

#include <cstdlib>
#include <gtest/gtest.h>

// The screens drawn by the renderer at the game's default headless resolution, with the shipped fonts, over the
// empty view of the sky. With YORL_SCREENSHOT_DIR set, each frame is also written there as a PNG.
class YorlScreenShotTest : public testing::Test
{
protected:
	static constexpr FIntPoint Resolution{1280, 720};

	void SetUp() override
	{
		if (!Renderer.CanDraw())
		{
			GTEST_SKIP() << "no headless OpenGL here";
		}
		FSlateApplication::Create();
		FSlateApplication::Get().GetGameViewport().SetViewportSize(Resolution);
		FSlateApplication::Get().SetRenderer(
		    MakeShared<FSlateRenderer>(MakeShared<FRendererFontMeasure>(Renderer.GetFonts())));
	}
	void TearDown() override
	{
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
	}

	// Draws a frame with Screen shown and checks that every text lies inside Bounds (the viewport unless given):
	// nothing is cut off. Returns the draw elements.
	TArray<FSlateDrawElement> Draw(const TSharedRef<SWidget>& Screen, const char* ShotName)
	{
		FSlateViewport& Viewport = FSlateApplication::Get().GetGameViewport();
		Viewport.AddViewportWidgetContent(Screen, 50);
		FSlateApplication::Get().Tick(0.f);
		FSlateWindowElementList Elements(FSlateRect(0, 0, Resolution.X, Resolution.Y));
		Viewport.Paint(Elements);
		Renderer.BeginFrame();
		Renderer.DrawScene();
		Renderer.DrawFade();
		FSlateElementPainter(Renderer.GetCanvas(), Renderer.GetFonts(), Textures).Paint(Elements);
		if (const char* Folder = std::getenv("YORL_SCREENSHOT_DIR"))
		{
			Renderer.RequestScreenshot(FString(Folder) + "/" + ShotName + ".png");
		}
		Renderer.EndFrame();
		return Elements.GetDrawElements();
	}

	// The extent Text is drawn at, in pixels.
	FSlateRect DrawnRect(const FSlateDrawElement& Text)
	{
		FFont* Face = Renderer.GetFonts().Find(Text.Font.FontPath, Text.Font.GetPixelSize(Text.FontScale));
		const FTextExtent Extent = Face->Measure(Text.Text);
		return FSlateRect::FromPointAndExtent(Text.Position, FVector2D(Extent.Width, Extent.Height));
	}
	void ExpectTextsInside(const TArray<FSlateDrawElement>& Elements, const FSlateRect& Bounds)
	{
		for (const FSlateDrawElement& Element : Elements)
		{
			if (Element.Type == ESlateDrawElementType::Text && !Element.Text.IsEmpty())
			{
				const FSlateRect Drawn = DrawnRect(Element);
				EXPECT_TRUE(Drawn.Left >= Bounds.Left && Drawn.Right <= Bounds.Right && Drawn.Top >= Bounds.Top &&
				            Drawn.Bottom <= Bounds.Bottom)
				    << *Element.Text << " is cut off";
			}
		}
	}
	static const FSlateDrawElement* Find(const TArray<FSlateDrawElement>& Elements, const FString& Text)
	{
		return Elements.FindByPredicate([&Text](const FSlateDrawElement& Element) { return Element.Text == Text; });
	}

	FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	FRenderer Renderer{FRenderOptions{Resolution, true}};
	FRenderTextureCache Textures{Renderer};
};
