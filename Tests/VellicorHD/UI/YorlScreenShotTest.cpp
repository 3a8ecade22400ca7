/*
 * Draws the title screen and a menu page with the real renderer and checks where their text lands
 * at 1280 x 720. Each test sets up its widget completely, hands it to Draw once, then finds texts
 * by their exact string and measures them with the renderer's fonts. Without headless OpenGL the
 * fixture skips the test before its body runs.
 */
#include "UI/YorlMenu.h"
#include "UI/YorlTitle.h"
#include "YorlScreenShotFixture.h"

namespace
{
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
		// The middle of the drawn extent may lie up to 1 pixel from 640, half the width.
		EXPECT_NEAR((Drawn.Left + Drawn.Right) / 2, Resolution.X / 2, 1.0) << Centred;
	}
}

TEST_F(YorlScreenShotTest, MenuWithAFewRows)
{
	FYorlMenuPage Page;
	Page.Kicker = "GUNSMITH";
	Page.Title = "IRON & SONS";
	Page.Subtitle = "Cash $1,250   \u00B7   ammo 24";
	const auto Row = [](const char* Label, const char* Sub, const char* Right, bool bEnabled)
	{
		FYorlMenuRow Made;
		Made.Label = Label;
		Made.Sub = Sub;
		Made.Right = Right;
		Made.bEnabled = bEnabled;
		return Made;
	};
	Page.Rows = {
	    Row("PISTOL", "12 rounds, light and quick", "$400", true),
	    Row("SHOTGUN", "6 shells, close range", "$1,200", true),
	    Row("RIFLE", "Needs a licence \u2197 city hall", "$5,000", false),
	    Row("AMMO \u00D7 50", "", "$40", true),
	    Row("SELL THE HAUL", "Everything in your bag", "SELL", true),
	};
	const TSharedRef<SYorlMenu> Menu = SNew(SYorlMenu).Page(Page);
	// Draw sets no keyboard focus, so the key goes straight to the widget. Key and status must
	// precede Draw, which paints a single frame.
	Menu->OnKeyDown(FGeometry(), FKeyEvent(EKeys::Down));
	Menu->SetStatus("NOT ENOUGH CASH", false);
	const TArray<FSlateDrawElement> Elements = Draw(Menu, "menu");

	ASSERT_EQ(Elements[0].Type, ESlateDrawElementType::RoundedBox) << "the panel comes first";
	const FSlateRect Panel = FSlateRect::FromPointAndExtent(Elements[0].Position, Elements[0].Size);
	EXPECT_NEAR((Panel.Left + Panel.Right) / 2, Resolution.X / 2, 0.5);
	EXPECT_NEAR((Panel.Top + Panel.Bottom) / 2, Resolution.Y / 2, 0.5);
	// Tighter than the viewport: text must stay within the panel. The empty Sub of the ammo row is
	// passed over.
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
