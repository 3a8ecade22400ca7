#include "UI/YorlCall.h"
#include "AssetLoader.h"
#include "Texture2D.h"
#include "YorlScreenFixture.h"
#include "YorlScreenShotFixture.h"

#include <filesystem>

namespace
{
const FString Header = "CHAPTER 1  \u00B7  A JAR FOR OLD MUDER";

FYorlLine Line(const FString& Speaker, const FString& Text)
{
	FYorlLine Made;
	Made.Speaker = Speaker;
	Made.Text = Text;
	return Made;
}

// The call screen shown as the controller's panel (z-order 45), with the shipped story portraits; its OnDone counts
// and, when bCloseOnDone, takes the call off the viewport and drops it as the controller's end of a call does.
class YorlCallTest : public YorlScreenTest
{
protected:
	void SetUp() override
	{
		YorlScreenTest::SetUp();
		const char* Source = std::getenv("YORL_SOURCE_DIR");
		std::filesystem::create_directory_symlink(
		    std::filesystem::absolute(std::string(Source ? Source : ".")) / "Content/UI", ProjectDir + "/Content/UI");
	}

	TSharedRef<SYorlCall> Open(const TArray<FYorlLine>& Lines)
	{
		const TSharedRef<SYorlCall> Call = SNew(SYorlCall).Lines(Lines).Header(Header).OnDone_Lambda(
		    [this]
		    {
			    ++Dones;
			    if (bCloseOnDone)
			    {
				    Hide();
				    Owner.Reset();
			    }
		    });
		Owner = Call;
		Show(Call, 45);
		return Call;
	}

	// The panel's rounded box.
	static FSlateRect PanelOf(const TArray<FSlateDrawElement>& Elements)
	{
		const FSlateDrawElement* Panel = Elements.FindByPredicate(
		    [](const FSlateDrawElement& Element) { return Element.Type == ESlateDrawElementType::RoundedBox; });
		return Panel ? FSlateRect::FromPointAndExtent(Panel->Position, Panel->Size) : FSlateRect();
	}
	static const FSlateDrawElement* ImageOf(const TArray<FSlateDrawElement>& Elements)
	{
		return Elements.FindByPredicate([](const FSlateDrawElement& Element)
		                                { return Element.Type == ESlateDrawElementType::Image; });
	}

	TSharedPtr<SYorlCall> Owner;
	int32 Dones = 0;
	bool bCloseOnDone = false;
};

TEST_F(YorlCallTest, AWholeCallShowsEachLineWithItsSpeakerAndEndsOnce)
{
	Open({Line("MAUDLIN", "Bring the jar to {dest}."), Line("VURN", "Which jar?"), Line("GRUB", "The old one.")});
	struct FStep
	{
		const char* Name;
		FLinearColor NameColor;
		const char* Text;
		const char* Hint;
		const char* Portrait; // empty for none
	};
	const FStep Steps[] = {
	    {"OLD MUDER",
	     {0.79f, 0.65f, 1.f, 1.f},
	     "Bring the jar to {dest}.",
	     "ENTER  next",
	     "/Game/UI/portrait_story_maudlin.portrait_story_maudlin"},
	    {"VURN", {1.f, 0.85f, 0.55f, 1.f}, "Which jar?", "ENTER  next", ""},
	    {"GRUB",
	     {0.65f, 0.89f, 0.42f, 1.f},
	     "The old one.",
	     "ENTER  take the job",
	     "/Game/UI/portrait_story_grub.portrait_story_grub"},
	};
	// The panel is 980 wide in the middle, 90 above the bottom; its content starts 26 inside.
	const double InnerLeft = 960.0 - 490.0 + 26.0;
	// Each line is reached by a different way of moving on: Enter, a click, Y.
	const TFunction<bool()> Advances[] = {[] { return Press(EKeys::Enter); },
	                                      [] {
		                                      return ClickAt({960.0, 900.0});
	                                      },
	                                      [] { return Press(EKeys::Y); }};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const FStep& Step = Steps[Index];
		SCOPED_TRACE(Step.Text);
		const TArray<FSlateDrawElement> Elements = PaintViewport();
		EXPECT_TRUE(ColorsNear(TextElement(Elements, Header).Color, {1.f, 1.f, 1.f, 0.45f}));
		const FSlateDrawElement Name = TextElement(Elements, Step.Name);
		EXPECT_TRUE(ColorsNear(Name.Color, Step.NameColor));
		EXPECT_TRUE(ColorsNear(TextElement(Elements, Step.Text).Color, {1.f, 0.96f, 0.9f, 1.f}));
		EXPECT_TRUE(ColorsNear(TextElement(Elements, Step.Hint).Color, {1.f, 1.f, 1.f, 0.4f}));
		const FSlateRect Panel = PanelOf(Elements);
		EXPECT_EQ(Panel.Left, 470.0);
		EXPECT_EQ(Panel.Right, 1450.0);
		EXPECT_EQ(Panel.Bottom, 990.0);

		const FSlateDrawElement* Portrait = ImageOf(Elements);
		if (*Step.Portrait)
		{
			ASSERT_NE(Portrait, nullptr);
			ASSERT_NE(Portrait->Texture, nullptr);
			EXPECT_EQ(Portrait->Texture, LoadObject<UTexture2D>(nullptr, Step.Portrait));
			EXPECT_EQ(Portrait->Size, FVector2D(150.0, 150.0));
			EXPECT_EQ(Portrait->Position.X, InnerLeft);
			EXPECT_EQ(Name.Position.X, InnerLeft + 150.0 + 22.0);
		}
		else
		{
			EXPECT_EQ(Portrait, nullptr);
			EXPECT_EQ(Name.Position.X, InnerLeft + 22.0);
		}
		EXPECT_EQ(Dones, 0);
		EXPECT_TRUE(Advances[Index]());
	}
	EXPECT_EQ(Dones, 1);

	// A host that keeps the screen: the call stays on its last line and is over.
	EXPECT_TRUE(Press(EKeys::SpaceBar));
	Owner->Next();
	EXPECT_EQ(Dones, 1);
	TextElement(PaintViewport(), "The old one.");
}

TEST_F(YorlCallTest, ConfirmKeysAndMouseButtonsMoveOnOtherKeysPassOn)
{
	TArray<FYorlLine> Lines;
	for (int32 Index = 0; Index < 12; ++Index)
	{
		Lines.Add(Line("DRY", FString::Printf("line %d", Index)));
	}
	Open(Lines);
	struct FCase
	{
		FKey Key;
		bool bMovesOn;
	};
	const FCase Cases[] = {
	    {EKeys::Enter, true},
	    {EKeys::E, true},
	    {EKeys::SpaceBar, true},
	    {EKeys::Y, true},
	    {EKeys::Gamepad_FaceButton_Bottom, true},
	    {EKeys::LeftMouseButton, true},
	    {EKeys::RightMouseButton, true},
	    {EKeys::Escape, false},
	    {EKeys::Q, false},
	    {EKeys::M, false},
	    {EKeys::Down, false},
	    {EKeys::Gamepad_FaceButton_Right, false},
	};
	int32 Shown = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*Case.Key.ToString());
		const bool bHandled =
		    Case.Key.IsMouseButton()
		        ? FSlateApplication::Get().ProcessMouseButtonDownEvent(FPointerEvent(Case.Key, {960, 900}))
		        : Press(Case.Key);
		EXPECT_EQ(bHandled, Case.bMovesOn);
		Shown += Case.bMovesOn;
		TextElement(PaintViewport(), FString::Printf("line %d", Shown));
	}
	EXPECT_EQ(Dones, 0);
}

TEST_F(YorlCallTest, AnEmptyCallEndsAtTheFirstConfirmAndAnUnboundEndIsSkipped)
{
	Open({});
	EXPECT_EQ(ImageOf(PaintViewport()), nullptr);
	EXPECT_TRUE(Press(EKeys::Enter));
	EXPECT_EQ(Dones, 1);

	const TSharedRef<SYorlCall> Unbound = SNew(SYorlCall).Lines({Line("GRUB", "Only this.")}).Header(Header);
	Unbound->Next();
	Unbound->Next();
}

TEST_F(YorlCallTest, TheHostMayCloseTheCallFromItsEnd)
{
	bCloseOnDone = true;
	// Nothing else may hold the screen, not even weakly, so that a memory checker sees it freed inside Next.
	Open({Line("MAUDLIN", "Go."), Line("VURN", "Going.")});
	EXPECT_TRUE(Press(EKeys::E));
	// As the self-test moves a call on: the host's close drops the last owner inside Next.
	SYorlCall* Shown = Owner.Get();
	Shown->Next();
	EXPECT_EQ(Dones, 1);
	EXPECT_FALSE(Owner.IsValid());
	EXPECT_FALSE(Press(EKeys::E)) << "the keys go to nobody once the call is gone";
}

TEST_F(YorlCallTest, ALongLineWrapsAndGrowsThePanelUpward)
{
	const FString Long = "The jar is older than the city, older than the rain, and it cries when you carry it "
	                     "past a church, so take the long way round the harbour and do not let it see the sea.";
	Open({Line("VURN", "Short."), Line("VURN", Long)});
	const FSlateRect Short = PanelOf(PaintViewport());
	Press(EKeys::Enter);
	const TArray<FSlateDrawElement> Elements = PaintViewport();
	const FSlateRect Tall = PanelOf(Elements);

	EXPECT_EQ(Tall.Bottom, Short.Bottom);
	EXPECT_LT(Tall.Top, Short.Top);
	int32 Lines = 0;
	for (const FSlateDrawElement& Element : Elements)
	{
		if (Element.Type == ESlateDrawElementType::Text && Long.Contains(Element.Text) && Element.Text.Len() > 8)
		{
			++Lines;
			EXPECT_LE(Element.Size.X, 720.0) << *Element.Text;
		}
	}
	EXPECT_GE(Lines, 2);
}

TEST_F(YorlScreenShotTest, Call)
{
	const TSharedRef<SYorlCall> Call =
	    SNew(SYorlCall)
	        .Lines({Line("MAUDLIN",
	                     "There's a jar on the shelf at the Drip Inn. It has been crying since Tuesday. Bring it "
	                     "to me before the lid comes off, and mind the stairs."),
	                Line("VURN", "And if it stops crying?")})
	        .Header(Header);
	const TArray<FSlateDrawElement> Elements = Draw(Call, "call");

	ASSERT_EQ(Elements[0].Type, ESlateDrawElementType::RoundedBox) << "the panel comes first";
	const FSlateRect Panel = FSlateRect::FromPointAndExtent(Elements[0].Position, Elements[0].Size);
	const float Scale = FSlateApplication::Get().GetGameViewport().GetSlateScale();
	EXPECT_NEAR(Panel.Bottom, Resolution.Y - 90.0 * Scale, 1e-3);
	ExpectTextsInside(Elements, Panel);
	const FSlateDrawElement* Portrait =
	    Elements.FindByPredicate([](const FSlateDrawElement& Element)
	                             { return Element.Type == ESlateDrawElementType::Image && Element.Texture; });
	ASSERT_NE(Portrait, nullptr) << "the portrait loads from the shipped content";
	ASSERT_NE(Find(Elements, "OLD MUDER"), nullptr);
	EXPECT_GT(DrawnRect(*Find(Elements, "OLD MUDER")).Left, Portrait->Position.X + Portrait->Size.X);
}
} // namespace
