#pragma once

#include "Array.h"
#include "DeclarativeSyntaxSupport.h"
#include "Delegates.h"
#include "Pair.h"
#include "SCompoundWidget.h"
#include "UnrealString.h"
#include "Vector2D.h"

class AYorlPlayerController;
class SBox;
class UYorlGame;
struct FYorlBuilding;
struct FYorlCity;

// The in-game phone: a handset in the bottom-right corner of the viewport. Its home screen shows the time, the city,
// the cash and six app tiles: a city map that sets the GPS waypoint, a cab service (rides to places in the city and
// to the other cities), the stock board, a wallet, a bag and a career screen (school and jobs). It keeps nothing of
// the game: every opening, move and career reply builds the app's content anew from the game state and the
// controller as they are then.
//
// A place is a building that is an airport, offers a service or is the player's own. The map and the cab service
// list the places of the current city in the city's building order; a ride to a place goes to its door, the middle
// of its bottom edge.
//
// Keys: P closes the phone; Escape closes it on the home screen and leads back there from an app, as BackSpace and
// Q do; the arrows or W, A, S, D move the selection (on the home screen one tile in reading order); Enter, E or the
// space bar open the selected tile or act on the selected row: a place sets the waypoint and a ride calls the cab,
// both closing the phone; a career row enrols, quits the job or applies for one and shows the game state's answer
// in the title. Other keys pass on.
//
// OnClose and the stocks tile may drop the phone's last owner: the phone stays alive until its key handler returns.
// Career replies that arrive after the phone is gone do nothing.
class SYorlPhone : public SCompoundWidget
{
public:
	enum class EApp : uint8
	{
		Home,
		Map,
		Wallet,
		Bag,
		Ride,
		Career,
	};

	// One cab destination: a place of the current city (CityId empty, Pos its door in map units) or another city
	// (CityId its map id, Pos zero). Label names the destination to the cab.
	struct FRide
	{
		FString Label;
		FString CityId;
		FVector2D Pos;
	};

	SLATE_BEGIN_ARGS(SYorlPhone) : _Game(nullptr), _PC(nullptr) {}
	// The game state; it outlives the phone.
	SLATE_ARGUMENT(UYorlGame*, Game)
	// The controller that hosts and owns the phone.
	SLATE_ARGUMENT(AYorlPlayerController*, PC)
	SLATE_EVENT(FSimpleDelegate, OnClose)
	SLATE_END_ARGS()

	// Builds the handset and opens the home screen.
	void Construct(const FArguments& InArgs);
	// Opens InApp with its first tile or row selected.
	void Show(EApp InApp);

	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	bool SupportsKeyboardFocus() const override { return true; }

private:
	// A list row: the left and the right text.
	using FRow = TPair<FString, FString>;

	// Builds the current app's content with the current selection and puts it into Body.
	void Rebuild();
	// Moves the selection by Delta within the app's rows and rebuilds.
	void MovePick(int32 Delta);
	// The number of rows the selection may move over in the current app.
	int32 NumRows() const;

	TSharedRef<SWidget> BuildHome() const;
	TSharedRef<SWidget> BuildMap();
	TSharedRef<SWidget> BuildWallet() const;
	TSharedRef<SWidget> BuildBag() const;
	TSharedRef<SWidget> BuildRide();
	TSharedRef<SWidget> BuildCareer();
	// A titled list of Rows with the row at Pick highlighted.
	TSharedRef<SWidget> BuildList(const FString& Title, const TArray<FRow>& Rows) const;

	// The action of the selection in the current app. May end the phone's life.
	void Confirm();
	void OpenTile();
	void SetWaypointToPlace();
	void TakeRide();
	void RunCareerAction();
	// Shows a career action's answer in the career title, if the phone is still there.
	static void ShowCareerReply(const TWeakPtr<SYorlPhone>& Phone, const FString& Message);

	// The current map id, and its city in the game state; null when the map id names no city.
	FString MapId() const;
	const FYorlCity* City() const;
	// The indices of the city's places, in building order; empty without a city.
	TArray<int32> PlacesOfCity() const;
	// The selected place of the map app; null when there is none.
	const FYorlBuilding* SelectedPlace() const;

	UYorlGame* Game = nullptr;
	AYorlPlayerController* PC = nullptr;
	FSimpleDelegate OnClose;
	EApp App = EApp::Home;
	// The selected tile or row of the app; 0 is the first.
	int32 Pick = 0;
	// Map app: each listed place as its index in the city's buildings, in list order.
	TArray<int32> Places;
	// Ride app: one ride per row.
	TArray<FRide> Rides;
	// Career app: one action per row: "_enroll", "_quit" or a job id.
	TArray<FString> Actions;
	// The answer to the last career action.
	FString Status;
	// The holder of the current app's content.
	TSharedPtr<SBox> Body;
};
