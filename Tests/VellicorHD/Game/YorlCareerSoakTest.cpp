#include "YorlGameOpsFixture.h"

#include <cmath>

namespace
{
// What the player should have after the career so far, kept by the test from
// the rules and the reported takes.
struct FLedger
{
	int64 Cash = 100000;
	TArray<FString> Inventory = {"fists"};
	TMap<FString, int32> Items;
	TSet<FString> Owned;
	double Grub = 0.0;
	int32 Chapter = 0;
	TArray<FYorlTeamSpirit> Team;
};

class YorlCareerSoakTest : public FGameOpsTest
{
protected:
	// One frame of play at a building of the start city: career and mission
	// logic, then the backend's answers.
	void Frame(const FYorlBuilding* At, FVector2D Position, float DeltaTime)
	{
		Advance(DeltaTime);
		Game()->TickCareer(DeltaTime, StartCity, At, Position);
		Game()->TickMission(DeltaTime, Game()->Mission.MapId, Position, TSet<int64>());
		Tick();
	}

	// Plays the mission at its destination until it is claimed; the ledger gains
	// its payout.
	void Finish(const FYorlMission& Mission, FLedger& Ledger)
	{
		FOutcome Started;
		Game()->TakeMission(Mission, Into(Started));
		Tick();
		ASSERT_TRUE(Started.bOk);
		// The local world's part: it spawns the mission's characters, none of whom is left standing.
		Game()->BeginMissionCast();
		for (int32 Second = 0; Second < 20 && Game()->Mission.bActive; ++Second)
		{
			Frame(nullptr, Mission.Dest, 1.f);
		}
		ASSERT_FALSE(Game()->Mission.bActive) << *Mission.Title;
		Ledger.Cash += Mission.Payout;
	}

	void Buy(const char* ItemId, int64 Price, FLedger& Ledger)
	{
		FOutcome Bought;
		Game()->BuyItem(ItemId, Into(Bought));
		ASSERT_TRUE(Bought.bOk);
		Ledger.Cash -= Price;
		++Ledger.Items.FindOrAdd(ItemId);
	}

	void Trade(int32 Quantity, bool bBuy, FLedger& Ledger)
	{
		FOutcome Traded;
		Game()->RefreshStocks(nullptr);
		Game()->TradeShares("GRUB", Quantity, bBuy, Into(Traded));
		Tick();
		ASSERT_TRUE(Traded.bOk) << *Traded.Message;
		const FYorlStock* Grub =
		    Game()->Stocks.FindByPredicate([](const FYorlStock& Stock) { return Stock.Ticker == "GRUB"; });
		ASSERT_NE(Grub, nullptr);
		const double Value = Quantity * Grub->Price;
		Ledger.Cash += bBuy ? -static_cast<int64>(std::ceil(Value)) : static_cast<int64>(Value);
		Ledger.Grub += bBuy ? Quantity : -Quantity;
	}

	void ExpectAgrees(const FLedger& Ledger)
	{
		const UYorlGame& State = *Game();
		EXPECT_EQ(State.Cash, Ledger.Cash);
		EXPECT_EQ(SavedCash(), static_cast<double>(Ledger.Cash));
		EXPECT_EQ(State.Inventory, Ledger.Inventory);
		for (const char* ItemId : {"medkit", "rope"})
		{
			EXPECT_EQ(State.Items.FindRef(ItemId), Ledger.Items.FindRef(ItemId)) << ItemId;
		}
		EXPECT_EQ(State.Owned.Num(), Ledger.Owned.Num());
		for (const FString& Key : Ledger.Owned)
		{
			EXPECT_TRUE(State.Owned.Contains(Key)) << *Key;
		}
		EXPECT_EQ(State.Holdings.FindRef("GRUB"), Ledger.Grub);
		EXPECT_EQ(State.StoryChapter(), Ledger.Chapter);
		ASSERT_EQ(State.Team.Num(), Ledger.Team.Num());
		for (int32 Position = 0; Position < Ledger.Team.Num(); ++Position)
		{
			EXPECT_EQ(State.Team[Position].Id, Ledger.Team[Position].Id);
			EXPECT_EQ(State.Team[Position].Level, Ledger.Team[Position].Level);
			EXPECT_EQ(State.Team[Position].Xp, Ledger.Team[Position].Xp);
		}
	}
};
} // namespace

TEST_F(YorlCareerSoakTest, ACareerAcrossRestartsKeepsEverything)
{
	Play();
	FLedger Ledger;
	for (int32 Session = 0; Session < 6; ++Session)
	{
		SCOPED_TRACE(Session);
		UYorlGame& State = *Game();
		const FYorlBuilding& Depot = Building(StartCity, Warehouse);
		const FVector2D AtDepot(Depot.X, Depot.Y);
		if (Session == 0)
		{
			State.BuyWeapon("pistol", nullptr);
			Ledger.Cash -= 1200;
			Ledger.Inventory.Add("pistol");
			State.ApplyJob("porter", nullptr);
			State.AddToTeam("spirit_wisp");
			Ledger.Team.Add({"spirit_wisp", 1, 0});
		}
		// Experience short of a level travels with the next sync, here the
		// medkit's.
		State.SpiritXp(0, 7);
		FYorlTeamSpirit& Wisp = Ledger.Team[0];
		Wisp.Xp += 7;
		if (Wisp.Xp >= Wisp.Level * 12)
		{
			++Wisp.Level;
			Wisp.Xp = 0;
		}
		Buy("medkit", 250, Ledger);

		// A minute at the depot: a wage every 30 frames, and a rope bought in the
		// frame each wage goes out.
		for (int32 Step = 1; Step <= 120; ++Step)
		{
			Advance(0.5);
			State.TickCareer(0.5f, StartCity, &Depot, AtDepot);
			if (Step % 30 == 0)
			{
				Ledger.Cash += 38;
				Buy("rope", 40, Ledger);
			}
			Tick();
		}

		Trade(5, true, Ledger);
		if (Session % 2 == 1)
		{
			Trade(3, false, Ledger);
		}

		FOutcome Robbed;
		State.RobTill(StartCity, Building(StartCity, GunShop), AtDepot, Into(Robbed));
		Tick();
		ASSERT_TRUE(Robbed.bOk);
		Ledger.Cash += AmountIn(Robbed.Message);

		Finish(State.MakeOffers("nowhere", FVector2D(0, 0))[0], Ledger);
		if (Ledger.Chapter < 5)
		{
			FString Destination;
			const FYorlMission Story =
			    State.StoryMission(YorlStory::Chapters()[Ledger.Chapter], StartCity, FVector2D(0, 0), Destination);
			Finish(Story, Ledger);
			++Ledger.Chapter;
		}

		if (Session == 1)
		{
			// The bank and a weapon bought in one frame.
			State.BuyProperty(StartCity, Building(StartCity, Bank), nullptr);
			State.BuyWeapon("smg", nullptr);
			Tick();
			Ledger.Cash -= 50000 + 100;
			Ledger.Inventory.Add("smg");
			Ledger.Owned.Add("zaziroradoz#3");
		}
		if (Session == 4)
		{
			FOutcome Sold, Haul;
			State.SellProperty(StartCity, Building(StartCity, Bank), Into(Sold));
			Tick();
			ASSERT_TRUE(Sold.bOk);
			Ledger.Cash += 35000;
			Ledger.Owned.Empty();
			// The haul and a medkit bought in one frame: the new one stays, the sold
			// ones do not come back.
			State.SellLoot(Into(Haul));
			Buy("medkit", 250, Ledger);
			Tick();
			ASSERT_TRUE(Haul.bOk);
			Ledger.Cash += (Ledger.Items.FindRef("medkit") - 1) * 250 + Ledger.Items.FindRef("rope") * 40;
			Ledger.Items.Add("medkit", 1);
			Ledger.Items.Remove("rope");
		}

		ExpectAgrees(Ledger);
		Restart();
		ExpectAgrees(Ledger);
	}
}
