/*
 * Drives the title screen through Slate's key routing and reads back what it paints: which keys it
 * takes, how its two cards look, and whether its start callback can remove the screen during a key
 * press. The first two tests share Open, whose callbacks add to the fixture's counters, while the
 * last supplies a callback that closes the screen and starts the session. The viewport's host is
 * weak, so a strong reference in the test keeps the screen alive.
 */
#include "UI/YorlTitle.h"
#include "YorlScreenFixture.h"

namespace
{
class YorlTitleTest : public YorlScreenTest
{
protected:
	// Shows the title screen whose two callbacks only count.
	TSharedRef<SYorlTitle> Open()
	{
		const TSharedRef<SYorlTitle> Title =
		    SNew(SYorlTitle).OnStart_Lambda([this] { ++Starts; }).OnOnline_Lambda([this] { ++Onlines; });
		Show(Title, 45);
		return Title;
	}

	int32 Starts = 0;
	int32 Onlines = 0;
};

TEST_F(YorlTitleTest, ConfirmingStartsTheStoryMovingIsTakenOtherKeysPassOn)
{
	const TSharedRef<SYorlTitle> Title = Open();
	struct FCase
	{
		FKey Key;
		bool bHandled;
		int32 Starts;
	};
	const FCase Cases[] = {
	    {EKeys::Enter, true, 1},
	    {EKeys::E, true, 1},
	    {EKeys::SpaceBar, true, 1},
	    {EKeys::Gamepad_FaceButton_Bottom, true, 1},
	    {EKeys::Up, true, 0},
	    {EKeys::Down, true, 0},
	    {EKeys::W, true, 0},
	    {EKeys::S, true, 0},
	    {EKeys::Escape, false, 0},
	    {EKeys::A, false, 0},
	    {EKeys::Gamepad_DPad_Down, false, 0},
	    {EKeys::Gamepad_FaceButton_Right, false, 0},
	};
	for (const FCase& Case : Cases)
	{
		// Cleared for each key so that a row expects 0 or 1 on its own. Onlines is not cleared, so
		// the check after the loop covers all twelve keys.
		Starts = 0;
		EXPECT_EQ(Press(Case.Key), Case.bHandled) << *Case.Key.ToString();
		EXPECT_EQ(Starts, Case.Starts) << *Case.Key.ToString();
	}
	EXPECT_EQ(Onlines, 0) << "the online card can never be chosen";
}

TEST_F(YorlTitleTest, ShowsTheStoryCardLitAndTheOnlineCardDimmed)
{
	const TSharedRef<SYorlTitle> Title = Open();
	Press(EKeys::Down);
	const TArray<FSlateDrawElement> Elements = PaintViewport();

	const FSlateDrawElement Name = TextElement(Elements, "VELLICOR");
	EXPECT_EQ(Name.Position.X + Name.Size.X / 2, 960.0) << "centred";
	EXPECT_EQ(Name.ShadowOffset, FVector2D(0, 4));
	EXPECT_EQ(TextElement(Elements, "The lanterns are going out.").ShadowOffset, FVector2D(0, 2));
	struct FCase
	{
		const char* Text;
		FLinearColor Color;
	};
	// The last alpha works out at 0.26: 0.65 dimmed by the same 0.4 as the heading before it.
	const FCase Cases[] = {
	    {"RAZ IVIVAVE DOVE", {0.1f, 0.06f, 0.f, 1.f}},
	    {"Single player. Your own save. No internet needed.", {0.15f, 0.1f, 0.f, 1.f}},
	    {"ONLINE  \u00B7  COMING SOON", {1.f, 1.f, 1.f, 0.4f}},
	    {"The shared city opens once there's a crowd to fill it.", {1.f, 1.f, 1.f, 0.65f * 0.4f}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(ColorsNear(TextElement(Elements, Case.Text).Color, Case.Color)) << Case.Text;
	}

	TArray<FSlateDrawElement> Cards;
	for (const FSlateDrawElement& Element : Elements)
	{
		if (Element.Type == ESlateDrawElementType::RoundedBox)
		{
			Cards.Add(Element);
		}
	}
	ASSERT_EQ(Cards.Num(), 2);
	EXPECT_TRUE(ColorsNear(Cards[0].Color, {1.f, 0.72f, 0.3f, 0.9f})) << "the story card stays lit";
	EXPECT_TRUE(ColorsNear(Cards[1].Color, {0.f, 0.f, 0.f, 0.45f}));
	EXPECT_TRUE(ColorsNear(Cards[1].OutlineColor, {1.f, 1.f, 1.f, 0.15f}));
	for (const FSlateDrawElement& Card : Cards)
	{
		EXPECT_EQ(Card.Size.X, 520.0);
		EXPECT_EQ(Card.Position.X + Card.Size.X / 2, 960.0);
	}
	EXPECT_GT(Cards[1].Position.Y, Cards[0].Position.Y + Cards[0].Size.Y);
}

// The player controller's start: close the panel (dropping the screen), then start the offline session.
TEST_F(YorlTitleTest, TheStoryCardClosesTheScreenAndStartsTheOfflineSession)
{
	TSharedPtr<SYorlTitle> Panel;
	TWeakPtr<SYorlTitle> Weak;
	int32 Readies = 0;
	Net()->OnReady.AddLambda([&Readies] { ++Readies; });
	// The callback is built before Panel is assigned, so it captures Panel by reference; a copy
	// would hold null and could not drop the screen.
	SAssignNew(Panel, SYorlTitle)
	    .OnStart_Lambda(
	        [this, &Panel]
	        {
		        Hide();
		        Panel.Reset();
		        Net()->StartOffline();
	        });
	Weak = Panel;
	Show(Panel.ToSharedRef(), 45);
	ASSERT_FALSE(Net()->bStarted);

	EXPECT_TRUE(Press(EKeys::Enter));

	EXPECT_FALSE(Weak.IsValid()) << "the screen is gone once its key handler returns";
	EXPECT_TRUE(Net()->bStarted);
	EXPECT_TRUE(Net()->bOffline);
	// No tick comes first: OnReady has fired by the time the key press returns.
	EXPECT_EQ(Readies, 1);
	EXPECT_FALSE(FSlateApplication::Get().GetKeyboardFocusedWidget().IsValid());
	// Focus has left the screen, so a second Enter goes unhandled and OnReady does not fire again.
	EXPECT_FALSE(Press(EKeys::Enter));
	EXPECT_EQ(Readies, 1);
}
} // namespace
