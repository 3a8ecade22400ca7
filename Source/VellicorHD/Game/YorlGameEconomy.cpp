/*
 * Moves the player's money and goods in two ways. Weapons, ammunition, items, healing, tickets and
 * cabs are checked against the local cash, applied at once and then sent with SyncProfile, as are
 * kill rewards and fines. Property, vehicles, shares, robberies, muggings and loot sales go
 * through Transact and change nothing until the backend replies. Those replies either set the cash
 * directly, ask for a profile reload, or do both. Player actions end in Report, and the successful
 * ones often add a line to the HUD feed.
 */
#include "Backend/YorlNet.h"
#include "GameInstance.h"
#include "JsonObject.h"
#include "PlatformTime.h"
#include "Text.h"
#include "YorlGame.h"
#include "YorlJsonNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace YorlJsonNumbers;

namespace
{
// The price of a weapon's ammunition is about a tenth of the weapon for a full load, and never below this.
constexpr int64 MinAmmoPrice = 10;
// The least a cab to another city costs: a ticket of 300 would halve to 150, so the ride costs
// 200.
constexpr int64 MinIntercityCab = 200;
constexpr double RobberyScore = 0.7;

// A linear search that returns a pointer into Records, or null when no id matches. The pointer
// holds only as long as the array is not changed.
template <typename RecordType>
const RecordType* FindById(const TArray<RecordType>& Records, const FString& Id)
{
	return Records.FindByPredicate([&Id](const RecordType& Record) { return Record.Id == Id; });
}

// The backend's error code with spaces for underscores, or Fallback when the reply names none.
FString ErrorText(const TSharedPtr<FJsonObject>& Reply, const FString& Fallback)
{
	FString Code;
	if (Reply && Reply->TryGetStringField("error", Code))
	{
		return Code.Replace("_", " ");
	}
	return Fallback;
}

// A reply without "take" yields 0, which the messages show as "+$0". The amount serves the text
// only; the cash is set by TakeBackendCash.
int64 TakeOf(const FJsonObject& Reply)
{
	int64 Take = 0;
	Reply.TryGetNumberField("take", Take);
	return Take;
}

// Items that are never sold: owned aircraft, the profile's story flags and the spirit team.
bool IsKeptItem(const FString& Key)
{
	return Key.StartsWith("aircraft_") || Key.StartsWith("team_") || Key == "story_chapter" || Key == "story_open" ||
	       Key == "intro_seen";
}

// Counts of rounds and items stop at the largest int32 rather than wrap around.
void AddCapped(int32& Count, int32 More)
{
	// The sum is formed in int64, since an int32 sum would overflow before it could be capped.
	Count = static_cast<int32>(std::min<int64>(int64{Count} + More, std::numeric_limits<int32>::max()));
}

// The fields shared by buying, selling and robbing a building. It returns a new object, to which
// RobTill adds its own fields.
TSharedRef<FJsonObject> BuildingBody(const FString& MapId, const FYorlBuilding& Building)
{
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("mapId", MapId);
	Body->SetNumberField("buildingId", Building.Id);
	return Body;
}
} // namespace

void UYorlGame::Report(const FOperationDone& Done, bool bOk, const FString& Message)
{
	// Callers may pass an empty function when they don't need the outcome, and an empty TFunction
	// must not be called.
	if (Done)
	{
		Done(bOk, Message);
	}
}

FString UYorlGame::Money(int64 Amount)
{
	return "$" + FText::AsNumber(Amount).ToString();
}

FString UYorlGame::DisplayName(const FYorlBuilding& Building)
{
	return Building.Title.IsEmpty() ? Building.Name : Building.Title;
}

void UYorlGame::AddCash(int64 Amount)
{
	int64 Sum = 0;
	// The builtin reports overflow instead of letting the signed sum wrap, and Cash is written
	// only if the sum fits.
	if (!__builtin_add_overflow(Cash, Amount, &Sum))
	{
		Cash = Sum;
	}
	else
	{
		// A sum overflows only when both numbers have the same sign, so the sign of Amount tells
		// which bound was passed.
		Cash = Amount > 0 ? std::numeric_limits<int64>::max() : std::numeric_limits<int64>::lowest();
	}
}

void UYorlGame::RewardKill(int64 Reward)
{
	AddCash(Reward);
	AddCapped(Kills, 1);
	// The backend's next reply carries the cash that counts, so the reward must reach it.
	SyncProfile();
}

void UYorlGame::PayFine(int64 Fine)
{
	// A fine never pays the player.
	const int64 Taken = std::max<int64>(Fine, 0);
	// Comparing before subtracting keeps the result from going below 0: a fine of 500 on a cash of
	// 300 leaves 0.
	Cash = Cash > Taken ? Cash - Taken : 0;
	SyncProfile();
}

bool UYorlGame::Owns(const FString& MapId, int32 BuildingId) const
{
	return Owned.Contains(MapId + "#" + FString::FromInt(BuildingId));
}

void UYorlGame::BuyWeapon(const FString& WeaponId, FOperationDone Done)
{
	const FYorlWeapon* Bought = FindById(Weapons, WeaponId);
	if (!Bought)
	{
		return Report(Done, false, "NOT SOLD HERE");
	}
	if (Inventory.Contains(WeaponId))
	{
		return Report(Done, false, "ALREADY YOURS");
	}
	if (Cash < Bought->Cost)
	{
		return Report(Done, false, "NOT ENOUGH CASH");
	}
	Cash -= Bought->Cost;
	Inventory.Add(WeaponId);
	// Integer division rounds down, so a magazine of 15 brings 7 rounds. They are added to rounds
	// already recorded for this id, and a weapon without ammunition gets an entry of 0.
	AddCapped(Ammo.FindOrAdd(WeaponId), std::max(Bought->AmmoMax / 2, 0));
	Weapon = WeaponId;
	SyncProfile();
	Feed(FString::Printf("BOUGHT %s  -%s", Bought->Name, Money(Bought->Cost)));
	Report(Done, true, FString::Printf("BOUGHT %s", Bought->Name));
}

void UYorlGame::BuyAmmo(const FString& WeaponId, FOperationDone Done)
{
	const FYorlWeapon* Gun = FindById(Weapons, WeaponId);
	// A weapon with AmmoMax below 1 takes no ammunition, so there is nothing to fill even when it
	// is owned.
	if (!Gun || !Inventory.Contains(WeaponId) || Gun->AmmoMax < 1)
	{
		return Report(Done, false, "NO AMMO FOR THAT");
	}
	// FindRef gives 0 for a weapon without an entry, which then counts as empty. A count above
	// AmmoMax makes this negative and is treated as full.
	const int64 Missing = int64{Gun->AmmoMax} - Ammo.FindRef(WeaponId);
	if (Missing <= 0)
	{
		return Report(Done, false, "ALREADY FULL");
	}
	// A quarter magazine costs a fortieth of the weapon. With Cost 4000, AmmoMax 40 and 20 rounds
	// missing, this is 100 * 20 / 10 = 200; all 40 cost 400, a tenth. The quarter is held at 1 or
	// more because AmmoMax below 4 would otherwise divide by zero. A Cost below 40 divides to 0
	// and ends at the minimum price.
	const int64 Price = std::max(Gun->Cost / 40 * Missing / std::max<int64>(Gun->AmmoMax / 4, 1), MinAmmoPrice);
	if (Cash < Price)
	{
		return Report(Done, false, "NOT ENOUGH CASH");
	}
	Cash -= Price;
	// Add replaces the stored count, so the magazine ends exactly full.
	Ammo.Add(WeaponId, Gun->AmmoMax);
	SyncProfile();
	Report(Done, true, FString::Printf("%s FULL  -%s", Gun->Name, Money(Price)));
}

void UYorlGame::BuyItem(const FString& ItemId, FOperationDone Done)
{
	const FYorlItem* Item = FindById(ItemDefs, ItemId);
	// A catalogue item priced below 1 can be held but not bought.
	if (!Item || Item->Price < 1)
	{
		return Report(Done, false, "NOT FOR SALE");
	}
	if (Cash < Item->Price)
	{
		return Report(Done, false, "NOT ENOUGH CASH");
	}
	Cash -= Item->Price;
	AddCapped(Items.FindOrAdd(ItemId), 1);
	SyncProfile();
	Feed(FString::Printf("BOUGHT %s  -%s", Item->Label, Money(Item->Price)));
	Report(Done, true, FString::Printf("BOUGHT %s", Item->Label));
}

void UYorlGame::Heal(const FYorlBuilding& Clinic, FOperationDone Done)
{
	// A negative fee in the data is no reason to pay the player.
	const int64 Price = std::max<int64>(Clinic.ServicePrice, 0);
	if (Cash < Price)
	{
		return Report(Done, false, "NOT ENOUGH CASH");
	}
	Cash -= Price;
	// The clinic's service is full health; the backend client holds the hit points.
	if (UYorlNet* Net = GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlNet>() : nullptr)
	{
		Net->Hp = Net->MaxHp;
	}
	SyncProfile();
	// A free treatment leaves the amount out of the message.
	Report(Done, true, Price >= 1 ? FString::Printf("PATCHED UP  -%s", Money(Price)) : FString("PATCHED UP"));
}

void UYorlGame::PayFare(const FString& From, const FString& To, FOperationDone Done)
{
	const int64 Price = Fare(From, To);
	if (Cash < Price)
	{
		return Report(Done, false, "NOT ENOUGH CASH FOR THE TICKET");
	}
	Cash -= Price;
	// The destination is set before the sync so that the cash and the city it pays for travel
	// together.
	CurrentMapId = To;
	SyncProfile();
	Report(Done, true, FString::Printf("TICKET  -%s", Money(Price)));
}

int64 UYorlGame::CabFare(const FString& From, const FString& To, float Tiles) const
{
	if (From == To)
	{
		// Half a unit of cash per tile, rounded up, plus 5: 25 tiles give 13 + 5 = 18, and a ride
		// of no distance costs 5. The saturating cast keeps a huge distance within int64.
		return FMath::SaturatingCast<int64>(std::ceil(Tiles * 0.5f) + 5.0);
	}
	// For a pair without a listed ticket, Fare returns 1500 and the cab costs 750.
	return std::max(Fare(From, To) / 2, MinIntercityCab);
}

void UYorlGame::PayCab(int64 Price, FOperationDone Done)
{
	if (Cash < Price)
	{
		return Report(Done, false, "NOT ENOUGH CASH FOR THE CAB");
	}
	Cash -= Price;
	SyncProfile();
	Report(Done, true, FString::Printf("CAB  -%s", Money(Price)));
}

void UYorlGame::BuyProperty(const FString& MapId, const FYorlBuilding& Building, FOperationDone Done)
{
	// These two checks only spare a request that would be pointless. The price is not taken from
	// Cash here; the backend decides the sale, and the reload brings the new cash and ownership.
	if (Owns(MapId, Building.Id))
	{
		return Report(Done, false, "ALREADY YOURS");
	}
	if (Cash < Building.BasePrice)
	{
		return Report(Done, false, "NOT ENOUGH CASH");
	}
	Transact(
	    "POST", "/tx/property/buy", BuildingBody(MapId, Building),
	    [this, Name = DisplayName(Building), Done = std::move(Done)](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	    {
		    if (!bOk)
		    {
			    return Report(Done, false, ErrorText(Reply, "THE DEAL FELL THROUGH"));
		    }
		    // Done does not wait for this reload, so Owns may still return false for the building
		    // while Done runs.
		    LoadProfile();
		    const FString Text = FString::Printf("YOU OWN %s", Name);
		    Feed(Text);
		    Report(Done, true, Text);
	    });
}

void UYorlGame::SellProperty(const FString& MapId, const FYorlBuilding& Building, FOperationDone Done)
{
	// Ownership is not checked here; a refusal by the backend arrives as a failed reply and leaves
	// Owned and Cash as they were.
	Transact("POST", "/tx/property/sell", BuildingBody(MapId, Building),
	         [this, Done = std::move(Done)](bool bOk, int32, TSharedPtr<FJsonObject>)
	         {
		         if (!bOk)
		         {
			         return Report(Done, false, "COULD NOT SELL");
		         }
		         LoadProfile();
		         Report(Done, true, "SOLD");
	         });
}

void UYorlGame::BuyVehicle(const FString& MapId, const FString& ModelId, FOperationDone Done)
{
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("mapId", MapId);
	Body->SetStringField("modelId", ModelId);
	// Neither the price nor the cash is checked beforehand. The backend's error code becomes the
	// message when it refuses.
	Transact("POST", "/tx/vehicle/buy", Body,
	         [this, Done = std::move(Done)](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	         {
		         if (!bOk)
		         {
			         return Report(Done, false, ErrorText(Reply, "NO SALE"));
		         }
		         LoadProfile();
		         Report(Done, true, "KEYS ARE YOURS - IT'S PARKED OUT FRONT");
	         });
}

void UYorlGame::RefreshStocks(TFunction<void()> Done)
{
	// Reading the feed does not change the profile, so it uses Send, and syncs need not wait for
	// it.
	Send("GET", "/tx/stock/feed?bars=60", nullptr,
	     [this, Done = std::move(Done)](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	     {
		     if (bOk && Reply)
		     {
			     const TSharedPtr<FJsonObject> Series = Reply->GetObjectField("series");
			     // The old list is dropped only once a good reply is there. A failed one keeps the
			     // last prices and their StocksAt.
			     Stocks.Empty();
			     for (const TPair<FString, TSharedPtr<FJsonValue>>& Quote : Reply->GetObjectField("quotes")->Values)
			     {
				     FYorlStock Stock;
				     Stock.Ticker = Quote.Key;
				     Stock.Price = Quote.Value ? Quote.Value->AsNumber() : 0.0;
				     const TArray<TSharedPtr<FJsonValue>>* Prices = nullptr;
				     // A ticker with a quote but no price history is still listed, with an empty
				     // series.
				     if (Series->TryGetArrayField(Quote.Key, Prices))
				     {
					     for (const TSharedPtr<FJsonValue>& Price : *Prices)
					     {
						     Stock.Series.Add(Price ? Price->AsNumber() : 0.0);
					     }
				     }
				     Stocks.Add(std::move(Stock));
			     }
			     Stocks.Sort([](const FYorlStock& A, const FYorlStock& B) { return A.Ticker < B.Ticker; });
			     StocksAt = FPlatformTime::Seconds();
		     }
		     // Done gets no outcome; a changed StocksAt is what shows that new prices arrived.
		     if (Done)
		     {
			     Done();
		     }
	     });
}

void UYorlGame::TradeShares(const FString& Ticker, int32 Quantity, bool bBuy, FOperationDone Done)
{
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("ticker", Ticker);
	Body->SetNumberField("qty", Quantity);
	// The quantity is passed on without a check against cash or holdings, which is left to the
	// backend. Buying and selling differ only in the path and the wording.
	Transact("POST", bBuy ? "/tx/stock/buy" : "/tx/stock/sell", Body,
	         [this, Ticker, Quantity, bBuy, Done = std::move(Done)](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	         {
		         if (!bOk || !Reply)
		         {
			         return Report(Done, false, ErrorText(Reply, "THE BOARD SAID NO"));
		         }
		         // The reply brings the cash and, where present, the portfolio, so a trade needs
		         // no profile reload. Without a portfolio object the holdings stay as they are.
		         TakeBackendCash(*Reply);
		         if (Reply->HasTypedField<EJson::Object>("portfolio"))
		         {
			         ReadPortfolio(Reply->GetObjectField("portfolio"));
		         }
		         const FString Text = FString::Printf("%s %d %s", bBuy ? "BOUGHT" : "SOLD", Quantity, Ticker);
		         Feed(Text);
		         Report(Done, true, Text);
	         });
}

void UYorlGame::RobTill(const FString& MapId, const FYorlBuilding& Building, FVector2D Position, FOperationDone Done)
{
	TSharedRef<FJsonObject> Body = BuildingBody(MapId, Building);
	Body->SetNumberField("x", Position.X);
	Body->SetNumberField("y", Position.Y);
	Body->SetNumberField("score", RobberyScore);
	Transact("POST", "/tx/earn/rob", Body,
	         [this, Done = std::move(Done)](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	         {
		         if (!bOk || !Reply)
		         {
			         return Report(Done, false, ErrorText(Reply, "THE TILL IS EMPTY"));
		         }
		         TakeBackendCash(*Reply);
		         const FString Take = "+" + Money(TakeOf(*Reply));
		         Feed("ROBBED THE TILL  " + Take);
		         Report(Done, true, Take);
	         });
}

void UYorlGame::Mug(const FString& MapId, int64 NpcId, FVector2D Position, FOperationDone Done)
{
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("mapId", MapId);
	// JSON numbers are doubles, which hold whole ids exactly up to 2^53.
	Body->SetNumberField("npcId", static_cast<double>(NpcId));
	Body->SetNumberField("x", Position.X);
	Body->SetNumberField("y", Position.Y);
	Transact("POST", "/tx/earn/mug", Body,
	         [this, Done = std::move(Done)](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	         {
		         if (!bOk || !Reply)
		         {
			         return Report(Done, false, "THEY HAD NOTHING");
		         }
		         TakeBackendCash(*Reply);
		         const FString Take = "+" + Money(TakeOf(*Reply));
		         Feed("MUGGED  " + Take);
		         Report(Done, true, Take);
	         });
}

int32 UYorlGame::HaulCount() const
{
	// Summed in int64 because several int32 counts can exceed int32 together: two counts of
	// 2,000,000,000 return as 2,147,483,647.
	int64 Count = 0;
	for (const TPair<FString, int32>& Entry : Items)
	{
		// This must stay the same condition as in SellLoot, or the number shown would differ from
		// the goods offered.
		if (Entry.Value > 0 && !IsKeptItem(Entry.Key))
		{
			Count += Entry.Value;
		}
	}
	return static_cast<int32>(std::min<int64>(Count, std::numeric_limits<int32>::max()));
}

void UYorlGame::SellLoot(FOperationDone Done)
{
	TSharedRef<FJsonObject> Goods = MakeShared<FJsonObject>();
	for (const TPair<FString, int32>& Entry : Items)
	{
		if (Entry.Value > 0 && !IsKeptItem(Entry.Key))
		{
			Goods->SetNumberField(Entry.Key, Entry.Value);
		}
	}
	// With nothing to offer, no request is sent and the answer comes at once.
	if (Goods->Values.IsEmpty())
	{
		return Report(Done, false, "NOTHING TO SELL");
	}
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetObjectField("items", Goods);
	Transact("POST", "/tx/earn/sell-items", Body,
	         [this, Done = std::move(Done)](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	         {
		         if (!bOk || !Reply)
		         {
			         return Report(Done, false, "THEY WON'T BUY THAT");
		         }
		         // The cash and the sold goods are settled from this reply first; the reload that
		         // follows then fetches the rest of the profile.
		         TakeBackendCash(*Reply);
		         RemoveSold(*Reply->GetObjectField("sold"));
		         LoadProfile();
		         const FString Take = "+" + Money(TakeOf(*Reply));
		         Feed("SOLD THE HAUL  " + Take);
		         Report(Done, true, "SOLD  " + Take);
	         });
}

// What the backend sold leaves Items as soon as the sale is answered, so that no sync sent before the profile
// reload can hand it back; and only that leaves, so that an item the backend's copy did not hold yet (bought
// while a sync waited) stays, unpaid.
void UYorlGame::RemoveSold(const FJsonObject& SoldCounts)
{
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Sold : SoldCounts.Values)
	{
		// The reply may name an item that has left Items since the offer was sent; there is
		// nothing to take off then.
		int32* Count = Items.Find(Sold.Key);
		if (!Count)
		{
			continue;
		}
		// The count is the present one, not the one offered: with 5 held now and 3 sold, 2 stay.
		// At 0 or below the entry is removed altogether. A negative sold count would raise the
		// result, which is why it is also capped at the top.
		const int64 Left = int64{*Count} - NumberOf<int32>(Sold.Value);
		if (Left <= 0)
		{
			Items.Remove(Sold.Key);
		}
		else
		{
			*Count = static_cast<int32>(std::min<int64>(Left, std::numeric_limits<int32>::max()));
		}
	}
}
