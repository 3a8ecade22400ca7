/*
 * Checks who gets an input event: a widget or the game. Events pass through an FInputEventQueue
 * into FSlateApplication::ProcessInputEvent, which offers key presses to the focused widget and
 * then its parents, and clicks to the widgets under the pointer. What no widget takes goes on to
 * the game or is dropped, depending on the input mode. SHandler and the game handler both write
 * into the fixture's Log, so one list of names shows the whole route. Feed clears that list first,
 * so its result covers just the events passed to it.
 */
#include "AppStyle.h"
#include "InputEventQueue.h"
#include "SBox.h"
#include "SButton.h"
#include "SVerticalBox.h"
#include "SWeakWidget.h"
#include "SlateTestFixture.h"

namespace
{
// A widget that takes the keys and clicks it is given, writing its name into a shared log.
class SHandler : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SHandler) : _bFocusable(true), _Log(nullptr) {}
	SLATE_ARGUMENT(FString, Name)
	SLATE_ARGUMENT(TArray<FKey>, Keys)
	SLATE_ARGUMENT(bool, bFocusable)
	SLATE_ARGUMENT(bool, bTakesClicks)
	SLATE_ARGUMENT(TArray<FString>*, Log)
	SLATE_EVENT(FSimpleDelegate, OnHandled)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		Name = InArgs._Name;
		Keys = InArgs._Keys;
		bFocusable = InArgs._bFocusable;
		bTakesClicks = InArgs._bTakesClicks;
		Log = InArgs._Log;
		OnHandled = InArgs._OnHandled;
		ChildSlot[InArgs._Content.Widget];
	}

	bool SupportsKeyboardFocus() const override { return bFocusable; }
	FReply OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent) override
	{
		return Keys.Contains(InKeyEvent.GetKey()) ? Handle() : FReply::Unhandled();
	}
	FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent&) override
	{
		return bTakesClicks ? Handle() : FReply::Unhandled();
	}

private:
	FReply Handle()
	{
		// The callback may drop the last outside reference to this widget. The members used after
		// it stay valid only if the caller holds a reference during the call.
		OnHandled.ExecuteIfBound();
		// Touches the widget after the callback, as a screen that closed itself might.
		Log->Add(Name);
		return FReply::Handled();
	}

	FString Name;
	TArray<FKey> Keys;
	bool bFocusable = true;
	bool bTakesClicks = false;
	TArray<FString>* Log = nullptr;
	FSimpleDelegate OnHandled;
};

class InputRoutingTest : public SlateTest
{
protected:
	// Declared before the widgets and so destroyed after them, since they keep a raw pointer to
	// it.
	TArray<FString> Log;
	FInputEventQueue Queue;
	TSharedPtr<SHandler> Screen;
	TSharedPtr<SHandler> Row;
	TSharedPtr<SWeakWidget> Host;

	void SetUp() override
	{
		SlateTest::SetUp();
		FSlateApplication::Get().SetGameInputHandler(
		    FOnGameInput::CreateLambda([this](const FRawInputEvent&) { Log.Add("game"); }));
		// A screen taking Escape holding a row taking Up, shown through a weak host as the controller does.
		SAssignNew(Screen, SHandler)
		    .Name("screen")
		    .Keys({EKeys::Escape})
		    .Log(&Log)[SAssignNew(Row, SHandler).Name("row").Keys({EKeys::Up}).Log(&Log)];
		// The host holds its content weakly, so the Screen member is what keeps the screen, and
		// with it the row, alive.
		SAssignNew(Host, SWeakWidget).PossiblyNullContent(Screen);
		Viewport().AddViewportWidgetContent(Host.ToSharedRef(), 45);
	}

	// Feeds Events through the queue as a frame would and returns who took them.
	TArray<FString> Feed(const TArray<FRawInputEvent>& Events)
	{
		Log.Reset();
		for (const FRawInputEvent& Event : Events)
		{
			Queue.Add(Event);
		}
		Queue.ProcessEvents([](const FRawInputEvent& Event) { FSlateApplication::Get().ProcessInputEvent(Event); });
		return Log;
	}
	TArray<FString> Press(const FKey& Key) { return Feed({{Key, IE_Pressed}}); }
};

TEST_F(InputRoutingTest, KeysGoWhereTheInputModeSends)
{
	struct FCase
	{
		EInputMode Mode;
		FKey Key;
		const char* Focus;
		TArray<FString> Expected;
	};
	// An untaken key climbs from the focused widget to its parents, so Escape on the row reaches
	// the screen, but Up on the screen does not go down to the row. A key that no widget takes,
	// such as M, is dropped in UIOnly and reaches the game in GameAndUI. GameOnly passes the
	// widgets by, whatever has the focus.
	const FCase Cases[] = {
	    {EInputMode::UIOnly, EKeys::Up, "row", {"row"}},
	    {EInputMode::UIOnly, EKeys::Escape, "row", {"screen"}},
	    {EInputMode::UIOnly, EKeys::M, "row", {}},
	    {EInputMode::UIOnly, EKeys::Up, "screen", {}},
	    {EInputMode::UIOnly, EKeys::Escape, "none", {}},
	    {EInputMode::GameAndUI, EKeys::Up, "row", {"row"}},
	    {EInputMode::GameAndUI, EKeys::Escape, "row", {"screen"}},
	    {EInputMode::GameAndUI, EKeys::M, "row", {"game"}},
	    {EInputMode::GameAndUI, EKeys::Up, "screen", {"game"}},
	    {EInputMode::GameAndUI, EKeys::Up, "none", {"game"}},
	    {EInputMode::GameOnly, EKeys::Up, "row", {"game"}},
	    {EInputMode::GameOnly, EKeys::Escape, "screen", {"game"}},
	};
	for (const FCase& Case : Cases)
	{
		FSlateApplication& App = FSlateApplication::Get();
		App.SetInputMode(Case.Mode);
		const FString Focus = Case.Focus;
		// The empty pointer of the "none" case takes the focus away from the widget of the case
		// before.
		App.SetKeyboardFocus(Focus == "row" ? Row : (Focus == "screen" ? Screen : TSharedPtr<SHandler>()));
		// Press feeds no release, so the queue is emptied to keep one case from affecting the
		// next.
		Queue.Reset();
		EXPECT_EQ(Press(Case.Key), Case.Expected)
		    << int(Case.Mode) << " " << *Case.Key.ToString() << " focus " << Case.Focus;
	}
}

TEST_F(InputRoutingTest, AxesAndReleasesFollowTheModeSoNothingStaysHeldInTheGame)
{
	struct FCase
	{
		EInputMode Mode;
		TArray<FString> Expected;
	};
	// The events are a press, a mouse move and a release. In UIOnly the row takes the press, the
	// move is dropped and the release still reaches the game; GameAndUI lets the move through as
	// well. A key pressed before a menu opened is therefore let go in the game too.
	const FCase Cases[] = {
	    {EInputMode::UIOnly, {"row", "game"}},
	    {EInputMode::GameAndUI, {"row", "game", "game"}},
	    {EInputMode::GameOnly, {"game", "game", "game"}},
	};
	for (const FCase& Case : Cases)
	{
		FSlateApplication::Get().SetInputMode(Case.Mode);
		FSlateApplication::Get().SetKeyboardFocus(Row);
		Queue.Reset();
		EXPECT_EQ(Feed({{EKeys::Up, IE_Pressed}, {EKeys::Mouse2D, IE_Axis, {4, 2}}, {EKeys::Up, IE_Released}}),
		          Case.Expected)
		    << int(Case.Mode);
	}
}

TEST_F(InputRoutingTest, RepeatsReachWidgetsAsKeyDowns)
{
	FSlateApplication::Get().SetInputMode(EInputMode::UIOnly);
	FSlateApplication::Get().SetKeyboardFocus(Row);
	// The second press comes without a release between, as a held key sends it, and must not be
	// swallowed.
	EXPECT_EQ(Feed({{EKeys::Up, IE_Pressed}, {EKeys::Up, IE_Pressed}}), (TArray<FString>{"row", "row"}));
}

TEST_F(InputRoutingTest, FocusMovesOnlyToFocusableWidgetsAndLeavesWithTheViewport)
{
	FSlateApplication& App = FSlateApplication::Get();
	App.SetInputMode(EInputMode::UIOnly);
	const TSharedRef<SHandler> Plain = SNew(SHandler).Name("plain").bFocusable(false).Log(&Log);
	EXPECT_TRUE(App.SetKeyboardFocus(Row));
	EXPECT_FALSE(App.SetKeyboardFocus(Plain));
	EXPECT_TRUE(Row->HasKeyboardFocus());

	EXPECT_TRUE(App.SetKeyboardFocus(Screen));
	// Up would be taken by the row, but the row is a child of the focused screen and keys do not
	// travel downwards.
	EXPECT_EQ(Press(EKeys::Up), TArray<FString>{});
	EXPECT_EQ(Press(EKeys::Escape), TArray<FString>{"screen"});

	// Another widget leaving changes nothing; the host leaving takes the focus from what it shows.
	const TSharedRef<SWidget> Other = Fixed(10, 10);
	Viewport().AddViewportWidgetContent(Other, 50);
	Viewport().RemoveViewportWidgetContent(Other);
	EXPECT_TRUE(Screen->HasKeyboardFocus());
	Viewport().RemoveViewportWidgetContent(Host.ToSharedRef());
	EXPECT_FALSE(App.GetKeyboardFocusedWidget().IsValid());
	// Showing the host again does not bring the focus back, so Escape finds no taker.
	Viewport().AddViewportWidgetContent(Host.ToSharedRef(), 45);
	EXPECT_EQ(Press(EKeys::Escape), TArray<FString>{});

	App.SetKeyboardFocus(Row);
	App.SetAllUserFocusToGameViewport();
	EXPECT_EQ(Press(EKeys::Up), TArray<FString>{});
}

TEST_F(InputRoutingTest, FocusedWidgetOutsideTheViewportGetsNoKeys)
{
	FSlateApplication& App = FSlateApplication::Get();
	// In this mode an undelivered key is logged as "game", which tells it apart from a key that
	// was lost.
	App.SetInputMode(EInputMode::GameAndUI);
	const TSharedRef<SHandler> Loose = SNew(SHandler).Name("loose").Keys({EKeys::Up}).Log(&Log);
	App.SetKeyboardFocus(Loose);
	EXPECT_EQ(Press(EKeys::Up), TArray<FString>{"game"});
}

TEST_F(InputRoutingTest, ALevelChangeEmptiesTheViewportAndGivesTheInputBackToTheGame)
{
	FSlateApplication& App = FSlateApplication::Get();
	// Starts from UIOnly with a focused row, so that the mode and the focus both have to change.
	App.SetInputMode(EInputMode::UIOnly);
	App.SetKeyboardFocus(Row);
	App.ResetForLevelChange();
	EXPECT_EQ(Viewport().NumViewportWidgets(), 0);
	EXPECT_EQ(App.GetInputMode(), EInputMode::GameOnly);
	EXPECT_FALSE(App.GetKeyboardFocusedWidget().IsValid());
}

TEST_F(InputRoutingTest, AScreenMayCloseItselfInItsOwnKeyHandler)
{
	FSlateApplication& App = FSlateApplication::Get();
	App.SetInputMode(EInputMode::UIOnly);
	// Watches the widget without keeping it alive, to show after the block that nothing still
	// holds it.
	TWeakPtr<SHandler> Closing;
	{
		TSharedPtr<SHandler> Owner;
		TSharedPtr<SWeakWidget> ClosingHost;
		SAssignNew(Owner, SHandler)
		    .Name("closing")
		    .Keys({EKeys::Enter})
		    .Log(&Log)
		    .OnHandled_Lambda(
		        [&Owner, &ClosingHost]()
		        {
			        FSlateApplication::Get().GetGameViewport().RemoveViewportWidgetContent(ClosingHost.ToSharedRef());
			        ClosingHost.Reset();
			        // Drops the test's last strong reference while the widget's key handler is
			        // still running, so the routing itself has to hold one until Handle returns.
			        Owner.Reset();
		        });
		SAssignNew(ClosingHost, SWeakWidget).PossiblyNullContent(Owner);
		Viewport().AddViewportWidgetContent(ClosingHost.ToSharedRef(), 50);
		App.SetKeyboardFocus(Owner);
		Closing = Owner;
		EXPECT_EQ(Press(EKeys::Enter), TArray<FString>{"closing"});
	}
	EXPECT_FALSE(Closing.IsValid());
	EXPECT_FALSE(App.GetKeyboardFocusedWidget().IsValid());
}

class MouseRoutingTest : public InputRoutingTest
{
protected:
	// Presses the button at Position; only the press is logged, as releases go to the game untouched.
	TArray<FString> Click(FVector2D Position)
	{
		// Taken is a copy, made before the second Feed clears Log.
		TArray<FString> Taken = Feed({{EKeys::LeftMouseButton, IE_Pressed, {}, Position}});
		Feed({{EKeys::LeftMouseButton, IE_Released, {}, Position}});
		return Taken;
	}
};

TEST_F(MouseRoutingTest, HigherZOrdersAndDeeperWidgetsGetClicksFirst)
{
	FSlateApplication::Get().SetInputMode(EInputMode::GameAndUI);
	struct FCase
	{
		bool bLowTakes;
		bool bHighTakes;
		bool bInnerTakes;
		TArray<FString> Expected;
	};
	// The point 50, 50 lies on all three widgets, and the first taker ends the search. An untaken
	// click goes from inner to its parent high, then to low at the smaller z-order, and last to
	// the game.
	const FCase Cases[] = {
	    {true, true, true, {"inner"}},
	    {true, true, false, {"high"}},
	    {true, false, false, {"low"}},
	    {false, false, false, {"game"}},
	};
	for (const FCase& Case : Cases)
	{
		// Removes the fixture's own screen and the widgets of the case before, which would
		// otherwise take part in the search.
		Viewport().RemoveAllViewportWidgets();
		// The high widget, added first, holds a 100 x 100 box at the top-left corner.
		Viewport().AddViewportWidgetContent(
		    SNew(SHandler)
		        .Name("high")
		        .bTakesClicks(Case.bHighTakes)
		        .Log(&Log)
		        .bFocusable(
		            false)[AtCorner(100, 100, SNew(SHandler).Name("inner").bTakesClicks(Case.bInnerTakes).Log(&Log))],
		    50);
		Viewport().AddViewportWidgetContent(SNew(SHandler).Name("low").bTakesClicks(Case.bLowTakes).Log(&Log), 40);
		Queue.Reset();
		EXPECT_EQ(Click({50, 50}), Case.Expected) << Case.bLowTakes << Case.bHighTakes << Case.bInnerTakes;
	}
}

TEST_F(MouseRoutingTest, ButtonsRunTheirClickHandlerWhereTheyAre)
{
	FSlateApplication::Get().SetInputMode(EInputMode::UIOnly);
	Viewport().RemoveAllViewportWidgets();
	int32 Clicks = 0;
	// A 200 x 40 button in the middle of the 1280 x 720 viewport, whose Slate scale is 2/3.
	Viewport().SetViewportSize({1280, 720});
	Viewport().AddViewportWidgetContent(SNew(SBox)
	                                        .HAlign(HAlign_Center)
	                                        .VAlign(VAlign_Center)[SNew(SBox).WidthOverride(300).HeightOverride(
	                                            60)[SNew(SButton)
	                                                    .ButtonStyle(FAppStyle::Get().FindButtonStyle("NoBorder"))
	                                                    .OnClicked_Lambda(
	                                                        [&Clicks]()
	                                                        {
		                                                        ++Clicks;
		                                                        return FReply::Handled();
	                                                        })]]);
	// The button covers 540 to 740 across and 340 to 380 down, in pixels. The first two points are
	// inside; 539 is just left of it and 381 just below, so two clicks count.
	for (const FVector2D Position :
	     {FVector2D(640, 360), FVector2D(541, 341), FVector2D(539, 360), FVector2D(640, 381)})
	{
		// Empty for hits and misses alike: the button writes no log, and UIOnly drops a press that
		// nothing takes. Only the counter tells them apart.
		EXPECT_EQ(Click(Position), TArray<FString>{}) << Position.X << ", " << Position.Y;
	}
	EXPECT_EQ(Clicks, 2);
}
} // namespace
