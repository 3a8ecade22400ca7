/*
 * Checks how the player controller opens and closes its screens and passes the input between them
 * and the game, along with the cash sound, the ring and the fly-to key. Tests on the plain fixture
 * begin without a session and so on the title screen; those on the -offline variant begin in play.
 * They act by key, through Slate's routing, or by calling the controller and setting its fields
 * directly, then read its slots, the viewport's widgets and the input mode. Press takes two
 * frames, one with the key down and one with it let go, before the results are checked.
 */
#include "AudioComponent.h"
#include "AudioDevice.h"
#include "InputModeUIOnly.h"
#include "SWeakWidget.h"
#include "SlateViewport.h"
#include "UI/YorlCasino.h"
#include "UI/YorlMenu.h"
#include "UI/YorlStocks.h"
#include "UI/YorlTitle.h"
#include "YorlControllerWorld.h"

namespace
{
using FYorlPlayerControllerTest = FYorlControllerWorld;

// Counts over the whole event log, so the number only grows until the log is cleared.
int32 CountPlays(const char* Name)
{
	int32 Count = 0;
	for (const FAudioEvent& Event : FAudioDevice::Get().GetEventLog())
	{
		Count += Event.SoundName == Name ? 1 : 0;
	}
	return Count;
}

TEST_F(FYorlPlayerControllerTest, TheTitleScreensLiveCardStartsTheOfflineSessionAndHandsTheGameTheInput)
{
	AYorlPlayerController* PC = Player();
	ASSERT_TRUE(PC && Pawn());
	ASSERT_TRUE(PC->Panel) << "no session has started, so the title screen shows";
	// Panel is a slot that the casino uses as well, so the type of the widget in it has to be
	// checked too.
	EXPECT_NE(std::dynamic_pointer_cast<SYorlTitle>(PC->Panel), nullptr);
	EXPECT_EQ(Slate().GetInputMode(), EInputMode::UIOnly);
	EXPECT_EQ(Slate().GetKeyboardFocusedWidget(), PC->Panel);
	EXPECT_FALSE(Pawn()->IsInputEnabled());
	EXPECT_FALSE(Slate().GetGameViewport().FindPathTo(*PC->Panel).IsEmpty());

	// The same key is pressed again at the end of the test, where it must open the map.
	Press(EKeys::M);
	EXPECT_FALSE(PC->bMapOpen) << "the controller's keys do not act while a screen holds the input";
	Press(EKeys::Down);
	Press(EKeys::Enter);
	EXPECT_TRUE(Net->bStarted && Net->bOffline) << "the online card cannot be chosen: Enter starts the story";
	EXPECT_FALSE(PC->Panel || PC->PanelHost);
	EXPECT_EQ(Slate().GetGameViewport().NumViewportWidgets(), 0);
	EXPECT_EQ(Slate().GetInputMode(), EInputMode::GameOnly);
	EXPECT_TRUE(Pawn()->IsInputEnabled());
	Press(EKeys::M);
	EXPECT_TRUE(PC->bMapOpen) << "the input is back with the game";
}

// SetUp reads CommandLine before it creates the game instance, so the session has already started
// when a test body begins.
class FYorlOfflineSwitchTest : public FYorlControllerWorld
{
	const char* CommandLine() const override { return "-offline"; }
};

TEST_F(FYorlOfflineSwitchTest, ASessionStartedByTheSwitchShowsNoTitle)
{
	EXPECT_TRUE(Net->bStarted);
	EXPECT_FALSE(Player()->Panel);
	EXPECT_EQ(Slate().GetGameViewport().NumViewportWidgets(), 0);
}

TEST_F(FYorlOfflineSwitchTest, EachScreenIsHostedAtItsDepthWithTheInputAndGivesItBackWhenItCloses)
{
	AYorlPlayerController* PC = Player();
	struct FCase
	{
		const char* Name;
		TFunction<void()> Open;
		// Called again after the screen closes, so it reads the controller's slot anew each time;
		// a stored pointer would not show that the slot was emptied.
		TFunction<TSharedPtr<SWidget>()> Screen;
		TFunction<TSharedPtr<SWidget>()> Host;
		int32 ZOrder;
		bool bCursor;
	};
	const FCase Cases[] = {
	    {"menu", [PC] { PC->ShowMenu(FYorlMenuPage()); }, [PC] { return TSharedPtr<SWidget>(PC->Menu); },
	     [PC] { return PC->MenuHost; }, 50, true},
	    {"stock board", [PC] { PC->OpenStocks(); }, [PC] { return TSharedPtr<SWidget>(PC->Stocks); },
	     [PC] { return PC->StocksHost; }, 45, false},
	    {"casino", [PC] { PC->OpenCasino(); }, [PC] { return PC->Panel; }, [PC] { return PC->PanelHost; }, 45, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Open();
		// Held here so that the focus can still be compared with this very widget after its slot
		// is cleared.
		const TSharedPtr<SWidget> Screen = Case.Screen();
		ASSERT_TRUE(Screen && Case.Host());
		// A widget of depth just below the screen's is painted under it; one just above over it.
		const TSharedRef<SWidget> Below = SNew(SWeakWidget);
		const TSharedRef<SWidget> Above = SNew(SWeakWidget);
		// The markers sit at 49 and 51 for the menu and at 44 and 46 for the other two, so a menu
		// hosted at 45 or a casino at 50 would land outside its pair and break the order below.
		Slate().GetGameViewport().AddViewportWidgetContent(Below, Case.ZOrder - 1);
		Slate().GetGameViewport().AddViewportWidgetContent(Above, Case.ZOrder + 1);
		const TArray<FArrangedWidget> Stack = Slate().GetGameViewport().ArrangeViewportWidgets();
		ASSERT_EQ(Stack.Num(), 3);
		EXPECT_EQ(Stack[0].Widget, Below);
		EXPECT_EQ(Stack[1].Widget, Case.Host().ToSharedRef());
		EXPECT_EQ(Stack[2].Widget, Above);
		// Taken out before Escape, so that the count of 0 after it speaks for the screen's host
		// alone.
		Slate().GetGameViewport().RemoveViewportWidgetContent(Below);
		Slate().GetGameViewport().RemoveViewportWidgetContent(Above);
		EXPECT_EQ(Slate().GetInputMode(), EInputMode::UIOnly);
		EXPECT_EQ(Slate().GetKeyboardFocusedWidget(), Screen);
		EXPECT_EQ(PC->bShowMouseCursor, Case.bCursor);
		EXPECT_FALSE(Pawn()->IsInputEnabled());

		Press(EKeys::Escape);
		EXPECT_FALSE(Case.Screen() || Case.Host()) << "the screen's own close key closes its slot";
		EXPECT_EQ(Slate().GetGameViewport().NumViewportWidgets(), 0);
		EXPECT_EQ(Slate().GetInputMode(), EInputMode::GameOnly);
		EXPECT_NE(Slate().GetKeyboardFocusedWidget(), Screen);
		EXPECT_FALSE(PC->bShowMouseCursor);
		EXPECT_TRUE(Pawn()->IsInputEnabled());
	}
}

TEST_F(FYorlOfflineSwitchTest, SlotsKeepToTheirOwnRules)
{
	AYorlPlayerController* PC = Player();
	FYorlMenuPage First;
	First.Title = "FIRST";
	PC->ShowMenu(First);
	const TSharedPtr<SYorlMenu> Menu = PC->Menu;
	// Switched off by hand to show that the second ShowMenu turns the cursor on again although the
	// menu is already open.
	PC->bShowMouseCursor = false;
	FYorlMenuPage Second;
	Second.Title = "SECOND";
	PC->ShowMenu(Second);
	EXPECT_EQ(PC->Menu, Menu) << "an open menu takes the new description in place";
	EXPECT_TRUE(PC->bShowMouseCursor);
	EXPECT_EQ(Slate().GetGameViewport().NumViewportWidgets(), 1);
	PC->TogglePhone();
	EXPECT_FALSE(PC->Phone) << "no phone over a menu";
	PC->CloseMenu();

	PC->OpenStocks();
	const TSharedPtr<SYorlStocks> Board = PC->Stocks;
	PC->OpenStocks();
	EXPECT_EQ(PC->Stocks, Board);
	EXPECT_EQ(Slate().GetGameViewport().NumViewportWidgets(), 1);
	// The board is open and holds the input at this point, while the panel slot is empty.
	PC->ClosePanel();
	EXPECT_EQ(Slate().GetInputMode(), EInputMode::UIOnly) << "closing an empty panel changes nothing";
	PC->CloseStocks();

	PC->OpenCasino();
	// Keeping the old host alive also keeps its address taken, so the new host cannot compare
	// equal to it by chance.
	const TSharedPtr<SWidget> OldHost = PC->PanelHost;
	PC->OpenCasino();
	EXPECT_NE(PC->PanelHost, OldHost);
	EXPECT_EQ(Slate().GetGameViewport().NumViewportWidgets(), 1) << "the old panel's host left the viewport";
	PC->ClosePanel();

	// No board is open here. The state of a screen holding the input is set by hand, and
	// CloseStocks must undo it all the same, unlike ClosePanel above.
	Pawn()->DisableInput(PC);
	Player()->SetInputMode(FInputModeUIOnly());
	PC->CloseStocks();
	EXPECT_EQ(Slate().GetInputMode(), EInputMode::GameOnly) << "the board hands the input back even when closed";
	EXPECT_TRUE(Pawn()->IsInputEnabled());
}

TEST_F(FYorlOfflineSwitchTest, CashRisingPlaysTheCashSoundOnceAndTheFirstLoadedTickOnlyRecords)
{
	// Set directly, so the next frame is the first one the controller ticks with a loaded profile.
	Game->bProfileLoaded = true;
	FAudioDevice::Get().ClearEventLog();
	struct FStep
	{
		int64 Cash;
		int32 Plays;
	};
	// Cash is compared with the tick before, not with its highest value so far: 2450 plays
	// although 2600 was reached earlier, because it follows 2400. The opening 2500 is only
	// recorded, and neither the repeated 2600 nor the fall to 2400 adds a play.
	for (const FStep Step : {FStep{2500, 0}, FStep{2600, 1}, FStep{2600, 1}, FStep{2400, 1}, FStep{2450, 2}})
	{
		Game->Cash = Step.Cash;
		Frame();
		EXPECT_EQ(CountPlays("sfx_cash"), Step.Plays) << "cash " << Step.Cash;
	}
}

TEST_F(FYorlPlayerControllerTest, TheRingFollowsRingingWhileAScreenIsOpenAndBeforeTheSessionStarts)
{
	AYorlPlayerController* PC = Player();
	ASSERT_TRUE(PC->Panel);
	Frame();
	EXPECT_EQ(PC->RingSnd, nullptr) << "made at the first ring";
	// Set by hand in place of a call. The sound component appears in the next frame and is kept
	// once the ringing ends, only no longer playing.
	PC->bRinging = true;
	Frame();
	ASSERT_NE(PC->RingSnd, nullptr);
	EXPECT_TRUE(PC->RingSnd->IsPlaying());
	PC->bRinging = false;
	Frame();
	EXPECT_FALSE(PC->RingSnd->IsPlaying());
}

// The pawn and the controller both have a use for key One. The surge count stays at 1 through the
// second press, because the open list takes that press for itself and closes.
TEST_F(FYorlOfflineSwitchTest, KeyOneFliesOnlyWhileTheCityListIsOpenAndThenSurgesNothing)
{
	AYorlPlayerController* PC = Player();
	Press(EKeys::One);
	EXPECT_EQ(Pawn()->Surges, 1) << "with the list closed One is the pawn's";
	EXPECT_FALSE(PC->bFlightPending);

	Press(EKeys::M);
	ASSERT_TRUE(PC->bMapOpen);
	Press(EKeys::One);
	EXPECT_FALSE(PC->bMapOpen);
	EXPECT_TRUE(PC->bFlightPending);
	EXPECT_EQ(Pawn()->Surges, 1) << "the fly-to key keeps its press from the pawn";
	EXPECT_EQ(Game->CurrentMapId, "zaziroradoz");
}
} // namespace
