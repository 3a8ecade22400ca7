// The building menus: what each kind of building offers, and what picking a row does.

#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "SceneComponent.h"
#include "UI/YorlMenu.h"
#include "World.h"
#include "YorlPlayerController.h"

namespace
{
// Where a bought aircraft is wheeled out: ahead of the pawn and above it, cm.
constexpr double HangarAhead = 900.0;
// Added along world Z, whatever way the pawn is tilted.
constexpr double HangarAbove = 300.0;
// The longest item description a market row shows, in characters.
constexpr int32 ItemDescChars = 60;

const FLinearColor ExchangeAccent{0.85f, 0.4f, 1.0f, 1.0f};
const FLinearColor CasinoAccent{1.0f, 0.78f, 0.32f, 1.0f};
const FLinearColor StocksAccent{0.35f, 1.0f, 0.55f, 1.0f};
const FLinearColor AirportAccent{0.36f, 0.78f, 1.0f, 1.0f};
const FLinearColor GunsmithAccent{1.0f, 0.6f, 0.29f, 1.0f};
const FLinearColor DealerAccent{0.54f, 0.64f, 1.0f, 1.0f};
const FLinearColor ClinicAccent{1.0f, 0.42f, 0.5f, 1.0f};
const FLinearColor MarketAccent{0.7f, 1.0f, 0.4f, 1.0f};

// An aircraft of the hangar and the flight parameters its vehicle gets.
struct FYorlAircraft
{
	// Forms both the item key and the asset path: heli_light is owned as aircraft_heli_light.
	// Changing an id therefore cuts the link to aircraft already bought under the old one.
	const char* Id;
	const char* Label;
	int64 Price;
	// 1 helicopter, 2 plane.
	int32 Kind;
	float AccelPx;
	float MaxSpeedPx;
	float Turn;
	float LengthM;
};

constexpr FYorlAircraft Air[] = {
    {"heli_light", "LIGHT HELICOPTER", 380000, 1, 300.f, 520.f, 2.6f, 9.f},
    {"heli_cargo", "CARGO HELICOPTER", 1450000, 1, 220.f, 430.f, 1.9f, 15.f},
    {"plane_light", "LIGHT PLANE", 290000, 2, 240.f, 640.f, 1.7f, 9.f},
    {"plane_cargo", "CARGO PLANE", 4200000, 2, 160.f, 700.f, 1.1f, 20.f},
};

// What every row of one building's menu works with. Rows hold it shared, so a pick that closes or reopens the
// menu (which drops the builder) keeps what it is still using.
struct FMenuContext
{
	// Weak, because an operation can finish after a flight has replaced the controller; users test
	// it before each use.
	TWeakObjectPtr<AYorlPlayerController> PC;
	TWeakObjectPtr<UYorlGame> Game;
	// A copy, so the building passed to OpenBuilding need not outlive the call.
	FYorlBuilding Building;
	FString MapId;
	FString Label;
};
using FContextRef = TSharedRef<const FMenuContext>;

bool IsAny(const FString& Value, std::initializer_list<const char*> Choices)
{
	for (const char* Choice : Choices)
	{
		if (Value == Choice)
		{
			return true;
		}
	}
	return false;
}

// Text up to its first Count code points; a multi-byte character is never cut in two.
FString FirstChars(const FString& Text, int32 Count)
{
	int32 Bytes = 0;
	int32 Chars = 0;
	for (const char Byte : Text)
	{
		// In UTF-8 every byte of a character after its first has the form 10xxxxxx, so such bytes
		// add to Bytes but not to Chars. For "a·b" and a Count of 2, a makes Bytes 1, the two
		// bytes of the dot make it 3, and b finds Chars at 2 and ends the loop, leaving "a·".
		// Shorter text is returned whole.
		const bool bStartsCharacter = (static_cast<unsigned char>(Byte) & 0xC0) != 0x80;
		if (bStartsCharacter && Chars++ == Count)
		{
			break;
		}
		++Bytes;
	}
	return Text.Left(Bytes);
}

FYorlMenuRow Row(const FString& Label, const FString& Sub, const FString& Right, bool bEnabled,
                 TFunction<void()> OnPick)
{
	FYorlMenuRow Made;
	Made.Label = Label;
	Made.Sub = Sub;
	Made.Right = Right;
	Made.bEnabled = bEnabled;
	Made.OnPick = std::move(OnPick);
	return Made;
}

// The open menu shows the builder's latest description, then Message in its status line.
void ShowOutcome(AYorlPlayerController& PC, bool bOk, const FString& Message)
{
	// The player may have closed the menu while the operation ran; the message is then dropped and
	// no menu is reopened for it.
	if (!PC.Menu)
	{
		return;
	}
	if (PC.MenuBuilder)
	{
		// Built anew after the operation, so cash, owned items and enabled rows show its effect,
		// even after a failure.
		PC.Menu->SetPage(PC.MenuBuilder());
	}
	if (PC.Menu)
	{
		PC.Menu->SetStatus(Message, bOk);
	}
}

// The completion callback of a pick: the menu is rebuilt and shows the outcome.
UYorlGame::FOperationDone Reporting(const FContextRef& Context)
{
	// Only the weak controller pointer is captured, so a pending operation does not keep the whole
	// menu context alive.
	return [PC = Context->PC](bool bOk, const FString& Message)
	{
		if (PC.IsValid())
		{
			ShowOutcome(*PC, bOk, Message);
		}
	};
}

// A pick that runs Action with the controller and game state when both still exist.
TFunction<void()> Picking(const FContextRef& Context, TFunction<void(AYorlPlayerController&, UYorlGame&)> Action)
{
	return [Context, Action = std::move(Action)]
	{
		// Tested when the row is picked, not when it was built. Action gets plain references that
		// hold for the call alone, which is why callbacks that finish later capture weak pointers
		// of their own.
		if (Context->PC.IsValid() && Context->Game.IsValid())
		{
			Action(*Context->PC, *Context->Game);
		}
	};
}

void AddExchange(FYorlMenuPage& Page, const FContextRef& Context, const UYorlGame& Game)
{
	Page.Kicker = "THE EXCHANGE";
	Page.Accent = ExchangeAccent;
	Page.Subtitle = "The Fence has work. Nobody here knows your name.";
	if (Game.Mission.bActive)
	{
		Page.Rows.Add(Row(FString::Printf("Drop the job: %s", Game.Mission.Title), "No pay. No hard feelings.", "DROP",
		                  true,
		                  Picking(Context,
		                          [](AYorlPlayerController& PC, UYorlGame& Game)
		                          {
			                          Game.AbandonMission();
			                          PC.CloseMenu();
		                          })));
		// Leaving here hides the offers while a job is active, so a second job cannot be taken
		// from this menu before the first is dropped.
		return;
	}
	// The offers are read from the controller and not made here. A rebuild after a refused job
	// therefore shows the same offers instead of a new set.
	for (const FYorlMission& Offer : Context->PC->Offers)
	{
		// Takes its own copy of the offer, because opening an exchange again replaces the Offers
		// array, perhaps before TakeMission has answered.
		auto Take = [Offer](AYorlPlayerController& PC, UYorlGame& Game)
		{
			Game.TakeMission(
			    Offer,
			    [WeakPC = TWeakObjectPtr<AYorlPlayerController>(&PC), Offer](bool bOk, const FString& Message)
			    {
				    if (!WeakPC.IsValid())
				    {
					    return;
				    }
				    if (!bOk)
				    {
					    // A refusal keeps the menu open with the reason in its status line;
					    // success sets the waypoint and closes it.
					    return ShowOutcome(*WeakPC, false, Message);
				    }
				    WeakPC->SetWaypoint(Offer.Dest, Offer.Kind.ToUpper());
				    WeakPC->CloseMenu();
			    });
		};
		Page.Rows.Add(Row(Offer.Title, Offer.Desc, UYorlGame::Money(Offer.Payout), true, Picking(Context, Take)));
	}
}

void AddCasino(FYorlMenuPage& Page, const FContextRef& Context)
{
	Page.Kicker = "CASINO";
	Page.Accent = CasinoAccent;
	Page.Rows.Add(Row("Walk onto the floor", "Slots, blackjack, roulette", "PLAY", true,
	                  Picking(Context,
	                          [](AYorlPlayerController& PC, UYorlGame&)
	                          {
		                          // The order matters: CloseMenu returns the input to the game and
		                          // hides the cursor, then OpenCasino takes the input for its
		                          // panel. The other way round, the casino would be on screen
		                          // without the input.
		                          PC.CloseMenu();
		                          PC.OpenCasino();
	                          })));
}

void AddStockExchange(FYorlMenuPage& Page, const FContextRef& Context)
{
	Page.Kicker = "STOCK EXCHANGE";
	Page.Accent = StocksAccent;
	Page.Rows.Add(Row("Step onto the trading floor", "12 tickers, live", "TRADE", true,
	                  Picking(Context,
	                          [](AYorlPlayerController& PC, UYorlGame&)
	                          {
		                          // Closed first for the same reason as in AddCasino: its input
		                          // switch must not follow that of the board.
		                          PC.CloseMenu();
		                          PC.OpenStocks();
	                          })));
}

bool OwnsAircraft(const UYorlGame& Game, const FYorlAircraft& Aircraft)
{
	// Aircraft are kept in the same item map as market goods. A missing entry and a count of 0
	// both mean not owned.
	const int32* Count = Game.Items.Find(FString("aircraft_") + Aircraft.Id);
	return Count && *Count > 0;
}

// Spawns the aircraft ahead of the controlled pawn and puts the player character at its controls.
void LaunchAircraft(AYorlPlayerController& PC, const FYorlAircraft& Aircraft)
{
	// Hands the input back to the current pawn before possession moves to the aircraft.
	PC.CloseMenu();
	APawn* Pawn = PC.GetPawn();
	if (!Pawn)
	{
		return;
	}
	FTransform Place;
	if (const USceneComponent* Root = Pawn->GetRootComponent())
	{
		// A pawn at (0, 0, 100) facing along +X gets its aircraft at (900, 0, 400), turned the
		// same way as the pawn.
		Place = FTransform(Root->GetComponentRotation(), Root->GetComponentLocation() +
		                                                     Root->GetForwardVector() * HangarAhead +
		                                                     FVector(0.0, 0.0, HangarAbove));
	}
	else
	{
		Place = FTransform(FRotator::ZeroRotator, FVector(1.0, 0.0, 0.0) * HangarAhead + FVector(0, 0, HangarAbove));
	}
	// Spawning is deferred so that the fields below are in place when FinishSpawning completes
	// construction and play begins for the actor; set later, they would be missing there. The
	// collision setting shifts the aircraft off an obstacle if it can and spawns it in any case.
	AYorlCar* Craft =
	    PC.GetWorld()->SpawnActorDeferred<AYorlCar>(StaticClass<AYorlCar>(), Place, nullptr, nullptr,
	                                                ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn);
	if (!Craft)
	{
		return;
	}
	Craft->Kind = Aircraft.Kind;
	Craft->AccelPx = Aircraft.AccelPx;
	Craft->MaxSpeedPx = Aircraft.MaxSpeedPx;
	Craft->Turn = Aircraft.Turn;
	Craft->LengthM = Aircraft.LengthM;
	// The id is folder, package and object name at once, so heli_light gives
	// /Game/Vehicles/heli_light/StaticMeshes/heli_light.heli_light.
	Craft->ModelPath = FString::Printf("/Game/Vehicles/%s/StaticMeshes/%s.%s", Aircraft.Id, Aircraft.Id, Aircraft.Id);
	Craft->FinishSpawning(Place);
	// Any other kind of pawn stays under the player's control, and the aircraft stands there
	// without a driver.
	if (AYorlCharacter* Character = Cast<AYorlCharacter>(Pawn))
	{
		// The character stays in the world, hidden and without collision, and Driver links the
		// aircraft to it once the controller has moved over.
		Craft->Driver = Character;
		Character->SetActorHiddenInGame(true);
		Character->SetActorEnableCollision(false);
		PC.Possess(Craft);
	}
}

void BuyAndLaunch(AYorlPlayerController& PC, UYorlGame& Game, const FYorlAircraft& Aircraft)
{
	// An aircraft already owned skips the payment and is launched free of charge each time.
	if (!OwnsAircraft(Game, Aircraft))
	{
		// Tested again at the pick, because the row was enabled with the cash of the moment the
		// page was built.
		if (Game.Cash < Aircraft.Price)
		{
			return ShowOutcome(PC, false, "NOT ENOUGH CASH");
		}
		// Cash and item both change before SyncProfile, so the profile is never synced with one
		// and not the other.
		Game.Cash -= Aircraft.Price;
		Game.Items.Add(FString("aircraft_") + Aircraft.Id, 1);
		Game.SyncProfile();
		Game.Feed(FString::Printf("BOUGHT A %s", Aircraft.Label));
	}
	LaunchAircraft(PC, Aircraft);
}

void AddAirport(FYorlMenuPage& Page, const FContextRef& Context, const UYorlGame& Game)
{
	Page.Kicker = "DEPARTURES";
	Page.Accent = AirportAccent;
	for (const AYorlPlayerController::FCityRow& City : AYorlPlayerController::Cities())
	{
		const FString To = AYorlPlayerController::MapIdOfLevel(City.Key);
		// The current city is left out. A level outside the city table matches no row, so there
		// all eighteen are offered.
		if (To == Context->MapId)
		{
			continue;
		}
		const int64 Fare = Game.Fare(Context->MapId, To);
		auto Depart = [To, From = Context->MapId](AYorlPlayerController& PC, UYorlGame& Game)
		{
			// The pick passes the two cities and not the fare shown on the row. The flight starts
			// from the callback, after the payment has succeeded; a refusal leaves the menu open
			// with the message.
			Game.PayFare(From, To,
			             [WeakPC = TWeakObjectPtr<AYorlPlayerController>(&PC), To](bool bOk, const FString& Message)
			             {
				             if (!WeakPC.IsValid())
				             {
					             return;
				             }
				             if (bOk)
				             {
					             return WeakPC->Fly(To);
				             }
				             ShowOutcome(*WeakPC, false, Message);
			             });
		};
		Page.Rows.Add(Row(City.Value, "One way · departs now", UYorlGame::Money(Fare), Game.Cash >= Fare,
		                  Picking(Context, Depart)));
	}
	for (const FYorlAircraft& Aircraft : Air)
	{
		const bool bOwned = OwnsAircraft(Game, Aircraft);
		const FString Sub = bOwned               ? FString("Yours - wheeled out and fuelled")
		                    : Aircraft.Kind == 1 ? FString("Hovers  ·  SPACE up, SHIFT down")
		                                         : FString("Needs a run-up  ·  SPACE climbs");
		// Aircraft refers to an element of the constant table Air, so the pick may hold it by
		// reference after this loop has ended and the menu has closed.
		Page.Rows.Add(Row(FString::Printf("HANGAR  ·  %s", Aircraft.Label), Sub,
		                  bOwned ? FString("FLY") : UYorlGame::Money(Aircraft.Price),
		                  bOwned || Game.Cash >= Aircraft.Price,
		                  Picking(Context, [&Aircraft](AYorlPlayerController& PC, UYorlGame& Game)
		                          { BuyAndLaunch(PC, Game, Aircraft); })));
	}
}

void AddGunsmith(FYorlMenuPage& Page, const FContextRef& Context, const UYorlGame& Game)
{
	Page.Kicker = "GUNSMITH";
	Page.Accent = GunsmithAccent;
	for (const FYorlWeapon& Weapon : Game.Weapons)
	{
		// A weapon without a positive cost is not for sale and gets no row, not even for a refill.
		if (Weapon.Cost <= 0)
		{
			continue;
		}
		const bool bOwned = Game.Inventory.Contains(Weapon.Id);
		const int32* Rounds = Game.Ammo.Find(Weapon.Id);
		// An owned weapon without an ammo entry shows 0 rounds. Damage is cut to a whole number,
		// so 12.9 reads as 12.
		const FString Sub = bOwned ? FString::Printf("Yours · %d rounds · ENTER to refill", Rounds ? *Rounds : 0)
		                           : FString::Printf("%d damage", static_cast<int32>(Weapon.Dmg));
		// bOwned is fixed when the page is built and decides what the pick buys. After a purchase
		// Reporting builds the page again, and the row changes from the price to REFILL. Refill
		// rows stay enabled whatever the cash, so it is left to BuyAmmo to report the outcome.
		Page.Rows.Add(
		    Row(Weapon.Name, Sub, bOwned ? FString("REFILL") : UYorlGame::Money(Weapon.Cost),
		        bOwned || Game.Cash >= Weapon.Cost,
		        Picking(Context, [Id = Weapon.Id, bOwned, Context](AYorlPlayerController&, UYorlGame& Game)
		                { bOwned ? Game.BuyAmmo(Id, Reporting(Context)) : Game.BuyWeapon(Id, Reporting(Context)); })));
	}
}

void AddCarDealer(FYorlMenuPage& Page, const FContextRef& Context, const UYorlGame& Game)
{
	Page.Kicker = "AUTO LOT";
	Page.Accent = DealerAccent;
	for (const FYorlCarModel& Model : Game.CarModels)
	{
		// A model without a label is listed under its id.
		Page.Rows.Add(Row(Model.Label.IsEmpty() ? Model.Id : Model.Label,
		                  FString::Printf("Top speed %d", Model.MaxSpeed), UYorlGame::Money(Model.Price),
		                  Game.Cash >= Model.Price,
		                  Picking(Context, [Id = Model.Id, Context](AYorlPlayerController&, UYorlGame& Game)
		                          { Game.BuyVehicle(Context->MapId, Id, Reporting(Context)); })));
	}
}

void AddClinic(FYorlMenuPage& Page, const FContextRef& Context, const UYorlGame& Game)
{
	Page.Kicker = "CLINIC";
	Page.Accent = ClinicAccent;
	const int64 Fee = Context->Building.ServicePrice;
	// A fee below 1 reads FREE. The pick hands over the building and not the fee shown here.
	Page.Rows.Add(Row("Patch me up", "Back to full health", Fee < 1 ? FString("FREE") : UYorlGame::Money(Fee),
	                  Game.Cash >= Fee,
	                  Picking(Context, [Context](AYorlPlayerController&, UYorlGame& Game)
	                          { Game.Heal(Context->Building, Reporting(Context)); })));
}

void AddMarket(FYorlMenuPage& Page, const FContextRef& Context, const UYorlGame& Game)
{
	const FYorlBuilding& Building = Context->Building;
	const bool bButcher = Building.Service == "butcher";
	Page.Kicker = bButcher ? "BUTCHER" : "MARKET";
	Page.Accent = MarketAccent;
	// A butcher buys the haul whatever its building type; a market or shop does so only if it is
	// one of these three types. With an empty bag the row stays visible but disabled.
	if (bButcher || IsAny(Building.Type, {"market_hall", "trading_post", "ranger_camp"}))
	{
		const int32 Haul = Game.HaulCount();
		Page.Rows.Add(Row("Sell your haul", FString::Printf("%d things in your bag", Haul), "SELL", Haul > 0,
		                  Picking(Context, [Context](AYorlPlayerController&, UYorlGame& Game)
		                          { Game.SellLoot(Reporting(Context)); })));
	}
	for (const FYorlItem& Item : Game.ItemDefs)
	{
		if (Item.Price <= 0)
		{
			continue;
		}
		FString Sub = FirstChars(Item.Desc, ItemDescChars);
		// The count is added after the description has been cut to 60 characters, so a long
		// description cannot push it out. An entry of 0 adds nothing, like a missing one.
		if (const int32* Held = Game.Items.Find(Item.Id); Held && *Held != 0)
		{
			Sub += FString::Printf(" · you have %d", *Held);
		}
		Page.Rows.Add(Row(Item.Label, Sub, UYorlGame::Money(Item.Price), Game.Cash >= Item.Price,
		                  Picking(Context, [Id = Item.Id, Context](AYorlPlayerController&, UYorlGame& Game)
		                          { Game.BuyItem(Id, Reporting(Context)); })));
	}
}

void AddPlain(FYorlMenuPage& Page, const FContextRef& Context, const UYorlGame& Game)
{
	const FYorlBuilding& Building = Context->Building;
	Page.Kicker = Building.ServiceLabel.IsEmpty() ? Building.Name : Building.ServiceLabel.ToUpper();
	// Replaces the cash line set by BuildMenu with one that has the address as well. This page
	// adds no rows of its own; they come from AddProperty or from the fallback row.
	Page.Subtitle = FString::Printf("%s  ·  Your cash: %s", Building.Address, UYorlGame::Money(Game.Cash));
}

void AddProperty(FYorlMenuPage& Page, const FContextRef& Context, const UYorlGame& Game)
{
	const FYorlBuilding& Building = Context->Building;
	// The page offers either the sale or the purchase, never both; the rebuild after a deal
	// switches from one to the other.
	if (Game.Owns(Context->MapId, Building.Id))
	{
		Page.Rows.Add(Row("This is yours", "ENTER to sell it back", "SELL", true,
		                  Picking(Context, [Context](AYorlPlayerController&, UYorlGame& Game)
		                          { Game.SellProperty(Context->MapId, Context->Building, Reporting(Context)); })));
		return;
	}
	// The income is multiplied before it is cut to a whole number: 0.5 gives 30 a minute, where
	// cutting first would give 0.
	Page.Rows.Add(
	    Row(FString::Printf("Buy %s", Building.Name),
	        FString::Printf("Pays about %s a minute", UYorlGame::Money(static_cast<int64>(Building.Income * 60.0))),
	        UYorlGame::Money(Building.BasePrice), Game.Cash >= Building.BasePrice,
	        Picking(Context, [Context](AYorlPlayerController&, UYorlGame& Game)
	                { Game.BuyProperty(Context->MapId, Context->Building, Reporting(Context)); })));
}

// The menu of the building as the player's state has it now.
FYorlMenuPage BuildMenu(const FContextRef& Context)
{
	FYorlMenuPage Page;
	const UYorlGame* Game = Context->Game.Get();
	// The controller is tested as well because AddExchange reads its offers without a test of its
	// own.
	if (!Game || !Context->PC.IsValid())
	{
		return Page;
	}
	const FYorlBuilding& Building = Context->Building;
	Page.Title = Context->Label;
	// Set before the branches so that AddExchange and AddPlain can replace it; the other pages
	// keep this line.
	Page.Subtitle = FString::Printf("Your cash: %s", UYorlGame::Money(Game->Cash));
	// The first match wins, and the tests mix service, type and the airport flag. A building of
	// type stock_exchange with bAirport set gets the trading floor and no departures, so moving a
	// branch can change which menu it opens.
	if (Building.Service == "exchange")
	{
		AddExchange(Page, Context, *Game);
	}
	else if (Building.Service == "casino" || IsAny(Building.Type, {"casino_palace", "oldvegas_casino"}))
	{
		AddCasino(Page, Context);
	}
	else if (Building.Type == "stock_exchange")
	{
		AddStockExchange(Page, Context);
	}
	else if (Building.bAirport || Building.Service == "airport")
	{
		AddAirport(Page, Context, *Game);
	}
	else if (Building.Service == "weapons")
	{
		AddGunsmith(Page, Context, *Game);
	}
	else if (Building.Service == "car_sale")
	{
		AddCarDealer(Page, Context, *Game);
	}
	else if (IsAny(Building.Service, {"heal", "hospital"}))
	{
		AddClinic(Page, Context, *Game);
	}
	else if (IsAny(Building.Service, {"market", "butcher", "shop"}))
	{
		AddMarket(Page, Context, *Game);
	}
	else
	{
		AddPlain(Page, Context, *Game);
	}
	// Independent of the branch taken above, so a casino or clinic with a price can be bought too,
	// with that row after its services.
	if (Building.BasePrice >= 1)
	{
		AddProperty(Page, Context, *Game);
	}
	// Reached by a plain building that is not for sale, or by an exchange with no active job and
	// no offers. The row is disabled, so it needs no pick.
	if (Page.Rows.IsEmpty())
	{
		Page.Rows.Add(Row("Nothing for you here", "", "", false, nullptr));
	}
	return Page;
}
} // namespace

void AYorlPlayerController::OpenBuilding(const FYorlBuilding& Building)
{
	UYorlGame* Game = GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlGame>() : nullptr;
	if (!Game)
	{
		return;
	}
	// One context serves every rebuild of this menu: building, map id and label stay as they were
	// at opening, while cash and ownership are read anew from the game each time.
	const FContextRef Context =
	    MakeShared<FMenuContext>(FMenuContext{this, Game, Building, CurrentMapId(), UYorlGame::DisplayName(Building)});
	if (Building.Service == "exchange")
	{
		// Made once for each opening, and before the builder first runs, since AddExchange lists
		// whatever Offers holds.
		Offers = Game->MakeOffers(Context->MapId, MyPx());
	}
	// Kept on the controller so that ShowOutcome can describe the same building again after a
	// pick; CloseMenu drops it.
	MenuBuilder = [Context] { return BuildMenu(Context); };
	ShowMenu(MenuBuilder());
}
