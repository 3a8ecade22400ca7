#include "../../Engine/Core/TemporaryProject.h"
#include "RenderTextureCache.h"
#include "Renderer.h"
#include "RendererFontMeasure.h"
#include "SlateApplication.h"
#include "SlateElementPainter.h"
#include "SlateWindowElementList.h"
#include "UI/YorlMenu.h"
#include "UI/YorlTitle.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
constexpr FIntPoint Resolution{1280, 720};

// The screens drawn by the renderer at the game's default headless resolution, with the shipped fonts, over the
// empty view of the sky. With YORL_SCREENSHOT_DIR set, each frame is also written there as a PNG.
class YorlScreenShotTest : public testing::Test
{
protected:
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

TEST_F(YorlScreenShotTest, TitleScreen)
{
	const TSharedRef<SYorlTitle> Title = SNew(SYorlTitle);
	const TArray<FSlateDrawElement> Elements = Draw(Title, "title-screen");

	ExpectTextsInside(Elements, FSlateRect(0, 0, Resolution.X, Resolution.Y));
	for (const char* Centred : {"VELLICOR", "The lanterns are going out."})
	{
		const FSlateDrawElement* Text = Find(Elements, Centred);
		ASSERT_NE(Text, nullptr) << Centred;
		const FSlateRect Drawn = DrawnRect(*Text);
		EXPECT_NEAR((Drawn.Left + Drawn.Right) / 2, Resolution.X / 2, 1.0) << Centred;
	}
}

TEST_F(YorlScreenShotTest, MenuWithAFewRows)
{
	FYorlMenuSpec Spec;
	Spec.Kicker = "GUNSMITH";
	Spec.Title = "IRON & SONS";
	Spec.Subtitle = "Cash $1,250   \u00B7   ammo 24";
	const auto Row = [](const char* Label, const char* Sub, const char* Right, bool bEnabled)
	{
		FYorlMenuRow Made;
		Made.Label = Label;
		Made.Sub = Sub;
		Made.Right = Right;
		Made.bEnabled = bEnabled;
		return Made;
	};
	Spec.Rows = {
	    Row("PISTOL", "12 rounds, light and quick", "$400", true),
	    Row("SHOTGUN", "6 shells, close range", "$1,200", true),
	    Row("RIFLE", "Needs a licence \u2197 city hall", "$5,000", false),
	    Row("AMMO \u00D7 50", "", "$40", true),
	    Row("SELL THE HAUL", "Everything in your bag", "SELL", true),
	};
	const TSharedRef<SYorlMenu> Menu = SNew(SYorlMenu).Spec(Spec);
	Menu->OnKeyDown(FGeometry(), FKeyEvent(EKeys::Down));
	Menu->SetStatus("NOT ENOUGH CASH", false);
	const TArray<FSlateDrawElement> Elements = Draw(Menu, "menu");

	ASSERT_EQ(Elements[0].Type, ESlateDrawElementType::RoundedBox) << "the panel comes first";
	const FSlateRect Panel = FSlateRect::FromPointAndExtent(Elements[0].Position, Elements[0].Size);
	EXPECT_NEAR((Panel.Left + Panel.Right) / 2, Resolution.X / 2, 0.5);
	EXPECT_NEAR((Panel.Top + Panel.Bottom) / 2, Resolution.Y / 2, 0.5);
	ExpectTextsInside(Elements, Panel);
	// Right-hand values stay clear of their labels.
	for (const auto& [Label, Right] : {std::pair("PISTOL", "$400"), std::pair("SELL THE HAUL", "SELL")})
	{
		const FSlateDrawElement* LabelText = Find(Elements, Label);
		const FSlateDrawElement* RightText = Find(Elements, Right);
		ASSERT_TRUE(LabelText && RightText) << Label;
		EXPECT_LT(DrawnRect(*LabelText).Right, DrawnRect(*RightText).Left) << Label;
	}
}
} // namespace
