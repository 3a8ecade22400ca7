/*
 * Drives the phone by key presses and judges it by what it paints, not by its inner state. A test
 * sets the game state, opens the phone or one of its apps, presses keys, and then has Slate paint
 * into a list of draw elements, from which helpers pick the texts, the list rows, the highlighted
 * tile or the boxes of the city map. Those helpers rely on the paint order, such as a box followed
 * by its two texts. A second fixture builds the phone widget directly over an otherwise empty
 * world and checks that it fits the screen.
 */
#include "UI/YorlPhone.h"
#include "../Controller/YorlControllerFixture.h"
#include "InputModeUIOnly.h"
#include "Pawn.h"
#include "SWeakWidget.h"
#include "SceneComponent.h"
#include "SlateDrawElement.h"
#include "SlateWindowElementList.h"
#include "UI/YorlStocks.h"
#include "World/YorlWorldSync.h"
#include "YorlScreenShotFixture.h"

#include <cmath>
#include <string>
#include <utility>

namespace
{
constexpr FLinearColor TileSelected{1.0f, 0.72f, 0.3f, 0.95f};
constexpr FLinearColor RowSelected{1.0f, 0.72f, 0.3f, 0.22f};
constexpr FLinearColor RowOther{1.0f, 1.0f, 1.0f, 0.04f};
constexpr FLinearColor MapBackground{0.09f, 0.1f, 0.13f, 1.0f};
constexpr FLinearColor MapPlayer{0.3f, 1.0f, 0.5f, 1.0f};
constexpr double CmPerMapUnit = 6.25;

using FRow = TPair<FString, FString>;

// Text of the form "HH:MM" for a time of day.
bool IsClockTime(const FString& Text)
{
	const std::string& Digits = Text.ToStdString();
	if (Digits.size() != 5 || Digits[2] != ':')
	{
		return false;
	}
	// The digits are checked before Number uses them, since Number would turn other characters
	// into a meaningless value. With digits assured, upper bounds suffice: "23:59" passes, "24:00"
	// does not.
	for (const size_t At : {0, 1, 3, 4})
	{
		if (Digits[At] < '0' || Digits[At] > '9')
		{
			return false;
		}
	}
	auto Number = [&Digits](size_t At) { return (Digits[At] - '0') * 10 + (Digits[At + 1] - '0'); };
	return Number(0) < 24 && Number(3) < 60;
}

// Alpha counts as much as the other channels, and the tolerance of 0.001 absorbs rounding of the
// floats.
bool Near(const FLinearColor& A, const FLinearColor& B)
{
	return std::abs(A.R - B.R) < 1e-3f && std::abs(A.G - B.G) < 1e-3f && std::abs(A.B - B.B) < 1e-3f &&
	       std::abs(A.A - B.A) < 1e-3f;
}

// The player's controller in the start city of the fixture world, with a world director so that the player's map
// position is read from the pawn, and the player standing at map (100, 50). The phone is opened as the controller
// opens it: owned by its phone slot, hosted at depth 40, with the input; its close is the controller's.
class YorlPhoneTest : public FYorlControllerTest
{
protected:
	void SetUp() override
	{
		FYorlControllerTest::SetUp();
		// The spawn is deferred so that MapId is in place before FinishSpawning lets the director
		// begin play. The fixture must be set up first, as it provides the world and the pawn that
		// StandAt moves.
		AYorlWorldSync* Director = World()->SpawnActorDeferred<AYorlWorldSync>(nullptr, FTransform::Identity);
		Director->MapId = "nowhere";
		Director->FinishSpawning(FTransform::Identity);
		StandAt({100.0, 50.0});
	}

	UWorld* World() const { return Engine->GetCurrentPlayWorld(); }
	// The start city's building Id, to change for a test.
	FYorlBuilding& Edit(int32 Id) const
	{
		// The result points into the city's own array, so an edit changes the game's data
		// directly; it must not be kept while buildings are added or removed. An unknown Id stops
		// the run at the check.
		FYorlBuilding* Found = Game()->Cities.FindChecked(StartCity).Buildings.FindByPredicate(
		    [Id](const FYorlBuilding& Candidate) { return Candidate.Id == Id; });
		check(Found);
		return *Found;
	}

	void StandAt(FVector2D MapPoint) const
	{
		// Map (100, 50) becomes world (625, 312.5) in centimetres.
		PC->GetPawn()->SetActorLocation(FVector(MapPoint.X * CmPerMapUnit, MapPoint.Y * CmPerMapUnit, 100.0));
	}

	// Opens the phone with the key P, as the player does.
	void Open() { Press(EKeys::P); }
	bool IsOpen() const { return PC->Phone.IsValid(); }
	// Opens the phone and the app of the home tile at Tile.
	void OpenApp(int32 Tile)
	{
		// The phone must be closed beforehand, because P would otherwise close it. It opens with
		// the first tile highlighted and Down moves one tile on, so Tile presses reach the tile: 0
		// is MAP, 1 RIDE, 2 STOCKS, 3 WALLET, 4 BAG and 5 CAREER.
		Open();
		PressTimes(EKeys::Down, Tile);
		Press(EKeys::Enter);
	}
	void PressTimes(const FKey& Key, int32 Times)
	{
		for (int32 Count = 0; Count < Times; ++Count)
		{
			Press(Key);
		}
	}

	static TArray<FSlateDrawElement> Paint()
	{
		// A tick of zero seconds lets Slate catch up with the last key press without moving its
		// time on.
		FSlateApplication::Get().Tick(0.f);
		FSlateWindowElementList Elements;
		FSlateApplication::Get().GetGameViewport().Paint(Elements);
		return Elements.GetDrawElements();
	}
	static TArray<FString> Texts(const TArray<FSlateDrawElement>& Elements)
	{
		TArray<FString> Found;
		for (const FSlateDrawElement& Element : Elements)
		{
			// Empty texts are dropped, so the counts that tests compare cover visible texts only.
			if (Element.Type == ESlateDrawElementType::Text && !Element.Text.IsEmpty())
			{
				Found.Add(Element.Text);
			}
		}
		return Found;
	}
	// Paints afresh at each call and needs a whole text to match, not a part of one.
	static bool Shows(const FString& Text) { return Texts(Paint()).Contains(Text); }
	// The name of the highlighted home tile; empty when none is.
	static FString SelectedTile()
	{
		const TArray<FSlateDrawElement> Elements = Paint();
		// A tile is painted as its box, its icon and its name, so the name is two elements after
		// the box. The loop bound keeps that look-ahead inside the array.
		for (int32 Index = 0; Index + 2 < Elements.Num(); ++Index)
		{
			if (Elements[Index].Type == ESlateDrawElementType::RoundedBox && Near(Elements[Index].Color, TileSelected))
			{
				return Elements[Index + 2].Text;
			}
		}
		return FString();
	}
	// The list's title, its rows in order and the index of the highlighted one (-1 for none).
	struct FList
	{
		FString Title;
		TArray<FRow> Rows;
		int32 Selected = -1;
	};
	static FList List()
	{
		const TArray<FSlateDrawElement> Elements = Paint();
		FList Shown;
		for (int32 Index = 0; Index + 2 < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements[Index];
			// The first text that is not empty is taken as the title, which holds because an app
			// paints its heading before its rows.
			if (Shown.Title.IsEmpty() && Element.Type == ESlateDrawElementType::Text)
			{
				Shown.Title = Element.Text;
			}
			const bool bSelected = Near(Element.Color, RowSelected);
			if (Element.Type == ESlateDrawElementType::RoundedBox && (bSelected || Near(Element.Color, RowOther)))
			{
				// Read before the row is added, so Rows.Num() is this row's own index. Rows in the
				// other colour leave the value alone, and without a highlighted row it stays -1.
				Shown.Selected = bSelected ? Shown.Rows.Num() : Shown.Selected;
				Shown.Rows.Add({Elements[Index + 1].Text, Elements[Index + 2].Text});
			}
		}
		return Shown;
	}
	// The boxes of the city map in paint order: its background, the buildings, the player.
	static TArray<FSlateDrawElement> MapBoxes()
	{
		TArray<FSlateDrawElement> Found;
		for (const FSlateDrawElement& Element : Paint())
		{
			// The handset, the tiles and the rows are rounded boxes, a different element type, so
			// plain boxes belong to the map alone.
			if (Element.Type == ESlateDrawElementType::Box)
			{
				Found.Add(Element);
			}
		}
		return Found;
	}
};

TEST_F(YorlPhoneTest, HomeShowsTheCityAndCashAndStepsOverTheTilesInReadingOrder)
{
	Open();
	const TArray<FString> Shown = Texts(Paint());
	// The clock, the city, the cash, six tiles with an icon and a name each, and the line of key
	// hints: 3 + 12 + 1 = 16. The clock is checked by its form and removed, as its value changes.
	ASSERT_EQ(Shown.Num(), 16);
	EXPECT_TRUE(IsClockTime(Shown[0])) << *Shown[0];
	TArray<FString> Rest = Shown;
	Rest.RemoveAt(0);
	const TArray<FString> Expected = {
	    "ZAZIRORADOZ", "$100,000", "\u25CE", "MAP",    "\u26DF",
	    "RIDE",        "\u2197",   "STOCKS", "$",      "WALLET",
	    "\u25A3",      "BAG",      "\u270E", "CAREER", "ARROWS  \u00B7  ENTER open  \u00B7  P put away"};
	EXPECT_EQ(Rest, Expected);

	// The highlight moves along one line, so Right and Down both go one tile on, Left and Up one
	// back, and W, A, S and D do the same. It stops at the ends: Up on MAP and Down on CAREER
	// change nothing.
	const struct
	{
		FKey Key;
		const char* Tile;
	} Steps[] = {{EKeys::Up, "MAP"},    {EKeys::Down, "RIDE"},   {EKeys::D, "STOCKS"},    {EKeys::S, "WALLET"},
	             {EKeys::Right, "BAG"}, {EKeys::Down, "CAREER"}, {EKeys::Down, "CAREER"}, {EKeys::W, "BAG"},
	             {EKeys::A, "WALLET"},  {EKeys::Left, "STOCKS"}};
	for (const auto& Step : Steps)
	{
		Press(Step.Key);
		EXPECT_EQ(SelectedTile(), Step.Tile) << *Step.Key.ToString();
	}
	// The cash shown is the cash at the last build.
	Game()->Cash = 250;
	EXPECT_TRUE(Shows("$100,000"));
	// The key moves the highlight from STOCKS to RIDE and makes the phone build its page again,
	// which picks up the new cash.
	Press(EKeys::Up);
	EXPECT_TRUE(Shows("$250"));
}

TEST_F(YorlPhoneTest, ThePhoneKeyOpensAndClosesThePhoneButNotOverAMenu)
{
	Open();
	ASSERT_TRUE(IsOpen());
	Press(EKeys::P);
	EXPECT_FALSE(IsOpen());

	PC->ShowMenu(FYorlMenuPage());
	Press(EKeys::P);
	EXPECT_FALSE(IsOpen()) << "a menu holds the input";
}

TEST_F(YorlPhoneTest, KeysLeadHomeOrCloseThePhone)
{
	const struct
	{
		// The home tile whose app is opened first, or -1 to press the key on the home page.
		int32 Tile;
		FKey Key;
		bool bCloses;
	} Cases[] = {
	    {0, EKeys::P, true},          {-1, EKeys::Escape, true}, {-1, EKeys::P, true}, {3, EKeys::Escape, false},
	    {4, EKeys::BackSpace, false}, {5, EKeys::Q, false},      {1, EKeys::P, true},
	};
	for (const auto& Case : Cases)
	{
		const FString Name =
		    Case.Key.ToString() + (Case.Tile < 0 ? " at home" : " in app " + FString::FromInt(Case.Tile));
		if (Case.Tile < 0)
		{
			Open();
		}
		else
		{
			OpenApp(Case.Tile);
			// A key pressed inside an app must not reach the home tiles. On the way back the
			// highlight is on MAP, whichever app was open.
			Press(EKeys::Down);
			ASSERT_EQ(SelectedTile(), "") << *Name;
		}
		// The event is sent directly because its return value matters here: it tells whether the
		// phone handled the key. Tab, further down, is left unhandled and the phone stays open.
		EXPECT_TRUE(FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Case.Key))) << *Name;
		EXPECT_EQ(IsOpen(), !Case.bCloses) << *Name;
		if (!Case.bCloses)
		{
			EXPECT_EQ(SelectedTile(), "MAP") << *Name;
			// Closed again so that the P of the next case opens the phone instead of closing it.
			PC->ClosePhone();
		}
	}
	Open();
	EXPECT_FALSE(FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Tab)));
	EXPECT_TRUE(IsOpen());
}

TEST_F(YorlPhoneTest, TheMapListsThePlacesAndSetsTheWaypointAtTheDoor)
{
	// Every kind of place: a service label, a title, an airport, a building that is only owned.
	Edit(GunShop).ServiceLabel = "Gun shop";
	Edit(GunShop).Address = "1 TRIGGER ROW";
	Edit(Warehouse).bAirport = true;
	Game()->Owned.Add("zaziroradoz#7");
	// The places are the gun shop, clinic, bank, library, airport and market, so nine steps down
	// stop at row 5. A door is the middle of the lower edge: the market starts at X 2000 and is 64
	// wide and high, which gives (2032, 64).
	const struct
	{
		int32 Row;
		const char* Label;
		const char* Address;
		const char* Waypoint;
		FVector2D Door;
	} Cases[] = {
	    {0, "GUN SHOP", "1 TRIGGER ROW   \u00B7   ENTER sets GPS", "GUN SHOP", {32.0, 64.0}},
	    {2, "FIRST TEARS BANK", "   \u00B7   ENTER sets GPS", "BANK", {1032.0, 64.0}},
	    {4, "AIRPORT", "   \u00B7   ENTER sets GPS", "AIRPORT", {332.0, 364.0}},
	    // Moving past the last place keeps the last.
	    {9, "WEEPING MARKET", "   \u00B7   ENTER sets GPS", "MARKET", {2032.0, 64.0}},
	};
	for (const auto& Case : Cases)
	{
		OpenApp(0);
		PressTimes(EKeys::Down, Case.Row);
		const TArray<FString> Shown = Texts(Paint());
		// Title, place and address line. A building without an address still gets the separator
		// and the hint, which is why three cases begin with spaces.
		ASSERT_EQ(Shown.Num(), 3) << Case.Label;
		EXPECT_EQ(Shown[0], "MAP");
		EXPECT_EQ(Shown[1], Case.Label);
		EXPECT_EQ(Shown[2], Case.Address);
		// Space chooses a place as Enter does. The phone closes by itself, which leaves it ready
		// for the next OpenApp.
		Press(EKeys::SpaceBar);
		EXPECT_FALSE(IsOpen()) << Case.Label;
		EXPECT_TRUE(PC->bWaypoint);
		EXPECT_EQ(PC->WaypointLabel, Case.Waypoint);
		EXPECT_EQ(FVector2D(PC->WaypointX, PC->WaypointY), Case.Door) << Case.Label;
	}
}

TEST_F(YorlPhoneTest, WithoutACityThePhoneShowsNoPlacesAndOnlyTheOtherCities)
{
	Game()->Owned.Add("zaziroradoz#3");
	// Removed while the phone is closed, so that the pages opened below are built without the
	// city.
	Game()->Cities.Remove(StartCity);
	Open();
	EXPECT_FALSE(Texts(Paint()).Contains("ZAZIRORADOZ"));
	PC->ClosePhone();

	OpenApp(0);
	EXPECT_EQ(Texts(Paint()), (TArray<FString>{"MAP", "No places"}));
	EXPECT_TRUE(MapBoxes().IsEmpty()) << "the plan draws nothing, not even its background";
	// With no place to choose, Enter neither sets a waypoint nor closes the phone.
	Press(EKeys::Enter);
	EXPECT_TRUE(IsOpen());
	EXPECT_FALSE(PC->bWaypoint);
	PC->ClosePhone();

	OpenApp(1);
	const FList Rides = List();
	// The rides to other cities come from the controller's own table, so they remain; the current
	// city is left out of them even though the game no longer knows it.
	ASSERT_EQ(Rides.Rows.Num(), AYorlPlayerController::NumCities - 1);
	EXPECT_EQ(Rides.Rows[0].Key, "TO FLORIDA");
	PC->ClosePhone();

	OpenApp(3);
	// Neither the building nor the city can be looked up, so the row falls back on the raw key and
	// the city part before the "#".
	EXPECT_EQ(List().Rows.Last(), (FRow{"zaziroradoz#3", "zaziroradoz"}));
}

TEST_F(YorlPhoneTest, TheCabListsThePlacesByDistanceThenTheOtherCitiesAndRides)
{
	OpenApp(1);
	const FList Shown = List();
	EXPECT_EQ(Shown.Title, "YORL CABS");
	EXPECT_EQ(Shown.Selected, 0);
	// From (100, 50): the doors lie 2.2, 1.1, 29.1 and 63.0 tiles away.
	TArray<FRow> Expected = {{"GUNS", "$7"}, {"CLINIC", "$6"}, {"FIRST TEARS BANK", "$20"}, {"LIBRARY", "$37"}};
	for (const AYorlPlayerController::FCityRow& City : AYorlPlayerController::Cities())
	{
		if (City.Key != "Zaziroradoz")
		{
			Expected.Add({"TO " + City.Value, City.Key == "Vegas" ? "$1100" : "$750"});
		}
	}
	EXPECT_EQ(Shown.Rows, Expected);

	// A ride within the city: the phone closes, the fare is paid and the cab sets the player down at the door.
	Press(EKeys::Down);
	Press(EKeys::E);
	EXPECT_FALSE(IsOpen());
	EXPECT_EQ(Game()->Cash, 100000 - 6);
	EXPECT_TRUE(Fed("YORL CABS  \u00B7  CLINIC  \u00B7  CAB  -$6"));
	// The ride takes time, so the world runs for two seconds before the position is read. The
	// player ends up 24 map units below the clinic's door at (132, 64), clear of the wall.
	Run(2.f);
	EXPECT_NEAR(PC->MyPx().X, 132.0, 0.1);
	EXPECT_NEAR(PC->MyPx().Y, 64.0 + 24.0, 0.1);

	// A ride to another city pays half the ticket and takes the flight.
	OpenApp(1);
	// Expected has just been found equal to the rows shown, so an index in it is also the number
	// of Down presses. The new position changes local fares but not the order of the rows.
	const int32 VegasRow = Expected.IndexOfByPredicate([](const FRow& Row) { return Row.Key == "TO THE STRIP"; });
	PressTimes(EKeys::Down, VegasRow);
	Press(EKeys::Enter);
	EXPECT_FALSE(IsOpen());
	EXPECT_EQ(Game()->Cash, 100000 - 6 - 1100);
	EXPECT_TRUE(PC->bFlightPending);
	EXPECT_EQ(Game()->CurrentMapId, "vegas");
}

TEST_F(YorlPhoneTest, TheWalletAndTheBagListWhatThePlayerHas)
{
	Game()->Cash = 4321;
	// An owned building, one of a city that does not exist, one that its city lacks, and a damaged key.
	Game()->Owned.Empty();
	// Each key fails at a different stage. The city "atlantis" is unknown, so both columns stay
	// raw; "shacks" is known but has no building 99; and "1abc" is not taken for building 1,
	// because the whole part after "#" has to be a number.
	for (const char* Key : {"zaziroradoz#3", "atlantis#1", "shacks#99", "zaziroradoz#1abc"})
	{
		Game()->Owned.Add(Key);
	}
	OpenApp(3);
	FList Shown = List();
	EXPECT_EQ(Shown.Title, "WALLET");
	const TArray<FRow> Wallet = {{"Cash", "$4,321"},
	                             {"FIRST TEARS BANK", "ZAZIRORADOZ"},
	                             {"atlantis#1", "atlantis"},
	                             {"shacks#99", "SHACKS"},
	                             {"zaziroradoz#1abc", "ZAZIRORADOZ"}};
	EXPECT_EQ(Shown.Rows, Wallet);
	// The highlight walks past the last row and shows on none.
	PressTimes(EKeys::Down, 4);
	EXPECT_EQ(List().Selected, 4);
	Press(EKeys::Down);
	EXPECT_EQ(List().Selected, -1);
	PC->ClosePhone();

	Game()->Inventory = {"fists", "pistol", "laser"};
	Game()->Ammo.Empty();
	// The ammunition is stored in capitals and the weapon in small letters, and the nine rounds
	// must still be found. The laser has no entry at all and counts as 0 rounds.
	Game()->Ammo.Add("PISTOL", 9);
	Game()->Items.Empty();
	// An item with a count of 0 is left out of the bag, and ids without a display name appear as
	// they are.
	for (const auto& [Id, Count] : {std::pair("medkit", 2), {"story_chapter", 3}, {"rope", 0}, {"intro_seen", 1}})
	{
		Game()->Items.Add(Id, Count);
	}
	OpenApp(4);
	Shown = List();
	EXPECT_EQ(Shown.Title, "BAG");
	const TArray<FRow> Bag = {{"FISTS", "always"}, {"PISTOL", "9 rounds"},  {"LASER", "0 rounds"},
	                          {"MEDKIT", "x2"},    {"story_chapter", "x3"}, {"intro_seen", "x1"}};
	EXPECT_EQ(Shown.Rows, Bag);
}

TEST_F(YorlPhoneTest, TheCareerRowsFollowSchoolAndJob)
{
	// Education is -1 for none, 0 for STREET SMARTS, 1 for NIGHT SCHOOL and 2 for TEAR COLLEGE,
	// and a job is open from its own level up. DEAN stays closed even at 2 and names no school.
	// The quit row is there only while the player has a job.
	const struct
	{
		int32 Education;
		bool bEnrolled;
		const char* Job;
		const char* Title;
		TArray<FRow> Rows;
	} Cases[] = {
	    {0,
	     false,
	     "",
	     "CAREER \u00B7 STREET SMARTS",
	     {{"ENROLL: NIGHT SCHOOL", "$1500"},
	      {"INTERN", "$0.01/s"},
	      {"PORTER", "$2.50/s"},
	      {"CLERK", "needs NIGHT SCHOOL"},
	      {"SURGEON", "needs TEAR COLLEGE"},
	      {"DEAN", "needs school"}}},
	    {0,
	     true,
	     "",
	     "CAREER \u00B7 STREET SMARTS",
	     {{"STUDYING NIGHT SCHOOL", "40% \u00B7 at a library"},
	      {"INTERN", "$0.01/s"},
	      {"PORTER", "$2.50/s"},
	      {"CLERK", "needs NIGHT SCHOOL"},
	      {"SURGEON", "needs TEAR COLLEGE"},
	      {"DEAN", "needs school"}}},
	    {-1,
	     false,
	     "",
	     "CAREER \u00B7 NONE",
	     {{"ENROLL: STREET SMARTS", "$0"},
	      {"INTERN", "needs STREET SMARTS"},
	      {"PORTER", "needs STREET SMARTS"},
	      {"CLERK", "needs NIGHT SCHOOL"},
	      {"SURGEON", "needs TEAR COLLEGE"},
	      {"DEAN", "needs school"}}},
	    {2,
	     false,
	     "porter",
	     "CAREER \u00B7 TEAR COLLEGE",
	     {{"SCHOOLING DONE", "TEAR COLLEGE"},
	      {"QUIT PORTER", "$2.50/s"},
	      {"INTERN", "$0.01/s"},
	      {"PORTER  (yours)", "$2.50/s"},
	      {"CLERK", "$4.00/s"},
	      {"SURGEON", "$9.00/s"},
	      {"DEAN", "needs school"}}},
	};
	for (const auto& Case : Cases)
	{
		Game()->Education = Case.Education;
		Game()->bEnrolled = Case.bEnrolled;
		// The same progress is set in all cases but shows only while enrolled, where 12 reads as
		// 40%, that is 12 out of 30.
		Game()->StudyProgress = 12.f;
		Game()->Job = Case.Job;
		OpenApp(5);
		const FList Shown = List();
		EXPECT_EQ(Shown.Title, Case.Title);
		EXPECT_EQ(Shown.Rows, Case.Rows) << Case.Title;
		PC->ClosePhone();
	}
}

TEST_F(YorlPhoneTest, CareerActionsShowTheGameStatesAnswerInTheTitle)
{
	Game()->Cash = 2000;
	OpenApp(5);
	// RowShown is what stands in the row after the action. Before the hiring, PORTER is row 2; the
	// new quit row then pushes the jobs down by one, so row 2 reads INTERN. After quitting they
	// move up again and INTERN is row 1.
	const struct
	{
		int32 Row;
		const char* Answer;
		const char* RowShown;
	} Steps[] = {
	    {0, "ENROLLED: NIGHT SCHOOL - STUDY AT ANY LIBRARY", "STUDYING NIGHT SCHOOL"},
	    {0, "ALREADY ENROLLED - STUDY AT A LIBRARY", "STUDYING NIGHT SCHOOL"},
	    {3, "NEEDS NIGHT SCHOOL", "CLERK"},
	    // Hired, the quit row comes second and the selection stays on the row number.
	    {2, "HIRED: PORTER", "INTERN"},
	    {1, "QUIT", "INTERN"},
	};
	int32 At = 0;
	for (const auto& Step : Steps)
	{
		// The phone stays open between the steps and keeps its selection, so only the difference
		// from the previous row is pressed, and nothing when the row is the same.
		PressTimes(Step.Row > At ? EKeys::Down : EKeys::Up, std::abs(Step.Row - At));
		At = Step.Row;
		Press(EKeys::Enter);
		const FList Shown = List();
		EXPECT_EQ(Shown.Title, FString("CAREER \u00B7 STREET SMARTS \u00B7 ") + Step.Answer);
		EXPECT_EQ(Shown.Selected, Step.Row) << Step.Answer;
		EXPECT_TRUE(Shown.Rows[Step.Row].Key.StartsWith(Step.RowShown)) << *Shown.Rows[Step.Row].Key;
	}
	// 2000 less the 1500 for night school: the second attempt to enroll costs nothing.
	EXPECT_EQ(Game()->Cash, 500);
	EXPECT_TRUE(Game()->Job.IsEmpty());
	EXPECT_FALSE(List().Rows.ContainsByPredicate([](const FRow& Row) { return Row.Key.StartsWith("QUIT"); }));
	Tick();
	EXPECT_EQ(SavedProfile()->GetStringField("job"), "");
	EXPECT_TRUE(IsOpen());
}

TEST_F(YorlPhoneTest, TheStocksTileHandsOverToTheStockBoard)
{
	Open();
	// Two steps from MAP, over RIDE, to STOCKS.
	PressTimes(EKeys::Right, 2);
	Press(EKeys::Enter);
	EXPECT_FALSE(IsOpen());
	EXPECT_TRUE(PC->Stocks.IsValid());
}

TEST_F(YorlPhoneTest, TheCityMapDrawsEachBuildingInTheColourOfWhatItOffersAndThePlayer)
{
	// These edits set up the order in which colours win. "Butcher" tests that a service is matched
	// in any case, the inn that owned beats airport, and the warehouse that selected beats both
	// airport and weapons.
	Edit(Bank).Service = "car_sale";
	Edit(Library).Service = "Butcher";
	// Keeps the library above Y 364, the warehouse's lower edge, which the plan's height below
	// depends on.
	Edit(Library).Y = 200.f;
	Edit(Inn).bAirport = true;
	Game()->Owned.Add("zaziroradoz#5");
	Edit(Warehouse).bAirport = true;
	Edit(Warehouse).Service = "weapons";
	OpenApp(0);
	// Places: guns, clinic, bank, library, inn, depot; the depot is selected.
	PressTimes(EKeys::Down, 5);
	TArray<FSlateDrawElement> Boxes = MapBoxes();
	// The background, seven buildings and the player. Buildings come in the city's order, so box 7
	// is the market hall.
	ASSERT_EQ(Boxes.Num(), 9);
	const FLinearColor Colours[] = {
	    {1.0f, 0.6f, 0.29f, 1.0f},  // weapons
	    {1.0f, 0.42f, 0.5f, 1.0f},  // heal
	    {0.54f, 0.64f, 1.0f, 1.0f}, // car sale
	    {0.7f, 1.0f, 0.4f, 1.0f},   // a butcher, as a market
	    {1.0f, 0.7f, 0.33f, 1.0f},  // an owned airport, as owned
	    {1.0f, 1.0f, 1.0f, 1.0f},   // the selected airport
	    {0.32f, 0.3f, 0.38f, 1.0f}, // the market hall without a service
	};
	const FSlateDrawElement Background = Boxes[0];
	EXPECT_TRUE(Near(Background.Color, MapBackground));
	for (int32 Index = 0; Index < 7; ++Index)
	{
		EXPECT_TRUE(Near(Boxes[Index + 1].Color, Colours[Index])) << Index;
		EXPECT_EQ(Boxes[Index + 1].Layer, Background.Layer + 1);
	}

	// The plan, 2064 by 364 map units, fills the width and is centred in the height, alike on both axes.
	const double Scale = Background.Size.X / 2064.0;
	const FSlateDrawElement& Market = Boxes[7];
	EXPECT_NEAR(Market.Size.X, 64.0 * Scale, 1e-3);
	EXPECT_NEAR(Market.Size.Y, 64.0 * Scale, 1e-3);
	// The height left over is split evenly above and below the plan. The market lies at Y 0, so
	// its upper edge is exactly at Top.
	const double Top = (Background.Size.Y - 364.0 * Scale) / 2.0;
	EXPECT_NEAR(Market.Position.X - Background.Position.X, 2000.0 * Scale, 1e-3);
	EXPECT_NEAR(Market.Position.Y - Background.Position.Y, Top, 1e-3);

	// The player's square is centred on the player, also outside the plan.
	for (const FVector2D Player : {FVector2D(100.0, 50.0), FVector2D(-500.0, 3000.0)})
	{
		// No key is pressed after the move, so the map has to read the player's position when it
		// paints. The second point falls outside the plan and must not be clamped. Half of the
		// 12-unit square, 6, is taken off to centre it.
		StandAt(Player);
		Boxes = MapBoxes();
		const FSlateDrawElement& Square = Boxes.Last();
		EXPECT_TRUE(Near(Square.Color, MapPlayer));
		EXPECT_EQ(Square.Layer, Background.Layer + 2);
		EXPECT_EQ(Square.Size, FVector2D(12.0, 12.0));
		EXPECT_NEAR(Square.Position.X, Background.Position.X + Player.X * Scale - 6.0, 1e-3);
		EXPECT_NEAR(Square.Position.Y, Background.Position.Y + Top + Player.Y * Scale - 6.0, 1e-3);
	}
}

// The phone in the shipped start city, over the empty sky, as the player finds it at home and in the map app.
class YorlPhoneShotTest : public YorlScreenShotTest
{
protected:
	void SetUp() override
	{
		YorlScreenShotTest::SetUp();
		// A skipped test leaves World null, and TearDown relies on that to know that there is
		// nothing to take down.
		if (IsSkipped())
		{
			return;
		}
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		World = NewObject<UWorld>();
		World->SetGameInstance(Instance);
		// The map name is given before play begins, so that whatever starts with the world finds
		// the city already chosen.
		World->SetMapName("Zaziroradoz");
		World->BeginPlay();
		Game = Instance->GetSubsystem<UYorlGame>();
		Game->Cash = 48250;
		PC = World->SpawnActor<AYorlPlayerController>();
		// No title screen under the phone.
		PC->ClosePanel();
		World->SpawnActor<AYorlWorldSync>();
		APawn* Pawn = World->SpawnActor<APawn>();
		// A plain pawn has no root component, and without one SetActorLocation could not move it.
		Pawn->SetRootComponent(NewObject<USceneComponent>(Pawn));
		PC->Possess(Pawn);
		const FYorlBuilding& Far = Game->Cities.FindChecked("zaziroradoz").Buildings[0];
		Pawn->SetActorLocation(FVector(Far.X * CmPerMapUnit, Far.Y * CmPerMapUnit, 0.0));
	}
	void TearDown() override
	{
		if (World)
		{
			// Play ends while the game instance is still alive, and the collection comes last,
			// once both objects are marked, so that nothing carries over into the next test.
			World->EndPlay(EEndPlayReason::Quit);
			World->MarkAsGarbage();
			Instance->Shutdown();
			Instance->MarkAsGarbage();
			CollectGarbage();
		}
		YorlScreenShotTest::TearDown();
	}

	// Built directly instead of through the controller's key, so the widget can be drawn alone;
	// the controller does not hold it.
	TSharedRef<SYorlPhone> MakePhone() const { return SNew(SYorlPhone).Game(Game).PC(PC); }
	// The handset's case: the first rounded box drawn.
	static FSlateRect Handset(const TArray<FSlateDrawElement>& Elements)
	{
		const FSlateDrawElement* Case = Elements.FindByPredicate(
		    [](const FSlateDrawElement& Element) { return Element.Type == ESlateDrawElementType::RoundedBox; });
		// Without a rounded box the result is an empty rectangle, which makes the checks on the
		// edges fail rather than crash.
		return Case ? FSlateRect::FromPointAndExtent(Case->Position, Case->Size) : FSlateRect();
	}

	UGameInstance* Instance = nullptr;
	UWorld* World = nullptr;
	UYorlGame* Game = nullptr;
	AYorlPlayerController* PC = nullptr;
};

TEST_F(YorlPhoneShotTest, Home)
{
	const TArray<FSlateDrawElement> Elements = Draw(MakePhone(), "phone-home");
	const FSlateRect Case = Handset(Elements);
	const float Scale = FSlateApplication::Get().GetGameViewport().GetSlateScale();
	// The margins of 48 and 36 are in Slate units while the elements are in pixels, hence the
	// scale: at a scale of 2 the right margin would be 96 pixels.
	EXPECT_NEAR(Case.Right, Resolution.X - 48.0 * Scale, 1e-3);
	EXPECT_NEAR(Case.Bottom, Resolution.Y - 36.0 * Scale, 1e-3);
	ExpectTextsInside(Elements, Case);
	EXPECT_NE(Find(Elements, "$48,250"), nullptr);
}

TEST_F(YorlPhoneShotTest, Map)
{
	const TSharedRef<SYorlPhone> Phone = MakePhone();
	Phone->Show(SYorlPhone::EApp::Map);
	for (int32 Step = 0; Step < 3; ++Step)
	{
		// The key goes straight to the widget, past Slate's focus, since this phone is not hosted
		// by the controller. Three steps select the fourth place, so the picture shows a selection
		// away from the start.
		Phone->OnKeyDown(FGeometry(), FKeyEvent(EKeys::Down));
	}
	const TArray<FSlateDrawElement> Elements = Draw(Phone, "phone-map");
	ExpectTextsInside(Elements, Handset(Elements));
	EXPECT_TRUE(Elements.ContainsByPredicate([](const FSlateDrawElement& Element)
	                                         { return Element.Type == ESlateDrawElementType::Box; }));
}
} // namespace
