#pragma once

#include "CoreMinimal.h"
#include "Function.h"
#include "Game/YorlMission.h"
#include "Pair.h"
#include "PlayerController.h"
#include "SharedPointer.h"
#include "TimerManager.h"
#include "UI/YorlMenuPage.h"
#include "Vector2D.h"

class AYorlWorldSync;
class SWidget;
class SYorlMenu;
class SYorlPhone;
class SYorlStocks;
class UAudioComponent;
struct FYorlBuilding;

// The game's player controller; the game mode names it. It lives as long as its level: a flight opens a new level
// and with it a new controller whose members start again from their initial values.
//
// It starts the session (the title screen, unless a session is already running), binds its own keys, hosts every
// screen, builds the building menus and runs flights, cab rides and story calls. Game thread only.
//
// Screens sit in four slots, each a screen and the SWeakWidget host that goes into the game viewport: the menu
// (z-order 50), the stock board (45), the panel for the title, the casino and a story call (45) and the phone (40).
// The two shared pointers of a slot own its screen. Opening a screen hands it UI-only input and keyboard focus and
// disables the pawn's input; every close hands game-only input back and enables the pawn's input again.
//
// Session start, the tick's cash and ring sounds, the keys and the screens live in YorlPlayerController.cpp; the
// building menus in YorlPlayerControllerMenus.cpp; the cities, flights, cab rides and the waypoint in
// YorlPlayerControllerTravel.cpp; the story calls and the intro card in YorlPlayerControllerStory.cpp; the
// console commands and the self-test in YorlPlayerControllerSelfTest.cpp.
class AYorlPlayerController : public APlayerController
{
public:
	// A row of the city table: the level name under "/Game/Maps/" and the upper-case name the player sees.
	using FCityRow = TPair<FString, FString>;
	// The number of cities, and of fly-to keys.
	static constexpr int32 NumCities = 18;

	void BeginPlay() override;
	void PlayerTick(float DeltaTime) override;
	void SetupInputComponent() override;

	// --- Console commands (exec functions) ----------------------------------------------------------------------
	// Starts or restarts the self-test: one step every 2.5 s of the mode the command line names (storytest,
	// looktest, drivetest, crimetest, meleetest, else the default tour), with pictures under Saved/SelfTest/.
	// Refused unless the run plays on a test save (-selftest or -storytest).
	void YorlSelfTest();
	// Teleports the pawn to the first building whose service or type is What.
	void YorlGoto(const FString& What);
	// Shows the cash in the HUD feed; Amount is ignored and nothing changes.
	void YorlCash(int32 Amount);

	// --- Screens ------------------------------------------------------------------------------------------------
	// Opens the menu with Page, or gives the open menu the new Page.
	void ShowMenu(const FYorlMenuPage& Page);
	// Closes the menu and drops MenuBuilder; hands the input back even when no menu was open.
	void CloseMenu();
	// Closes the phone when open, else opens it unless a menu is open.
	void TogglePhone();
	// Closes the phone; hands the input back even when no phone was open.
	void ClosePhone();
	// Closes the phone, then opens the stock board unless it is open.
	void OpenStocks();
	// Closes the stock board; hands the input back even when no board was open.
	void CloseStocks();
	// Replaces the panel with Widget.
	void ShowPanel(const TSharedRef<SWidget>& Widget);
	// Closes the panel; does nothing at all when no panel is open.
	void ClosePanel();
	// Opens the casino as the panel.
	void OpenCasino();
	// Opens or closes the city list (drawn by the HUD).
	void ToggleMap();

	// --- Building menus -----------------------------------------------------------------------------------------
	// Makes the menu builder of Building, keeps it in MenuBuilder and shows its first result.
	void OpenBuilding(const FYorlBuilding& Building);

	// --- Cities, travel and the waypoint ------------------------------------------------------------------------
	// The eighteen cities in fly-to order.
	static const TArray<FCityRow>& Cities();
	// The map id of a level name, found without regard to case; a level outside the table gives its name in lower
	// case.
	static FString MapIdOfLevel(const FString& LevelName);
	// The level name of a map id, compared without regard to case; "Zaziroradoz" for a map id outside the table.
	static FString LevelOfMapId(const FString& MapId);
	// The map id of the current level.
	FString CurrentMapId() const;
	// The pawn's position in map units; (0, 0) without a pawn or a world director.
	FVector2D MyPx() const;
	// Flies to the city of row Index of the table, closing the city list; any other index does nothing.
	void FlyTo(int32 Index);
	// The flight to MapId: closes the menu, fades to black and opens the city's level 1.3 s later.
	void Fly(const FString& MapId);
	// A paid cab ride within the city to Dest (map units); Label names the destination in the feed.
	void CabTo(FVector2D Dest, const FString& Label);
	// A paid cab ride to another city, which then flies there.
	void CabToCity(const FString& MapId);
	// Sets the waypoint the HUD shows, replacing any earlier one.
	void SetWaypoint(FVector2D Place, const FString& Label);

	// --- Story calls --------------------------------------------------------------------------------------------
	// Answers the ringing phone with the current chapter's call; does nothing when the phone is not ringing.
	void AnswerCall();

	// --- State --------------------------------------------------------------------------------------------------
	// The city list is open; the fly-to keys act only while it is set.
	bool bMapOpen = false;
	// The game state's cash seen on the previous tick; -1 until one has been seen.
	int64 LastCash = -1;
	// The phone-ring sound, made at the first ring and kept (reflected).
	UAudioComponent* RingSnd = nullptr;
	// The phone rings for the current story chapter; read by the HUD.
	bool bRinging = false;
	// Character code of the ringing chapter's caller; read by the HUD.
	FString CallerId;
	// Seconds to the next story ring.
	float RingTimer = 12.f;
	// The self-test's next step; -1 until it first starts.
	int32 SelfTestIndex = -1;
	FTimerHandle SelfTestTimer;
	FTimerHandle AutopilotTimer;
	// The waypoint (map units) and its label, shown by the HUD until the player reaches it.
	bool bWaypoint = false;
	double WaypointX = 0.0;
	double WaypointY = 0.0;
	FString WaypointLabel;
	// The screen slots: each screen with its host in the viewport.
	TSharedPtr<SYorlMenu> Menu;
	TSharedPtr<SYorlPhone> Phone;
	TSharedPtr<SWidget> PhoneHost;
	TSharedPtr<SYorlStocks> Stocks;
	TSharedPtr<SWidget> StocksHost;
	// The title screen, the casino or a story call.
	TSharedPtr<SWidget> Panel;
	TSharedPtr<SWidget> PanelHost;
	// The exchange menu's mission offers.
	TArray<FYorlMission> Offers;
	TSharedPtr<SWidget> MenuHost;
	// Builds the open building menu's description anew from the current game state.
	TFunction<FYorlMenuPage()> MenuBuilder;
	// A flight has started and its level is about to open; further flights are refused.
	bool bFlightPending = false;

private:
	// One step of the self-test; called by SelfTestTimer.
	void SelfTestStep();
	// Spawns the trailer capture for the shot Value names: the value up to its first blank, without quotes.
	void StartTrailer(const FString& Value);
	// The story part of the tick: the intro card, the ring countdown and the doll hunt.
	void TickStory(float DeltaTime);

	// Puts Screen into the viewport inside a new SWeakWidget host stored in Host.
	void HostScreen(const TSharedRef<SWidget>& Screen, TSharedPtr<SWidget>& Host, int32 ZOrder);
	// Takes Host out of the viewport and clears it.
	void UnhostScreen(TSharedPtr<SWidget>& Host);
	// UI-only input focused on Screen, its keyboard focus, the pawn's input off; the cursor only for the menu.
	void GiveInputTo(const TSharedRef<SWidget>& Screen, bool bShowCursor);
	// Game-only input, the focus back on the game viewport, the pawn's input on; the menu also hides the cursor.
	void GiveInputBack(bool bHideCursor);
	// The paid cab ride to Dest (map units): leaves any car, fades out and sets the player down 1.6 s later.
	void StartCabRide(const TWeakObjectPtr<AYorlWorldSync>& Director, FVector2D Dest);
	void ArriveByCab(const TWeakObjectPtr<AYorlWorldSync>& Director, FVector2D Dest);
	// Plays the cash sound on a rise of the game state's cash.
	void TickCashSound();
	// Starts or stops the ring sound with bRinging.
	void TickRingSound();
};
