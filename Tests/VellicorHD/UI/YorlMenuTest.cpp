/*
 * Drives a menu widget through a viewport with key presses, clicks and direct calls, then checks
 * what it painted, which row is selected and what its callbacks did. A page of rows goes in
 * through Open, and picks and closes come back through lambdas that write to the fixture's Picks
 * and Closes. Clicks and picks pile up between steps, so tests empty them wherever a later check
 * expects only new ones. The last two tests cover lifetime: callbacks that replace or destroy the
 * menu while its own handler is still on the stack.
 */
#include "UI/YorlMenu.h"
#include "YorlScreenFixture.h"

namespace
{
constexpr FLinearColor LabelColor{1.0f, 0.95f, 0.88f, 1.0f};
// Same colour as an enabled label with only the alpha lowered to 0.38; the price of a disabled row
// is dimmed to the same alpha.
constexpr FLinearColor DimmedLabelColor{1.0f, 0.95f, 0.88f, 0.38f};
constexpr FLinearColor SelectedRowFill{1.0f, 0.72f, 0.3f, 0.16f};
constexpr FLinearColor OtherRowFill{1.0f, 1.0f, 1.0f, 0.035f};
constexpr FLinearColor StatusOk{0.5f, 1.0f, 0.65f, 1.0f};
constexpr FLinearColor StatusFail{1.0f, 0.45f, 0.4f, 1.0f};

// A gun shop of three rows, the middle one disabled, each pick writing the row's label into Picks.
class YorlMenuTest : public YorlScreenTest
{
protected:
	FYorlMenuRow Row(const FString& Label, bool bEnabled, const FString& Sub = "", const FString& Right = "")
	{
		FYorlMenuRow Made;
		Made.Label = Label;
		Made.Sub = Sub;
		Made.Right = Right;
		Made.bEnabled = bEnabled;
		// Label is captured by value because the parameter is a reference that may be gone when
		// the row is picked. The captured fixture pointer means a row must not be picked after the
		// fixture is destroyed.
		Made.OnPick = [this, Label] { Picks.Add(Label); };
		return Made;
	}
	FYorlMenuPage Shop()
	{
		FYorlMenuPage Page;
		Page.Kicker = "GUNSMITH";
		Page.Title = "IRON & SONS";
		Page.Subtitle = "Cash $1,200";
		Page.Rows = {Row("PISTOL", true, "12 rounds", "$400"), Row("RIFLE", false, "", "$5,000"),
		             Row("AMMO", true, "", "$40")};
		return Page;
	}
	// Shows a menu of Page whose close only counts.
	TSharedRef<SYorlMenu> Open(const FYorlMenuPage& Page)
	{
		// Closing does not take the menu down here, so one menu can receive several close keys and
		// Closes can run past 1.
		const TSharedRef<SYorlMenu> Menu = SNew(SYorlMenu).Page(Page).OnClose_Lambda([this] { ++Closes; });
		Owner = Menu;
		Show(Menu);
		return Menu;
	}

	// A strong reference held beside the one from showing the menu. A test that wants the menu
	// destroyed must reset this as well as call Hide.
	TSharedPtr<SYorlMenu> Owner;
	TArray<FString> Picks;
	int32 Closes = 0;
};

TEST_F(YorlMenuTest, ShowsItsLinesAndRowsCentredWithDisabledRowsDimmed)
{
	Open(Shop());
	const TArray<FSlateDrawElement> Elements = PaintViewport();

	EXPECT_TRUE(ColorsNear(TextElement(Elements, "GUNSMITH").Color, FLinearColor(1.0f, 0.72f, 0.3f, 1.0f)));
	TextElement(Elements, "IRON & SONS");
	TextElement(Elements, "Cash $1,200");
	TextElement(Elements, "UP/DOWN choose   ENTER buy   ESC leave");
	struct FCase
	{
		const char* Text;
		FLinearColor Color;
	};
	const FCase Cases[] = {
	    {"PISTOL", LabelColor},      {"12 rounds", {1.0f, 1.0f, 1.0f, 0.5f}}, {"$400", {0.55f, 1.0f, 0.7f, 1.0f}},
	    {"RIFLE", DimmedLabelColor}, {"$5,000", {0.55f, 1.0f, 0.7f, 0.38f}},  {"AMMO", LabelColor},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(ColorsNear(TextElement(Elements, Case.Text).Color, Case.Color)) << Case.Text;
	}
	EXPECT_LT(TextElement(Elements, "PISTOL").Position.Y, TextElement(Elements, "RIFLE").Position.Y);
	EXPECT_LT(TextElement(Elements, "RIFLE").Position.Y, TextElement(Elements, "AMMO").Position.Y);

	// The panel is 620 wide in the middle of the viewport; the first row has the selected brush.
	TArray<FSlateDrawElement> Boxes;
	for (const FSlateDrawElement& Element : Elements)
	{
		if (Element.Type == ESlateDrawElementType::RoundedBox)
		{
			Boxes.Add(Element);
		}
	}
	// One box for the panel and one for each of the three rows, in paint order, so row N is at
	// index N + 1. The assert stops the test before the indexing below could run out of range.
	ASSERT_EQ(Boxes.Num(), 4);
	EXPECT_EQ(Boxes[0].Size.X, 620.0);
	// The centre is the left edge plus half the width: 650 + 310 = 960.
	EXPECT_EQ(Boxes[0].Position.X + Boxes[0].Size.X / 2, 960.0);
	EXPECT_EQ(Boxes[0].Position.Y + Boxes[0].Size.Y / 2, 540.0);
	EXPECT_TRUE(ColorsNear(Boxes[1].Color, SelectedRowFill));
	EXPECT_TRUE(ColorsNear(Boxes[2].Color, OtherRowFill));
	EXPECT_TRUE(ColorsNear(Boxes[3].Color, OtherRowFill));
}

TEST_F(YorlMenuTest, KeysMoveOverEveryRowPickTheEnabledOnesAndClose)
{
	const TSharedRef<SYorlMenu> Menu = Open(Shop());
	struct FStep
	{
		FKey Key;
		bool bHandled;
		int32 Sel;
		TArray<FString> Picks;
		TArray<float> Clicks;
		int32 Closes;
	};
	// The steps run on one menu, so each starts from the selection the previous one left. Moving
	// stops at the ends without wrapping, yet still clicks: Down on row 2 stays at 2 and Up on row
	// 0 stays at 0, both with 0.25. Enter on the disabled row 1 is handled but picks nothing.
	// Picks and Clicks list one step's results, while Closes is a running total.
	const FStep Steps[] = {
	    {EKeys::Down, true, 1, {}, {0.25f}, 0},
	    {EKeys::Enter, true, 1, {}, {}, 0},
	    {EKeys::S, true, 2, {}, {0.25f}, 0},
	    {EKeys::Gamepad_DPad_Down, true, 2, {}, {0.25f}, 0},
	    {EKeys::Enter, true, 2, {"AMMO"}, {}, 0},
	    {EKeys::E, true, 2, {"AMMO"}, {}, 0},
	    {EKeys::SpaceBar, true, 2, {"AMMO"}, {}, 0},
	    {EKeys::Gamepad_FaceButton_Bottom, true, 2, {"AMMO"}, {}, 0},
	    {EKeys::Up, true, 1, {}, {0.25f}, 0},
	    {EKeys::W, true, 0, {}, {0.25f}, 0},
	    {EKeys::Gamepad_DPad_Up, true, 0, {}, {0.25f}, 0},
	    {EKeys::Enter, true, 0, {"PISTOL"}, {}, 0},
	    {EKeys::M, false, 0, {}, {}, 0},
	    {EKeys::Left, false, 0, {}, {}, 0},
	    {EKeys::Escape, true, 0, {}, {}, 1},
	    {EKeys::Q, true, 0, {}, {}, 2},
	    {EKeys::Gamepad_FaceButton_Right, true, 0, {}, {}, 3},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(*Step.Key.ToString());
		Picks.Reset();
		EXPECT_EQ(Press(Step.Key), Step.bHandled);
		EXPECT_EQ(Menu->GetSelection(), Step.Sel);
		EXPECT_EQ(Picks, Step.Picks);
		EXPECT_EQ(TakeClicks(), Step.Clicks);
		EXPECT_EQ(Closes, Step.Closes);
	}
}

TEST_F(YorlMenuTest, TheHighlightFollowsTheSelection)
{
	Open(Shop());
	Press(EKeys::Down);
	Press(EKeys::Down);
	const TArray<FSlateDrawElement> Elements = PaintViewport();

	TArray<FLinearColor> RowFills;
	for (const FSlateDrawElement& Element : Elements)
	{
		if (Element.Type == ESlateDrawElementType::RoundedBox)
		{
			RowFills.Add(Element.Color);
		}
	}
	ASSERT_EQ(RowFills.Num(), 4);
	EXPECT_TRUE(ColorsNear(RowFills[1], OtherRowFill));
	// Two moves down from row 0 select row 2, whose box is at index 3 after the panel.
	EXPECT_TRUE(ColorsNear(RowFills[3], SelectedRowFill));
}

TEST_F(YorlMenuTest, PicksOfMissingDisabledOrUnboundRowsDoNothing)
{
	FYorlMenuPage Page = Shop();
	Page.Rows[0].OnPick = nullptr;
	const TSharedRef<SYorlMenu> Menu = Open(Page);
	// Indices -1 and 3 lie just outside the three rows, 0 has no callback and 1 is disabled.
	for (const int32 Index : {-1, 0, 1, 3})
	{
		Menu->Pick(Index);
	}
	// The one valid pick shows that Pick does reach callbacks, so a single AMMO entry proves the
	// four calls before it added nothing.
	Menu->Pick(2);

	EXPECT_EQ(Picks, TArray<FString>{"AMMO"});
	EXPECT_TRUE(TakeClicks().IsEmpty());
}

TEST_F(YorlMenuTest, ANewPageKeepsTheSelectionInItsRowsAndTheStatus)
{
	const TSharedRef<SYorlMenu> Menu = Open(Shop());
	Press(EKeys::Down);
	Press(EKeys::Down);
	Menu->SetStatus("BOUGHT", true);
	struct FCase
	{
		int32 Rows;
		int32 Sel;
	};
	// The pages are set in turn on the same menu, so the selection carries over: 2 still fits in
	// five rows, drops to 1 as the last of two, and becomes 0 when there are none.
	for (const FCase Case : {FCase{5, 2}, FCase{2, 1}, FCase{0, 0}})
	{
		FYorlMenuPage Page = Shop();
		Page.Rows.SetNum(Case.Rows);
		Menu->SetPage(Page);
		EXPECT_EQ(Menu->GetSelection(), Case.Sel) << Case.Rows << " rows";
	}
	EXPECT_TRUE(ColorsNear(TextElement(PaintViewport(), "BOUGHT").Color, StatusOk));

	// An empty menu: Down selects nothing, Enter picks nothing, Up comes back to the top.
	Press(EKeys::Down);
	EXPECT_EQ(Menu->GetSelection(), -1);
	EXPECT_TRUE(Press(EKeys::Enter));
	Press(EKeys::Up);
	EXPECT_EQ(Menu->GetSelection(), 0);
	EXPECT_TRUE(Picks.IsEmpty());
}

TEST_F(YorlMenuTest, AFailureStatusClicksAgainAtEveryRebuild)
{
	const TSharedRef<SYorlMenu> Menu = Open(Shop());
	struct FStep
	{
		const char* Text;
		bool bOk;
		TArray<float> Clicks;
		FLinearColor Color;
	};
	const FStep Steps[] = {
	    {"NOT ENOUGH CASH", false, {0.5f}, StatusFail},
	    {"", false, {}, StatusFail},
	    {"BOUGHT", true, {}, StatusOk},
	};
	for (const FStep& Step : Steps)
	{
		Menu->SetStatus(Step.Text, Step.bOk);
		EXPECT_EQ(TakeClicks(), Step.Clicks) << Step.Text;
		EXPECT_TRUE(ColorsNear(TextElement(PaintViewport(), Step.Text).Color, Step.Color)) << Step.Text;
	}

	Menu->SetStatus("NOT ENOUGH CASH", false);
	// Discards the click made by setting the status, so the check below sees only what the key
	// press causes.
	TakeClicks();
	Press(EKeys::Down);
	// The move clicks first at 0.25, then the rebuild it triggers repeats the failure click at
	// 0.5.
	EXPECT_EQ(TakeClicks(), (TArray<float>{0.25f, 0.5f}));
}

TEST_F(YorlMenuTest, AClickSelectsAndPicksTheRowAtOnce)
{
	const TSharedRef<SYorlMenu> Menu = Open(Shop());
	const FSlateDrawElement Ammo = TextElement(PaintViewport(), "AMMO");
	const FSlateDrawElement Rifle = TextElement(PaintViewport(), "RIFLE");

	EXPECT_TRUE(ClickAt(Ammo.Position + Ammo.Size / 2));
	EXPECT_EQ(Menu->GetSelection(), 2);
	EXPECT_EQ(Picks, TArray<FString>{"AMMO"});
	EXPECT_TRUE(ClickAt(Rifle.Position + Rifle.Size / 2));
	EXPECT_EQ(Menu->GetSelection(), 1);
	EXPECT_EQ(Picks, TArray<FString>{"AMMO"}) << "the disabled row";
	EXPECT_TRUE(TakeClicks().IsEmpty());
}

TEST_F(YorlMenuTest, LongMenusScrollTheSelectedRowIntoTheCappedPanel)
{
	FYorlMenuPage Page = Shop();
	for (int32 Index = 0; Index < 30; ++Index)
	{
		Page.Rows.Add(Row(FString::Printf("LOT %d", Index), true));
	}
	Open(Page);
	TArray<FSlateDrawElement> Elements = PaintViewport();
	EXPECT_LE(Elements[0].Size.Y, 760.0) << "the panel's height is capped";
	// The page has 3 + 30 = 33 rows, so 32 presses go from row 0 to row 32, which is LOT 29.
	for (int32 Step = 0; Step < Page.Rows.Num() - 1; ++Step)
	{
		Press(EKeys::Down);
	}
	Elements = PaintViewport();

	const FSlateDrawElement Last = TextElement(Elements, "LOT 29");
	// This refers into Elements, so it must be bound after the repaint has replaced the array.
	const FSlateDrawElement& Panel = Elements[0];
	EXPECT_GT(Last.Position.Y, Panel.Position.Y);
	EXPECT_LT(Last.Position.Y + Last.Size.Y, Panel.Position.Y + Panel.Size.Y);
	EXPECT_GE(Last.Position.Y, Last.ClipRect.Top);
	EXPECT_LE(Last.Position.Y + Last.Size.Y, Last.ClipRect.Bottom) << "inside the scrolled list";
}

// A pick may hand the menu a new page (replacing the very row being run) or close the menu, dropping its last
// owner; both happen inside the menu's own key or click handler.
TEST_F(YorlMenuTest, APickMayReplaceTheMenuOrCloseIt)
{
	// Set when the function being run is destroyed.
	struct FLifeWatch
	{
		bool* bGone;
		~FLifeWatch() { *bGone = true; }
	};
	enum class EAction
	{
		Replace,
		Close
	};
	struct FCase
	{
		EAction Action;
		bool bByClick;
	};
	for (const FCase Case : {FCase{EAction::Replace, false}, FCase{EAction::Replace, true},
	                         FCase{EAction::Close, false}, FCase{EAction::Close, true}})
	{
		SCOPED_TRACE(testing::Message() << (Case.Action == EAction::Replace ? "replace" : "close")
		                                << (Case.bByClick ? " by click" : " by key"));
		bool bGone = false;
		// Starts true so that the check below also fails if the pick never runs.
		bool bGoneWhileRunning = true;
		TWeakPtr<SYorlMenu> Weak;
		{
			// The page holds its own copy of the callback, so it must go out of scope before the
			// pick; otherwise bGone could not become true when the menu lets go of the row.
			FYorlMenuPage Page = Shop();
			// The watch is shared by all copies of the lambda, so bGone is set only when the last
			// copy is destroyed, not when a temporary one is.
			Page.Rows[0].OnPick =
			    [this, &Weak, &bGoneWhileRunning, Watch = MakeShared<FLifeWatch>(&bGone), Action = Case.Action]
			{
				// Only locals from here on: what the lambda holds may be gone after the menu call.
				bool* const bWatchGone = Watch->bGone;
				// A captured reference is reached through the lambda object, so its address is
				// copied to the stack while that object surely exists. Both flags belong to the
				// loop body and outlive the call.
				bool* const bResult = &bGoneWhileRunning;
				if (Action == EAction::Replace)
				{
					Weak.Pin()->SetPage(Shop());
				}
				else
				{
					Hide();
					Owner.Reset();
				}
				*bResult = *bWatchGone;
			};
			Weak = Open(Page);
		}
		const FSlateDrawElement Pistol = TextElement(PaintViewport(), "PISTOL");

		EXPECT_TRUE(Case.bByClick ? ClickAt(Pistol.Position + Pistol.Size / 2) : Press(EKeys::Enter));

		EXPECT_FALSE(bGoneWhileRunning) << "the running pick was destroyed under it";
		EXPECT_TRUE(bGone) << "the replaced or closed row lives on";
		EXPECT_EQ(Weak.IsValid(), Case.Action == EAction::Replace);
		if (Weak.IsValid())
		{
			// Row 0 is still selected, and its callback now comes from a fresh Shop page. The
			// replaced callback never wrote to Picks, so one PISTOL entry can only come from the
			// new row.
			EXPECT_TRUE(Press(EKeys::Enter));
			EXPECT_EQ(Picks, TArray<FString>{"PISTOL"}) << "the new page's row";
		}
		// The fixture outlives each case, so a pick recorded here would otherwise show up in the
		// next one.
		Picks.Reset();
		Hide();
		Owner.Reset();
	}
}

TEST_F(YorlMenuTest, EscapeMayCloseTheMenuInsideItsKeyHandler)
{
	TWeakPtr<SYorlMenu> Weak;
	{
		// Built without Open, whose close callback only counts. The inner scope drops the local
		// reference, so the callback's Hide and reset can release the last one during the key
		// press.
		const TSharedRef<SYorlMenu> Menu = SNew(SYorlMenu).Page(Shop()).OnClose_Lambda(
		    [this]
		    {
			    Hide();
			    Owner.Reset();
		    });
		Owner = Menu;
		Weak = Menu;
		Show(Menu);
	}

	EXPECT_TRUE(Press(EKeys::Escape));

	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(FSlateApplication::Get().GetKeyboardFocusedWidget().IsValid());
	// With the menu gone and nothing focused, the same key is no longer handled.
	EXPECT_FALSE(Press(EKeys::Escape));
}
} // namespace
