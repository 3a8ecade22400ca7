/*
 * Drives the menus that the player controller opens for buildings and compares their rows, prices
 * and enabled state with expected tables. Rows are read from PC->MenuBuilder rather than from the
 * widgets, while key presses go through the fixture's frames and so through Slate, the world and
 * the backend's replies. Tests that buy something look at both ends: the game state, such as cash
 * and items, and what the player gets to see, such as the feed, the status line or the new pawn.
 * Press runs a frame of zero seconds, so the clock moves only in the Frame calls that follow it.
 */
#include "../UI/YorlScreenFixture.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "UI/YorlMenu.h"
#include "YorlControllerFixture.h"

namespace
{
// The colour a success message has in the status line; the result of StatusColor is held against
// it.
constexpr FLinearColor StatusOk{0.5f, 1.0f, 0.65f, 1.0f};

// One menu row cut down to what the player reads and whether it can be chosen, so that expected
// rows can be written as short literals.
struct FShownRow
{
	FString Label;
	FString Sub;
	FString Right;
	bool bEnabled = true;

	// FString's own == ignores case, so the texts go through Equals; a row reading "Sell" where
	// "SELL" is expected has to fail.
	bool operator==(const FShownRow& Other) const
	{
		return Label.Equals(Other.Label, ESearchCase::CaseSensitive) &&
		       Sub.Equals(Other.Sub, ESearchCase::CaseSensitive) &&
		       Right.Equals(Other.Right, ESearchCase::CaseSensitive) && bEnabled == Other.bEnabled;
	}
};

// googletest prints a row with this when a comparison fails; without it the message would show raw
// bytes.
std::ostream& operator<<(std::ostream& Stream, const FShownRow& Row)
{
	return Stream << "{" << *Row.Label << " | " << *Row.Sub << " | " << *Row.Right << " | "
	              << (Row.bEnabled ? "on" : "off") << "}";
}

// googletest prefers PrintTo to its own container printing, so a failed list comparison shows all
// rows on one line.
void PrintTo(const TArray<FShownRow>& Rows, std::ostream* Stream)
{
	for (const FShownRow& Row : Rows)
	{
		*Stream << Row << " ";
	}
}

// Sets only the fields named here; prices, income and the airport flag keep their defaults until a
// test fills them in.
FYorlBuilding MakeBuilding(const char* Service, const char* Type, const char* Name = "PLACE")
{
	FYorlBuilding Building;
	Building.Id = 1;
	Building.Service = Service;
	Building.Type = Type;
	Building.Name = Name;
	Building.Address = "7 Sob Street";
	return Building;
}

class YorlBuildingMenusTest : public FYorlControllerTest
{
protected:
	// The menu PC shows now, as rows.
	TArray<FShownRow> ShownRows() const
	{
		TArray<FShownRow> Rows;
		// The builder runs again on each call, so the rows follow the cash and items of this
		// moment. The menu must be open, since a closed one has no builder.
		for (const FYorlMenuRow& Row : PC->MenuBuilder().Rows)
		{
			Rows.Add({Row.Label, Row.Sub, Row.Right, Row.bEnabled});
		}
		return Rows;
	}
	// Finds the colour of a drawn text by painting the viewport into an element list and taking
	// the first text that matches exactly, case included. A missing text fails the test and yields
	// a default colour, so the caller can carry on.
	static FLinearColor StatusColor(const FString& Text)
	{
		FSlateApplication::Get().Tick(0.f);
		FSlateWindowElementList Elements;
		FSlateApplication::Get().GetGameViewport().Paint(Elements);
		for (const FSlateDrawElement& Element : Elements.GetDrawElements())
		{
			if (Element.Type == ESlateDrawElementType::Text && Element.Text.Equals(Text, ESearchCase::CaseSensitive))
			{
				return Element.Color;
			}
		}
		ADD_FAILURE() << "no text " << *Text;
		return FLinearColor();
	}
};

// Each case is played with 1000 in cash unless its Prepare changes that, and the cash decides
// bEnabled: the SMG at $100 can be bought, while the pistol at $1,200 and the sedan at $8,400 are
// listed but switched off.
TEST_F(YorlBuildingMenusTest, EachKindOfBuildingOffersItsRowsWithPricesAndWhatTheCashAllows)
{
	struct FCase
	{
		const char* Name;
		FYorlBuilding Building;
		// Runs after the cash is set and before the menu opens, so a case can override the 1000,
		// as the free clinic does with 0. Null when nothing needs preparing.
		TFunction<void(UYorlGame&)> Prepare;
		FString Kicker;
		FLinearColor Accent;
		TArray<FShownRow> Rows;
	};
	FYorlBuilding Bank = MakeBuilding("bank", "bank", "BANK");
	Bank.ServiceLabel = "Bank";
	Bank.BasePrice = 50000;
	// 40.5 times 60 gives the $2,430 a minute that the row quotes.
	Bank.Income = 40.5;
	FYorlBuilding Clinic = MakeBuilding("hospital", "clinic");
	Clinic.ServicePrice = 300;
	// No ServicePrice is set here, so the row reads FREE and stays enabled even with no cash.
	FYorlBuilding FreeClinic = MakeBuilding("heal", "clinic");
	FYorlBuilding ExchangeAirport = MakeBuilding("exchange", "office");
	// This building is both an exchange and an airport, and the exchange must win. With a job
	// active its menu holds the drop row alone, without offers or departures.
	ExchangeAirport.bAirport = true;
	// The sixtieth character takes two bytes: the cut keeps it whole.
	const FString LongDesc = "A rope of twisted grief, long enough to reach the deepest w\u00E9ll in the city.";
	const FString CutDesc = "A rope of twisted grief, long enough to reach the deepest w\u00E9";
	const FLinearColor Default{1.0f, 0.72f, 0.3f, 1.0f};
	// Some cases turn on precedence: the casino is recognised by its type with no service at all,
	// and the stock exchange by its type although its service is "bank". The butcher counts 2 of
	// the 1007 pieces in the bag, since the aircraft, the story item and the team item cannot be
	// sold; the aircraft id is partly in capitals, so its prefix has to match whatever its case.
	const FCase Cases[] = {
	    {"gunsmith: owned weapons refill, dear ones wait",
	     MakeBuilding("weapons", "gun_shop"),
	     [](UYorlGame& Game)
	     {
		     Game.Inventory.Add("derringer");
		     Game.Ammo.Add("derringer", 3);
	     },
	     "GUNSMITH",
	     {1.0f, 0.6f, 0.29f, 1.0f},
	     {{"SMG", "10 damage", "$100", true},
	      {"DERRINGER", "Yours · 3 rounds · ENTER to refill", "REFILL", true},
	      {"PISTOL", "20 damage", "$1,200", false}}},
	    {"clinic with a fee",
	     Clinic,
	     nullptr,
	     "CLINIC",
	     {1.0f, 0.42f, 0.5f, 1.0f},
	     {{"Patch me up", "Back to full health", "$300", true}}},
	    {"free clinic at no cash",
	     FreeClinic,
	     [](UYorlGame& Game) { Game.Cash = 0; },
	     "CLINIC",
	     {1.0f, 0.42f, 0.5f, 1.0f},
	     {{"Patch me up", "Back to full health", "FREE", true}}},
	    {"butcher: the haul first, counting only what can be sold",
	     MakeBuilding("butcher", "butcher"),
	     [](UYorlGame& Game)
	     {
		     Game.Items.Add("rope", 2);
		     Game.Items.Add("AIRCRAFT_heli_light", 1);
		     Game.Items.Add("story_chapter", 3);
		     Game.Items.Add("team_0_spirit_wisp", 1001);
	     },
	     "BUTCHER",
	     {0.7f, 1.0f, 0.4f, 1.0f},
	     {{"Sell your haul", "2 things in your bag", "SELL", true},
	      {"MEDKIT", "Patches you up.", "$250", true},
	      {"ROPE", "Ties things. · you have 2", "$40", true}}},
	    {"market hall with an empty bag",
	     MakeBuilding("market", "market_hall"),
	     nullptr,
	     "MARKET",
	     {0.7f, 1.0f, 0.4f, 1.0f},
	     {{"Sell your haul", "0 things in your bag", "SELL", false},
	      {"MEDKIT", "Patches you up.", "$250", true},
	      {"ROPE", "Ties things.", "$40", true}}},
	    {"shop of another type: items only, long descriptions cut",
	     MakeBuilding("shop", "corner_shop"),
	     [&LongDesc](UYorlGame& Game) { Game.ItemDefs[1].Desc = LongDesc; },
	     "MARKET",
	     {0.7f, 1.0f, 0.4f, 1.0f},
	     {{"MEDKIT", "Patches you up.", "$250", true}, {"ROPE", CutDesc, "$40", true}}},
	    {"car dealer",
	     MakeBuilding("car_sale", "car_lot"),
	     nullptr,
	     "AUTO LOT",
	     {0.54f, 0.64f, 1.0f, 1.0f},
	     {{"SEDAN", "Top speed 2", "$8,400", false}}},
	    {"casino by its type",
	     MakeBuilding("", "casino_palace"),
	     nullptr,
	     "CASINO",
	     {1.0f, 0.78f, 0.32f, 1.0f},
	     {{"Walk onto the floor", "Slots, blackjack, roulette", "PLAY", true}}},
	    {"stock exchange",
	     MakeBuilding("bank", "stock_exchange"),
	     nullptr,
	     "STOCK EXCHANGE",
	     {0.35f, 1.0f, 0.55f, 1.0f},
	     {{"Step onto the trading floor", "12 tickers, live", "TRADE", true}}},
	    {"exchange before airport, with a job running",
	     ExchangeAirport,
	     [](UYorlGame& Game)
	     {
		     Game.Mission.bActive = true;
		     Game.Mission.Title = "THE LONG HAUL";
	     },
	     "THE EXCHANGE",
	     {0.85f, 0.4f, 1.0f, 1.0f},
	     {{"Drop the job: THE LONG HAUL", "No pay. No hard feelings.", "DROP", true}}},
	    {"plain building for sale, dearer than the cash",
	     Bank,
	     nullptr,
	     "BANK",
	     Default,
	     {{"Buy BANK", "Pays about $2,430 a minute", "$50,000", false}}},
	    {"plain building with nothing",
	     MakeBuilding("", "inn", "THE DRIP INN"),
	     nullptr,
	     "THE DRIP INN",
	     Default,
	     {{"Nothing for you here", "", "", false}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Kept because one case rewrites a description in ItemDefs; it is put back after the menu
		// closes, so later cases see the plain catalogue.
		const TArray<FYorlItem> Catalogue = Game()->ItemDefs;
		Game()->Cash = 1000;
		if (Case.Prepare)
		{
			Case.Prepare(*Game());
		}
		PC->OpenBuilding(Case.Building);
		ASSERT_TRUE(PC->Menu.IsValid());
		const FYorlMenuPage Page = PC->MenuBuilder();
		EXPECT_EQ(Page.Kicker, Case.Kicker);
		EXPECT_TRUE(ColorsNear(Page.Accent, Case.Accent)) << Page.Accent;
		EXPECT_EQ(ShownRows(), Case.Rows);
		PC->CloseMenu();
		Game()->ItemDefs = Catalogue;
		// One game serves the whole loop, so what a case added has to go: ropes left in the bag
		// would show as "you have 2" in the next shop's rows, and a job left active would still be
		// running for later cases.
		Game()->Inventory = {"fists"};
		Game()->Ammo.Reset();
		Game()->Items.Reset();
		Game()->Mission = FYorlMission();
	}
}

// Without a running job the exchange lists one row per offer, in the order of PC->Offers, so Enter
// on the freshly opened menu takes Offers[0].
TEST_F(YorlBuildingMenusTest, TakingAnOfferOfTheExchangeSetsTheWaypointAndClosesTheMenu)
{
	PC->OpenBuilding(MakeBuilding("exchange", "office"));
	ASSERT_FALSE(PC->Offers.IsEmpty());
	// A copy, so the checks after Enter do not depend on what PC->Offers holds by then.
	const FYorlMission Offer = PC->Offers[0];
	const TArray<FShownRow> Rows = ShownRows();
	ASSERT_EQ(Rows.Num(), PC->Offers.Num());
	EXPECT_EQ(Rows[0], (FShownRow{Offer.Title, Offer.Desc, UYorlGame::Money(Offer.Payout), true}));

	Press(EKeys::Enter);
	Frame();
	EXPECT_FALSE(PC->Menu.IsValid());
	EXPECT_TRUE(Game()->Mission.bActive);
	EXPECT_TRUE(PC->bWaypoint);
	EXPECT_DOUBLE_EQ(PC->WaypointX, Offer.Dest.X);
	EXPECT_DOUBLE_EQ(PC->WaypointY, Offer.Dest.Y);
	EXPECT_EQ(PC->WaypointLabel, Offer.Kind.ToUpper());
}

// Florida is the first row, so Enter alone picks it. The map id has already changed when the fare
// is paid, while bFlightPending is still set.
TEST_F(YorlBuildingMenusTest, ADepartureRowPaysTheFareAndStartsTheFlight)
{
	PC->OpenBuilding(MakeBuilding("airport", "airport"));
	const FString Florida = "florida";
	ASSERT_EQ(ShownRows()[0].Label, "FLORIDA");
	const int64 Fare = Game()->Fare(StartCity, Florida);
	Press(EKeys::Enter);

	EXPECT_EQ(Game()->Cash, 100000 - Fare);
	EXPECT_EQ(Game()->CurrentMapId, Florida);
	EXPECT_FALSE(PC->Menu.IsValid());
	EXPECT_TRUE(PC->bFlightPending);
}

TEST_F(YorlBuildingMenusTest, TheAirportListsEveryOtherCityThenTheHangar)
{
	// 400000 lies above the light helicopter at $380,000 and the light plane at $290,000 but below
	// the cargo helicopter at $1,450,000, so both enabled states occur. The cargo plane is owned
	// and shows FLY in place of a price.
	Game()->Cash = 400000;
	Game()->Items.Add("aircraft_plane_cargo", 1);
	PC->OpenBuilding(MakeBuilding("airport", "airport"));
	const TArray<FShownRow> Rows = ShownRows();
	// 17 departures, with the start city left out, then 4 hangar rows; this is why the loop below
	// starts at index 17.
	ASSERT_EQ(Rows.Num(), 17 + 4);
	EXPECT_FALSE(Rows.ContainsByPredicate([](const FShownRow& Row) { return Row.Label == "ZAZIRORADOZ"; }));
	EXPECT_EQ(Rows[0].Sub, "One way · departs now");
	TArray<FShownRow> Hangar;
	for (int32 Index = 17; Index < Rows.Num(); ++Index)
	{
		Hangar.Add(Rows[Index]);
	}
	const TArray<FShownRow> Expected = {
	    {"HANGAR  ·  LIGHT HELICOPTER", "Hovers  ·  SPACE up, SHIFT down", "$380,000", true},
	    {"HANGAR  ·  CARGO HELICOPTER", "Hovers  ·  SPACE up, SHIFT down", "$1,450,000", false},
	    {"HANGAR  ·  LIGHT PLANE", "Needs a run-up  ·  SPACE climbs", "$290,000", true},
	    {"HANGAR  ·  CARGO PLANE", "Yours - wheeled out and fuelled", "FLY", true},
	};
	EXPECT_EQ(Hangar, Expected);
}

TEST_F(YorlBuildingMenusTest, BuyingAnAircraftWithExactlyItsPriceLaunchesItWithThePlayerAtTheControls)
{
	Game()->Cash = 290000;
	PC->OpenBuilding(MakeBuilding("airport", "airport"));
	// The selection starts at row 0: 17 steps pass the departures and reach the light helicopter,
	// 2 more reach the light plane at index 19. Rows the cash cannot pay for, such as both
	// helicopters here, still take a step each.
	for (int32 Step = 0; Step < 17 + 2; ++Step)
	{
		Press(EKeys::Down);
	}
	Press(EKeys::Enter);

	// A price equal to the cash is accepted and leaves exactly 0.
	EXPECT_EQ(Game()->Cash, 0);
	EXPECT_EQ(Game()->Items.FindRef("aircraft_plane_light"), 1);
	EXPECT_TRUE(Fed("BOUGHT A LIGHT PLANE"));
	EXPECT_FALSE(PC->Menu.IsValid());
	AYorlCar* Plane = Cast<AYorlCar>(PC->GetPawn());
	ASSERT_NE(Plane, nullptr);
	EXPECT_EQ(Plane->Kind, 2);
	EXPECT_FLOAT_EQ(Plane->MaxSpeedPx, 640.f);
	EXPECT_FLOAT_EQ(Plane->LengthM, 9.f);
	EXPECT_EQ(Plane->ModelPath, "/Game/Vehicles/plane_light/StaticMeshes/plane_light.plane_light");
	// The plane is now the player's pawn, and the character stays on as its hidden driver.
	ASSERT_NE(Plane->Driver, nullptr);
	EXPECT_TRUE(Plane->Driver->IsHidden());
}

// The cases share one game, so their order matters and CashAfter builds up: 100000 - 100 = 99900
// after the SMG, then 99900 - 50000 = 49900 after the bank.
TEST_F(YorlBuildingMenusTest, APurchaseReachesTheFeedAndTheStatusLineOfTheRebuiltMenu)
{
	struct FCase
	{
		const char* Name;
		FYorlBuilding Building;
		FString Status;
		FString FeedLine;
		FShownRow After;
		int64 CashAfter;
	};
	const FCase Cases[] = {
	    {"a weapon, answered at once",
	     Building(StartCity, GunShop),
	     "BOUGHT SMG",
	     "BOUGHT SMG  -$100",
	     {"SMG", "Yours · 15 rounds · ENTER to refill", "REFILL", true},
	     100000 - 100},
	    {"a building, answered by the backend",
	     Building(StartCity, Bank),
	     "YOU OWN FIRST TEARS BANK",
	     "YOU OWN FIRST TEARS BANK",
	     {"This is yours", "ENTER to sell it back", "SELL", true},
	     100000 - 100 - 50000},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		PC->OpenBuilding(Case.Building);
		Press(EKeys::Enter);
		// The purchase of a building is complete only once the backend has replied, which these
		// frames leave time for. The menu stays open throughout, and its first row then shows the
		// new state.
		Frame();
		Frame();

		ASSERT_TRUE(PC->Menu.IsValid());
		EXPECT_TRUE(Fed(Case.FeedLine));
		EXPECT_EQ(ShownRows()[0], Case.After);
		EXPECT_EQ(Game()->Cash, Case.CashAfter);
		EXPECT_TRUE(ColorsNear(StatusColor(Case.Status), StatusOk));
		PC->CloseMenu();
	}
}

// Escape closes the menu before the frames that let time pass. The purchase still completes and
// reaches the feed, but the reply must not bring back the menu or its builder.
TEST_F(YorlBuildingMenusTest, AReplyAfterTheMenuClosedChangesNothingOnScreen)
{
	PC->OpenBuilding(Building(StartCity, Bank));
	Press(EKeys::Enter);
	Press(EKeys::Escape);
	Frame();
	Frame();

	EXPECT_TRUE(Fed("YOU OWN FIRST TEARS BANK"));
	EXPECT_FALSE(PC->Menu.IsValid());
	EXPECT_FALSE(PC->MenuBuilder);
}
} // namespace
