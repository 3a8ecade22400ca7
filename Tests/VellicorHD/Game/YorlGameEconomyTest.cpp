/*
 * Drives the money side of UYorlGame through the shared fixture, from shop purchases and fares to
 * property, stocks, robberies and fines. A test starts a game, runs an operation with
 * Into(outcome) as its callback, then compares the outcome, the state, the feed and the save.
 * Shop, clinic and fare operations settle inside the call, while requests that need the backend
 * are answered during Tick, which also carries a synced profile to the save. Until then the state
 * and the backend's copy can differ, and several tests change just one of them on purpose.
 * Expected sums mostly count from a starting cash of 100000.
 */
#include "YorlGameOpsFixture.h"

#include <functional>
#include <limits>

namespace
{
class YorlGameEconomyTest : public FGameOpsTest
{
};
} // namespace

// Every local operation reports before it returns, and its sync carries the
// change to the save.
TEST_F(YorlGameEconomyTest, LocalOperationsCheckChargeAndReport)
{
	struct FCase
	{
		const char* Name;
		std::function<void(UYorlGame&)> Prepare;
		std::function<void(UYorlGame&, UYorlGame::FOperationDone)> Run;
		bool bOk;
		const char* Message;
		int64 Charged;
		const char* FeedLine; // empty for none
	};
	const FYorlBuilding PaidClinic = []
	{
		FYorlBuilding Clinic;
		Clinic.ServicePrice = 300;
		return Clinic;
	}();
	const FYorlBuilding FreeClinic;
	auto Own = [](const char* WeaponId, int32 Rounds)
	{
		return [WeaponId, Rounds](UYorlGame& State)
		{
			State.Inventory.Add(WeaponId);
			State.Ammo.Add(WeaponId, Rounds);
		};
	};
	auto Cash = [](int64 Amount) { return [Amount](UYorlGame& State) { State.Cash = Amount; }; };
	auto Nothing = [](UYorlGame&) {};
	auto Weapon = [](const char* Id)
	{ return [Id](UYorlGame& State, UYorlGame::FOperationDone Done) { State.BuyWeapon(Id, Done); }; };
	auto Ammo = [](const char* Id)
	{ return [Id](UYorlGame& State, UYorlGame::FOperationDone Done) { State.BuyAmmo(Id, Done); }; };
	auto Item = [](const char* Id)
	{ return [Id](UYorlGame& State, UYorlGame::FOperationDone Done) { State.BuyItem(Id, Done); }; };
	// The refusals for cash stand one short of the price: 1199 for the 1200 pistol, 249 for the
	// 250 medkit, 299 for the 300 clinic. The pistol rows show ammo priced by what is missing: 12
	// rounds cost 120, and with 9 left the other 3 cost 30. The smg row with 29 rounds pays 10,
	// the least a refill costs.
	const FCase Cases[] = {
	    {"unknown weapon", Nothing, Weapon("bazooka"), false, "NOT SOLD HERE", 0, ""},
	    {"weapon owned in another case", Own("Pistol", 0), Weapon("pistol"), false, "ALREADY YOURS", 0, ""},
	    {"weapon too dear", Cash(1199), Weapon("pistol"), false, "NOT ENOUGH CASH", 0, ""},
	    {"weapon", Nothing, Weapon("pistol"), true, "BOUGHT PISTOL", 1200, "BOUGHT PISTOL  -$1,200"},
	    {"ammo from empty", Own("pistol", 0), Ammo("pistol"), true, "PISTOL FULL  -$120", 120, ""},
	    {"ammo with 9 left", Own("pistol", 9), Ammo("pistol"), true, "PISTOL FULL  -$30", 30, ""},
	    {"ammo at the floor price", Own("smg", 29), Ammo("smg"), true, "SMG FULL  -$10", 10, ""},
	    {"ammo when full", Own("pistol", 12), Ammo("pistol"), false, "ALREADY FULL", 0, ""},
	    {"ammo for a weapon not owned", Nothing, Ammo("pistol"), false, "NO AMMO FOR THAT", 0, ""},
	    {"ammo for fists", Nothing, Ammo("fists"), false, "NO AMMO FOR THAT", 0, ""},
	    {"item not for sale", Nothing, Item("charm"), false, "NOT FOR SALE", 0, ""},
	    {"item too dear", Cash(249), Item("medkit"), false, "NOT ENOUGH CASH", 0, ""},
	    {"item", Nothing, Item("medkit"), true, "BOUGHT MEDKIT", 250, "BOUGHT MEDKIT  -$250"},
	    {"clinic", Nothing, [&](UYorlGame& State, UYorlGame::FOperationDone Done) { State.Heal(PaidClinic, Done); },
	     true, "PATCHED UP  -$300", 300, ""},
	    {"free clinic", Cash(777),
	     [&](UYorlGame& State, UYorlGame::FOperationDone Done) { State.Heal(FreeClinic, Done); }, true, "PATCHED UP", 0,
	     ""},
	    {"clinic too dear", Cash(299),
	     [&](UYorlGame& State, UYorlGame::FOperationDone Done) { State.Heal(PaidClinic, Done); }, false,
	     "NOT ENOUGH CASH", 0, ""},
	    {"ticket", Nothing,
	     [](UYorlGame& State, UYorlGame::FOperationDone Done) { State.PayFare("zaziroradoz", "VEGAS", Done); }, true,
	     "TICKET  -$2,200", 2200, ""},
	    {"ticket too dear", Cash(1499),
	     [](UYorlGame& State, UYorlGame::FOperationDone Done) { State.PayFare("zaziroradoz", "cove", Done); }, false,
	     "NOT ENOUGH CASH FOR THE TICKET", 0, ""},
	    {"cab", Nothing, [](UYorlGame& State, UYorlGame::FOperationDone Done) { State.PayCab(9, Done); }, true,
	     "CAB  -$9", 9, ""},
	    {"cab too dear", Cash(8), [](UYorlGame& State, UYorlGame::FOperationDone Done) { State.PayCab(9, Done); },
	     false, "NOT ENOUGH CASH FOR THE CAB", 0, ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each row gets a fresh game with 100000 in the state and in the save, so no row sees the
		// charges of the one before.
		Play();
		UYorlGame& State = *Game();
		Case.Prepare(State);
		// Read after Prepare, which may have set the cash itself: the free clinic row must end at
		// 777, not at 100000.
		const int64 Before = State.Cash;
		const int32 FeedBefore = State.FeedLines.Num();
		FOutcome Outcome;
		Case.Run(State, Into(Outcome));
		// The count is checked before any Tick, so an answer that came late or came twice would
		// fail here.
		EXPECT_EQ(Outcome.Calls, 1);
		EXPECT_EQ(Outcome.bOk, Case.bOk);
		// FString's == ignores case, so checking the exact wording needs a case-sensitive Equals.
		EXPECT_TRUE(Outcome.Message.Equals(Case.Message, ESearchCase::CaseSensitive)) << *Outcome.Message;
		EXPECT_EQ(State.Cash, Before - Case.Charged);
		if (*Case.FeedLine)
		{
			EXPECT_TRUE(Fed(Case.FeedLine));
		}
		else
		{
			EXPECT_EQ(State.FeedLines.Num(), FeedBefore);
		}
		Tick();
		// A success has sent the profile; a refusal sent nothing.
		EXPECT_EQ(SavedCash(), Case.bOk ? static_cast<double>(State.Cash) : 100000.0);
	}
}

// The callback may be null: the operations change the state in the same way when nobody waits for
// the answer.
TEST_F(YorlGameEconomyTest, PurchasesChangeWhatIsHeld)
{
	Play();
	UYorlGame& State = *Game();
	State.BuyWeapon("pistol", nullptr);
	EXPECT_EQ(State.Ammo.FindRef("pistol"), 6);
	EXPECT_EQ(State.Weapon, "pistol");
	State.BuyWeapon("derringer", nullptr);
	EXPECT_EQ(State.Ammo.FindRef("derringer"), 3);
	State.BuyAmmo("pistol", nullptr);
	EXPECT_EQ(State.Ammo.FindRef("pistol"), 12);
	State.BuyItem("medkit", nullptr);
	State.BuyItem("MEDKIT", nullptr);
	EXPECT_EQ(State.Items.FindRef("medkit"), 2);
	// A count at the limit (a hand-edited save) stays there instead of wrapping.
	State.Items.Add("rope", std::numeric_limits<int32>::max());
	State.BuyItem("rope", nullptr);
	EXPECT_EQ(State.Items.FindRef("rope"), std::numeric_limits<int32>::max());

	// The local name hides the fixture's Net() from here on, its own initialiser included, so the
	// call needs this->.
	UYorlNet& Net = *this->Net();
	Net.Hp = 20;
	State.Heal(Building(StartCity, Clinic), nullptr);
	EXPECT_EQ(Net.Hp, Net.MaxHp);

	State.PayFare("zaziroradoz", "vegas", nullptr);
	EXPECT_EQ(State.CurrentMapId, "vegas");
	// 10 is far below the fare back. A refused ticket must leave the player in vegas, in the state
	// and in the save.
	State.Cash = 10;
	State.PayFare("vegas", "zaziroradoz", nullptr);
	EXPECT_EQ(State.CurrentMapId, "vegas");
	Tick();
	EXPECT_EQ(SavedProfile()->GetStringField("currentMapId"), "vegas");
}

TEST_F(YorlGameEconomyTest, CabFaresAndMoney)
{
	Play();
	const UYorlGame& State = *Game();
	struct FCase
	{
		const char* To;
		float Tiles;
		int64 Fare;
	};
	// Inside one city, whose id matches in any letter case, the fare grows with the tiles: 5 for
	// none and 9 for 7.2. Between cities the tiles are 0 here and the destination sets the price;
	// 1100 to vegas is half of the 2200 ticket.
	const FCase Cases[] = {
	    {"ZAZIRORADOZ", 7.2f, 9}, {"zaziroradoz", 0.f, 5}, {"vegas", 0.f, 1100},  {"cove", 0.f, 750},
	    {"nowhere", 0.f, 200},    {"shacks", 0.f, 200},    {"oldtown", 0.f, 201},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(State.CabFare("zaziroradoz", Case.To, Case.Tiles), Case.Fare) << Case.To;
	}
	EXPECT_EQ(UYorlGame::Money(1234567), "$1,234,567");
	EXPECT_EQ(UYorlGame::Money(0), "$0");
}

TEST_F(YorlGameEconomyTest, OwnershipIsKeyedByMapIdAndBuildingId)
{
	Play();
	UYorlGame& State = *Game();
	// The key joins map id and building id with #. Building 1 must stay unowned although its
	// number begins the stored 12, so the whole key has to match.
	State.Owned.Add("ZAZIRORADOZ#12");
	EXPECT_TRUE(State.Owns("zaziroradoz", 12));
	EXPECT_FALSE(State.Owns("zaziroradoz", 1));
	// Ownership is keyed by the exact map id, so another id owns nothing.
	EXPECT_FALSE(State.Owns("harborcrown", 12));
}

TEST_F(YorlGameEconomyTest, BuildingsAreBoughtAndSoldThroughTheBackend)
{
	Play();
	UYorlGame& State = *Game();
	const FYorlBuilding& TheBank = Building(StartCity, Bank);
	FOutcome Bought;
	// The call only sends the request: the callback has not run and the building is not owned
	// until Tick brings the answer.
	State.BuyProperty(StartCity, TheBank, Into(Bought));
	EXPECT_EQ(Bought.Calls, 0);
	EXPECT_FALSE(State.Owns(StartCity, Bank));
	Tick();
	EXPECT_TRUE(Bought.bOk);
	EXPECT_EQ(Bought.Message, "YOU OWN FIRST TEARS BANK");
	EXPECT_TRUE(Fed("YOU OWN FIRST TEARS BANK"));
	EXPECT_TRUE(State.Owns(StartCity, Bank));
	EXPECT_EQ(State.Cash, 50000);
	ASSERT_EQ(State.GlobalOwned.Num(), 1);
	EXPECT_EQ(State.GlobalOwned[0]->GetNumberField("income"), 40.0);

	FOutcome Again;
	State.BuyProperty(StartCity, TheBank, Into(Again));
	EXPECT_EQ(Again.Calls, 1);
	EXPECT_EQ(Again.Message, "ALREADY YOURS");

	// The backend has the last word on the cash.
	FOutcome Refused;
	// The state shows 10000, enough to pass the local check and send the request. Lowering the
	// backend's cash to 500 after the call but before Tick makes the backend refuse, with its own
	// message instead of the local NOT ENOUGH CASH.
	State.Cash = 10000;
	State.BuyProperty(StartCity, Building(StartCity, Library), Into(Refused));
	Local()->SaveData->SetNumberField("cash", 500);
	Tick();
	EXPECT_FALSE(Refused.bOk);
	EXPECT_EQ(Refused.Message, "INSUFFICIENT FUNDS");

	FOutcome Sold;
	State.SellProperty(StartCity, TheBank, Into(Sold));
	Tick();
	EXPECT_EQ(Sold.Message, "SOLD");
	EXPECT_FALSE(State.Owns(StartCity, Bank));
	// The sum starts from the backend's 500 and not from the 10000 written into the state, because
	// the state takes over the backend's balance.
	EXPECT_EQ(State.Cash, 500 + 35000);

	FOutcome NotOwned;
	State.SellProperty(StartCity, TheBank, Into(NotOwned));
	Tick();
	EXPECT_FALSE(NotOwned.bOk);
	EXPECT_EQ(NotOwned.Message, "COULD NOT SELL");
}

TEST_F(YorlGameEconomyTest, VehiclesAreBoughtThroughTheBackend)
{
	Play();
	UYorlGame& State = *Game();
	FOutcome Bought, Unknown;
	State.BuyVehicle(StartCity, "CAR_SEDAN", Into(Bought));
	// Both requests are out before the one Tick, and the cash falls by 8400 alone, so the unknown
	// model costs nothing. The sedan's id shows that letter case does not matter.
	State.BuyVehicle(StartCity, "car_hover", Into(Unknown));
	Tick();
	EXPECT_TRUE(Bought.bOk);
	EXPECT_EQ(Bought.Message, "KEYS ARE YOURS - IT'S PARKED OUT FRONT");
	EXPECT_EQ(State.Cash, 100000 - 8400);
	EXPECT_EQ(Unknown.Message, "NO SUCH MODEL");
}

TEST_F(YorlGameEconomyTest, StocksAreQuotedAndTraded)
{
	Play();
	UYorlGame& State = *Game();
	int32 Refreshed = 0;
	State.RefreshStocks([&Refreshed] { ++Refreshed; });
	Tick();
	EXPECT_EQ(Refreshed, 1);
	ASSERT_EQ(State.Stocks.Num(), 12);
	EXPECT_EQ(State.StocksAt, FPlatformTime::Seconds());
	// The quotes must be sorted by ticker without duplicates, each with a history of 60 prices
	// that ends in the current one. Index 0 is tested first, so that Stocks[-1] is never read.
	for (int32 Index = 0; Index < State.Stocks.Num(); ++Index)
	{
		const FYorlStock& Stock = State.Stocks[Index];
		EXPECT_TRUE(Index == 0 || State.Stocks[Index - 1].Ticker < Stock.Ticker) << *Stock.Ticker;
		ASSERT_EQ(Stock.Series.Num(), 60);
		EXPECT_EQ(Stock.Series.Last(), Stock.Price);
	}
	const FYorlStock* Grub =
	    State.Stocks.FindByPredicate([](const FYorlStock& Stock) { return Stock.Ticker == "GRUB"; });
	ASSERT_NE(Grub, nullptr);
	const double Price = Grub->Price;

	FOutcome Bought, Sold, TooMany;
	State.TradeShares("GRUB", 10, true, Into(Bought));
	State.TradeShares("GRUB", 4, false, Into(Sold));
	State.TradeShares("GRUB", 7, false, Into(TooMany));
	Tick();
	EXPECT_EQ(Bought.Message, "BOUGHT 10 GRUB");
	EXPECT_TRUE(Fed("BOUGHT 10 GRUB"));
	EXPECT_EQ(Sold.Message, "SOLD 4 GRUB");
	EXPECT_FALSE(TooMany.bOk);
	EXPECT_EQ(TooMany.Message, "NOT ENOUGH SHARES");
	EXPECT_EQ(State.Holdings.FindRef("GRUB"), 6.0);
	EXPECT_DOUBLE_EQ(State.Basis.FindRef("GRUB"), Price);
	// A purchase is rounded up and a sale down to whole dollars, so trading back and forth at one
	// price cannot gain from rounding. At a price of 12.34, 10 shares would cost 124 and 4 would
	// bring 49.
	EXPECT_EQ(State.Cash, 100000 - static_cast<int64>(std::ceil(10 * Price)) + static_cast<int64>(4 * Price));

	// Tickers sort without regard to case; a failed feed keeps the last quotes
	// and still lets the board redraw.
	Local()->Prices.Empty();
	// The mixed case matters: by character code the small letters of chip would sort after both
	// other tickers.
	Local()->Prices.Add("VOLT", 30.0);
	Local()->Prices.Add("chip", 20.0);
	Local()->Prices.Add("GRUB", 10.0);
	State.RefreshStocks(nullptr);
	Tick();
	TArray<FString> Tickers;
	for (const FYorlStock& Stock : State.Stocks)
	{
		Tickers.Add(Stock.Ticker);
	}
	ASSERT_EQ(Tickers.Num(), 3);
	EXPECT_TRUE(Tickers[0].Equals("chip", ESearchCase::CaseSensitive));
	EXPECT_TRUE(Tickers[1].Equals("GRUB", ESearchCase::CaseSensitive));
	EXPECT_TRUE(Tickers[2].Equals("VOLT", ESearchCase::CaseSensitive));
	// The clock moves 4 seconds before the next refresh, so a quote time renewed by mistake would
	// differ from this one.
	const double QuotedAt = State.StocksAt;
	Advance(4.0);
	Net()->bOffline = false;
	State.RefreshStocks([&Refreshed] { ++Refreshed; });
	Tick();
	EXPECT_EQ(Refreshed, 2);
	EXPECT_EQ(State.Stocks.Num(), 3);
	EXPECT_EQ(State.StocksAt, QuotedAt);
}

TEST_F(YorlGameEconomyTest, TillsPassersByAndTheHaul)
{
	Play();
	UYorlGame& State = *Game();
	FOutcome Robbed, Mugged;
	State.RobTill(StartCity, Building(StartCity, GunShop), FVector2D(30, 70), Into(Robbed));
	State.Mug(StartCity, 900001, FVector2D(30, 70), Into(Mugged));
	Tick();
	ASSERT_TRUE(Robbed.bOk);
	ASSERT_TRUE(Mugged.bOk);
	// The amounts vary, so they are read back out of the messages, held against their ranges and
	// used for the expected cash.
	const int64 Till = AmountIn(Robbed.Message);
	const int64 Purse = AmountIn(Mugged.Message);
	EXPECT_EQ(Robbed.Message, "+" + UYorlGame::Money(Till));
	EXPECT_TRUE(Fed("ROBBED THE TILL  " + Robbed.Message));
	EXPECT_TRUE(Fed("MUGGED  " + Mugged.Message));
	EXPECT_TRUE(Till >= 800 && Till <= 6000) << Till;
	EXPECT_TRUE(Purse >= 20 && Purse <= 400) << Purse;
	EXPECT_EQ(State.Cash, 100000 + Till + Purse);

	// Aircraft, story flags and the team are never sold; neither is what is held
	// 0 times.
	for (const char* Kept : {"aircraft_biplane", "story_chapter", "intro_seen", "team_0_spirit_wisp"})
	{
		State.Items.Add(Kept, 3);
	}
	FOutcome Nothing;
	State.SellLoot(Into(Nothing));
	EXPECT_EQ(Nothing.Calls, 1);
	EXPECT_EQ(Nothing.Message, "NOTHING TO SELL");

	State.Items.Add("medkit", 2);
	State.Items.Add("rope", 0);
	// The items were written into the state directly. The backend buys from its own copy, which
	// must learn of the two medkits before the sale.
	State.SyncProfile();
	FOutcome Haul;
	State.SellLoot(Into(Haul));
	Tick();
	EXPECT_EQ(Haul.Message, "SOLD  +$500");
	EXPECT_TRUE(Fed("SOLD THE HAUL  +$500"));
	EXPECT_FALSE(State.Items.Contains("medkit"));
	EXPECT_TRUE(State.Items.Contains("rope"));
	EXPECT_EQ(State.Items.FindRef("aircraft_biplane"), 3);
	EXPECT_EQ(State.Cash, 100000 + Till + Purse + 500);
}

// Without a backend every transaction fails with its own line and changes
// nothing.
TEST_F(YorlGameEconomyTest, TransactionsReportTheirFailure)
{
	WriteFile(SavedPath("yorl-story-save.json"), StartSave);
	StartGame();
	UYorlGame& State = *Game();
	State.Cash = 100000;
	// Gives SellLoot something to sell; without it the call would stop at NOTHING TO SELL and not
	// reach its transaction failure.
	State.Items.Add("medkit", 1);
	struct FCase
	{
		const char* Message;
		std::function<void(UYorlGame::FOperationDone)> Run;
	};
	const FYorlBuilding& TheBank = Building(StartCity, Bank);
	const FCase Cases[] = {
	    {"THE DEAL FELL THROUGH", [&](UYorlGame::FOperationDone Done) { State.BuyProperty(StartCity, TheBank, Done); }},
	    {"COULD NOT SELL", [&](UYorlGame::FOperationDone Done) { State.SellProperty(StartCity, TheBank, Done); }},
	    {"NO SALE", [&](UYorlGame::FOperationDone Done) { State.BuyVehicle(StartCity, "car_sedan", Done); }},
	    {"THE BOARD SAID NO", [&](UYorlGame::FOperationDone Done) { State.TradeShares("GRUB", 1, true, Done); }},
	    {"THE TILL IS EMPTY", [&](UYorlGame::FOperationDone Done) { State.RobTill(StartCity, TheBank, {}, Done); }},
	    {"THEY HAD NOTHING", [&](UYorlGame::FOperationDone Done) { State.Mug(StartCity, 900001, {}, Done); }},
	    {"THEY WON'T BUY THAT", [&](UYorlGame::FOperationDone Done) { State.SellLoot(Done); }},
	    {"THE EXCHANGE IS CLOSED", [&](UYorlGame::FOperationDone Done) { State.TakeMission(FYorlMission(), Done); }},
	};
	for (const FCase& Case : Cases)
	{
		FOutcome Outcome;
		Case.Run(Into(Outcome));
		// There is no Tick before this check: each failure has to be reported before the call
		// returns.
		EXPECT_EQ(Outcome.Calls, 1) << Case.Message;
		EXPECT_FALSE(Outcome.bOk) << Case.Message;
		EXPECT_TRUE(Outcome.Message.Equals(Case.Message, ESearchCase::CaseSensitive)) << *Outcome.Message;
	}
	int32 Refreshed = 0;
	State.RefreshStocks([&Refreshed] { ++Refreshed; });
	EXPECT_EQ(Refreshed, 1);
	EXPECT_TRUE(State.Stocks.IsEmpty());
	EXPECT_EQ(State.Cash, 100000);
	EXPECT_EQ(State.Items.FindRef("medkit"), 1);
	EXPECT_FALSE(State.Mission.bActive);
}

// The world pays kills and takes fines through the game state, which holds the cash and the count at their bounds
// and syncs the result to the save.
TEST_F(YorlGameEconomyTest, KillRewardsAndFinesSaturateAndReachTheSave)
{
	constexpr int64 MostCash = std::numeric_limits<int64>::max();
	constexpr int32 MostKills = std::numeric_limits<int32>::max();
	struct FCase
	{
		int64 Cash;
		int32 Kills;
		bool bFine;
		int64 Amount;
		int64 CashAfter;
		int32 KillsAfter;
	};
	// 400 on top of MostCash - 10 stops at MostCash, and a full kill counter stays put while its 5
	// is still paid. A fine of 50 against 30 leaves 0, and a fine of -500 changes nothing instead
	// of paying out. In the last row -5 minus MostCash would lie below the int64 range, yet the
	// result must be 0.
	const FCase Cases[] = {
	    {100000, 0, false, 400, 100400, 1},
	    {MostCash - 10, 7, false, 400, MostCash, 8},
	    {100000, MostKills, false, 5, 100005, MostKills},
	    {100000, 3, true, 2500, 97500, 3},
	    {30, 0, true, 50, 0, 0},
	    {100, 0, true, -500, 100, 0},
	    {-5, 0, true, MostCash, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Cash << (Case.bFine ? " fined " : " rewarded ") << Case.Amount);
		Play();
		UYorlGame& State = *Game();
		State.Cash = Case.Cash;
		State.Kills = Case.Kills;
		if (Case.bFine)
		{
			State.PayFine(Case.Amount);
		}
		else
		{
			State.RewardKill(Case.Amount);
		}
		EXPECT_EQ(State.Cash, Case.CashAfter);
		EXPECT_EQ(State.Kills, Case.KillsAfter);
		Tick();
		// JSON numbers are doubles, which cannot hold MostCash exactly; casting the expected value
		// rounds it in the same way.
		EXPECT_EQ(SavedCash(), static_cast<double>(Case.CashAfter));
	}
}

// A sale answered while a sync still waits for another transaction: the backend buys only what its copy holds, and
// exactly that leaves the inventory, so no item goes unpaid and no pay comes without its item.
TEST_F(YorlGameEconomyTest, TheHaulSoldWhileASyncWaitsPaysForWhatLeaves)
{
	struct FCase
	{
		const char* Name;
		const char* SavedItems;
		// A till robbery and a medkit bought in the frame of the sale.
		bool bBuyDuringRobbery;
		int64 Paid;
		int32 MedkitsLeft;
	};
	// In the first row the medkit exists only in the state, so the backend finds nothing to buy,
	// pays 0 and the medkit stays. In the second the backend knows 2 of the 3, pays 2 x 250 = 500
	// and the new one stays. In the third both copies agree on 2 and none is left.
	const FCase Cases[] = {
	    {"bought while the robbery waits", "{}", true, 0, 1},
	    {"one more bought while the robbery waits", R"({"medkit":2})", true, 500, 1},
	    {"nothing waits", R"({"medkit":2})", false, 500, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		std::string Save = StartSave;
		// 10 is the length of the searched text. StartSave must contain it in exactly this form;
		// otherwise find returns npos and replace throws.
		Save.replace(Save.find("\"items\":{}"), 10, std::string("\"items\":") + Case.SavedItems);
		Play(Save);
		UYorlGame& State = *Game();
		FOutcome Robbed, Bought, Haul;
		int64 Spent = 0;
		if (Case.bBuyDuringRobbery)
		{
			State.RobTill(StartCity, Building(StartCity, GunShop), FVector2D(30, 70), Into(Robbed));
			State.BuyItem("medkit", Into(Bought));
			ASSERT_TRUE(Bought.bOk);
			Spent = 250;
		}
		State.SellLoot(Into(Haul));
		// One Tick may not settle everything, because the sale can depend on a sync that itself
		// waits for the robbery.
		for (int32 Round = 0; Round < 4; ++Round)
		{
			Tick();
		}
		const int64 Till = AmountIn(Robbed.Message);
		EXPECT_EQ(Haul.Message, "SOLD  +" + UYorlGame::Money(Case.Paid));
		EXPECT_EQ(State.Items.FindRef("medkit"), Case.MedkitsLeft);
		EXPECT_EQ(State.Cash, 100000 + Till - Spent + Case.Paid);
		EXPECT_EQ(SavedCash(), static_cast<double>(State.Cash));
		EXPECT_EQ(SavedProfile()->GetObjectField("items")->GetNumberField("medkit"), Case.MedkitsLeft);
		Restart();
		// State was bound to the game from before the restart, so the reloaded one is fetched
		// through Game() again.
		EXPECT_EQ(Game()->Items.FindRef("medkit"), Case.MedkitsLeft);
		EXPECT_EQ(Game()->Cash, 100000 + Till - Spent + Case.Paid);
	}
}
