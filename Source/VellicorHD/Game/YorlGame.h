#pragma once

#include "City/YorlBuilding.h"
#include "City/YorlCity.h"
#include "CoreMinimal.h"
#include "GameInstanceSubsystem.h"
#include "Vector2D.h"
#include "YorlCarModel.h"
#include "YorlEdu.h"
#include "YorlItem.h"
#include "YorlJob.h"
#include "YorlMission.h"
#include "YorlStock.h"
#include "YorlStory.h"
#include "YorlTeamSpirit.h"
#include "YorlWeapon.h"

class FJsonObject;
class UGameInstance;

// Everything the game knows between levels: the catalogues and cities read from "cities.json" and
// "catalog.json" at start-up, the player's profile as the backend last reported it, the economy, career,
// mission and story state, and the HUD's feed and title card. Other code finds it through the game instance
// each time it needs it. Map keys compare without regard to case.
class UYorlGame : public UGameInstanceSubsystem
{
public:
	int64 Cash = 0;
	// Weapon ids owned.
	TArray<FString> Inventory;
	// Rounds per weapon id.
	TMap<FString, int32> Ammo;
	// Item counts, the profile flags ("story_chapter", "story_open", "intro_seen") and the spirit-team entries.
	TMap<FString, int32> Items;
	// Owned buildings as map id + "#" + building id.
	TSet<FString> Owned;
	// The held weapon id.
	FString Weapon = "fists";
	// The current city; set by flights and sent with every profile sync, never read back.
	FString CurrentMapId = "zaziroradoz";
	// A profile has been read or made.
	bool bProfileLoaded = false;
	// The current job id; empty for none.
	FString Job;
	// The education level reached, an index into EduSteps.
	int32 Education = 0;
	// Seconds studied towards the next level.
	float StudyProgress = 0.f;
	// Enrolled in the next level.
	bool bEnrolled = false;
	TArray<FYorlTeamSpirit> Team;
	// The active mission.
	FYorlMission Mission;
	// The mission status line for the HUD.
	FString StatusLine;
	// NPCs the player killed since start-up; not saved.
	int32 Kills = 0;
	// Seconds worked since the last wage request.
	float WorkTimer = 0.f;
	// The job line for the HUD while the player is at a workplace.
	FString JobLabel;
	// The last stock feed.
	TArray<FYorlStock> Stocks;
	// Shares held and the average price paid, per ticker.
	TMap<FString, double> Holdings;
	TMap<FString, double> Basis;
	// Platform time of the last stock feed.
	double StocksAt = 0.0;
	// The HUD feed as (platform time, text), oldest first, at most six lines.
	TArray<TPair<double, FString>> FeedLines;
	// The HUD title card and the platform time at which it was set.
	FString CardTitle;
	FString CardSubtitle;
	double CardTime = 0.0;
	// The cities by map id. Pointers from Find stay valid: cities are added only while the data loads.
	TMap<FString, FYorlCity> Cities;
	// The city of MapId in the game state of Instance; null without a game instance, game state or such a city.
	static FYorlCity* CityOf(const UGameInstance* Instance, const FString& MapId);
	// Sorted by Cost, ascending.
	TArray<FYorlWeapon> Weapons;
	// In file order.
	TArray<FYorlItem> ItemDefs;
	// Sorted by Price, ascending.
	TArray<FYorlCarModel> CarModels;
	// Sorted by PayPerSec, ascending.
	TArray<FYorlJob> Jobs;
	// The education levels in file order, indexed by Education.
	TArray<FYorlEdu> EduSteps;
	// Ticket fare from map id to map id.
	TMap<FString, TMap<FString, int64>> Fares;
	// The profile's owned-building records as received.
	TArray<TSharedPtr<FJsonObject>> GlobalOwned;

	// Initialises after the backend client and loads the data files.
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;

	// Reads "cities.json" and "catalog.json" from the "Data" folder of the project's content folder and runs the
	// road passes on every city. A missing or broken file leaves what it would fill empty. A city with a width or
	// height below 0 or above MaxGridSize, or with "tiles" that is not Base64 text, is skipped with a warning.
	void LoadData();

	// The ticket fare from one map id to another, or DefaultFare when the table has no such pair.
	int64 Fare(const FString& From, const FString& To) const;

	// The building of the city nearest to Point (map units; 0 inside a rectangle) if it is strictly closer than
	// Radius; of equally near buildings the first in the city's list. Null for an unknown city.
	const FYorlBuilding* BuildingNear(const FString& MapId, FVector2D Point, float Radius) const;

	// Appends a timed line to the HUD feed, dropping the oldest beyond six.
	void Feed(const FString& Text);

	// Sets the HUD title card, replacing the one shown, timed from now.
	void ShowCard(const FString& Title, const FString& Subtitle);

	// The catalogue job with this id, or null.
	const FYorlJob* JobDef(const FString& JobId) const;

	static constexpr int64 DefaultFare = 1500;
	static constexpr int32 MaxGridSize = 4096;
	static constexpr int32 MaxFeedLines = 6;

	// How a player's action reports back, exactly once: success and a short upper-case line for the status line
	// of a menu, the phone or the stock board.
	using FOperationDone = TFunction<void(bool bOk, const FString& Message)>;

	// --- Profile and sync ---

	// Requests the whole profile and reads it. A backend without a profile for this player gets a new one
	// ($100,000 and bare fists), after which the profile is requested again.
	void LoadProfile();
	// Applies a profile object of the backend and marks the profile loaded. While changes made here wait to be
	// sent (see SyncProfile) they stay as they are, and only the cash, owned buildings and portfolio are taken.
	void ReadProfile(const TSharedPtr<FJsonObject>& Profile);
	// Replaces the holdings and basis with those of a portfolio object.
	void ReadPortfolio(const TSharedPtr<FJsonObject>& Portfolio);
	// Sends the whole profile; the cash of the reply counts from then on. While a transaction of the game state
	// (or a profile reload) awaits its reply, the sync waits and goes out, built from the state then, as soon as
	// the last of them is answered, so that it cannot undo what they did.
	void SyncProfile();
	// A reward the world claims from the backend (a doll, a stunt, a rampage), as a POST transaction of the game
	// state: syncs wait until it is answered, and a successful reply's cash is taken as the game state's own
	// transactions take it. OnReply then runs with the reply, while the game state lives.
	void ClaimReward(const FString& Path, TSharedPtr<FJsonObject> Body,
	                 TFunction<void(bool bOk, int32 Status, TSharedPtr<FJsonObject> Reply)> OnReply);

	// --- Economy ---

	// The gunsmith: buys a weapon with half a magazine and holds it at once.
	void BuyWeapon(const FString& WeaponId, FOperationDone Done);
	// Fills the magazine of an owned weapon: about a tenth of the weapon for a full load, never less than $10.
	void BuyAmmo(const FString& WeaponId, FOperationDone Done);
	void BuyItem(const FString& ItemId, FOperationDone Done);
	// The clinic: charges its service price and restores the player's hit points.
	void Heal(const FYorlBuilding& Clinic, FOperationDone Done);
	// Pays the ticket between two cities and makes the destination the current city.
	void PayFare(const FString& From, const FString& To, FOperationDone Done);
	// The fare of a cab ride: within a city by the distance in tiles, to another city half the ticket (at least
	// $200).
	int64 CabFare(const FString& From, const FString& To, float Tiles) const;
	void PayCab(int64 Price, FOperationDone Done);
	// Backend transactions: nothing changes before the reply. Buildings, vehicles and the loot sale then reload
	// the whole profile.
	void BuyProperty(const FString& MapId, const FYorlBuilding& Building, FOperationDone Done);
	void SellProperty(const FString& MapId, const FYorlBuilding& Building, FOperationDone Done);
	void BuyVehicle(const FString& MapId, const FString& ModelId, FOperationDone Done);
	// Replaces Stocks with a new feed (sorted by ticker); Done runs after every reply, failed ones included.
	void RefreshStocks(TFunction<void()> Done);
	void TradeShares(const FString& Ticker, int32 Quantity, bool bBuy, FOperationDone Done);
	void RobTill(const FString& MapId, const FYorlBuilding& Building, FVector2D Position, FOperationDone Done);
	void Mug(const FString& MapId, int64 NpcId, FVector2D Position, FOperationDone Done);
	// Offers every item held except aircraft, the story flags and the spirit team. The backend buys what its copy
	// of the profile holds and names the counts it bought under "sold"; those, and only those, leave Items.
	void SellLoot(FOperationDone Done);
	// How many things SellLoot would offer: the counts above 0 of every item it does not keep back.
	int32 HaulCount() const;
	// Whether Owned holds the building as map id + "#" + building id.
	bool Owns(const FString& MapId, int32 BuildingId) const;
	// An amount of cash as "$" and the culture-grouped whole number, as every cash text of the game shows it.
	static FString Money(int64 Amount);
	// How the game names a building to the player: its title, or its name when it has none.
	static FString DisplayName(const FYorlBuilding& Building);

	// --- Rewards and fines of the world ---

	// Pays Reward for a kill by the player, counts the kill and syncs the profile; the cash and the count stop at
	// their largest values.
	void RewardKill(int64 Reward);
	// Takes Fine from the cash, never below 0, and syncs the profile.
	void PayFine(int64 Fine);

	// --- Missions, spirit team and story ---

	// At most three offers of the exchange (a delivery, a hit, and a heist or protection job) from the city's
	// buildings; none when every building is within 500 map units of Position.
	TArray<FYorlMission> MakeOffers(const FString& MapId, FVector2D Position) const;
	// Starts the offer (or story mission) with the backend; it becomes the active Mission on success.
	void TakeMission(const FYorlMission& Offer, FOperationDone Done);
	// Drops the active mission, if any.
	void AbandonMission();
	// The per-frame mission logic: the status line, deadlines, the heist's vault and getaway, and the claim once
	// the mission is done. NpcIds are the NPCs of the current world snapshot. A hit, protection job or heist
	// counts its characters as dealt with only once the local world has spawned them (BeginMissionCast) and
	// reported every listed one defeated: characters that no level has spawned yet, or that a level left behind
	// alive, never count as done.
	void TickMission(float DeltaTime, const FString& MapId, FVector2D Position, const TSet<int64>& NpcIds);
	// The local world spawns the active mission's characters anew: the list of those to defeat and the record of
	// which fell start empty, and the mission counts as cast.
	void BeginMissionCast();
	// The local world spawned a character of the active mission that must be defeated.
	void ListMissionNpc(int64 NpcId);
	// The local world found a listed character of the active mission fallen in the level that spawned it. Ids that
	// are not listed are ignored.
	void MissionNpcDefeated(int64 NpcId);
	// Adds a caught spirit at level 1; false when the team already has three.
	bool AddToTeam(const FString& SpiritId);
	// Adds experience to the member at Position; a level is gained at Level * 12 (at most 1000, the most a saved
	// team entry can hold).
	void SpiritXp(int32 Position, int32 Experience);
	// Writes the team into Items as "team_<position>_<id>" = Level * 1000 + Xp and syncs the profile.
	void SaveTeam();
	// The current story chapter, counted from 0.
	int32 StoryChapter() const;
	// The mission of a story chapter in the city, with its destination and the destination's name in OutDestName.
	FYorlMission StoryMission(const FYorlChapter& Chapter, const FString& MapId, FVector2D Position,
	                          FString& OutDestName) const;
	// Completes the current chapter, paying Reward when it is above 0.
	void AdvanceStory(int64 Reward);

	// --- Career ---

	void ApplyJob(const FString& JobId, FOperationDone Done);
	// Pays the tuition of the next education step; the step is studied at any library.
	void Enroll(FOperationDone Done);
	// Study and work for one frame at Building (the building the player stands at, or null); a wage is requested
	// for every 15 s worked.
	void TickCareer(float DeltaTime, const FString& MapId, const FYorlBuilding* Building, FVector2D Position);

	static constexpr int32 MaxTeam = 3;
	static constexpr float WageEvery = 15.f;

private:
	void LoadCities(const FJsonObject& Root);
	void LoadCatalog(const FJsonObject& Root);

	// Calls Done, when there is one, with the outcome of an operation.
	static void Report(const FOperationDone& Done, bool bOk, const FString& Message);

	using FReplyHandler = TFunction<void(bool bOk, int32 Status, TSharedPtr<FJsonObject> Reply)>;

	// Sends a request whose reply reaches OnReply only while the game state lives.
	void Send(const FString& Method, const FString& Path, TSharedPtr<FJsonObject> Body, FReplyHandler OnReply);
	// Sends a request that changes the backend's copy of the profile; syncs wait until it is answered.
	void Transact(const FString& Method, const FString& Path, TSharedPtr<FJsonObject> Body, FReplyHandler OnReply);
	// Takes the backend's cash from a reply that holds one, keeping the local changes that still wait to be sent.
	void TakeBackendCash(const FJsonObject& Reply);
	// Adds Amount to Cash, stopping at the int64 bounds.
	void AddCash(int64 Amount);
	void StartNewProfile();
	void ReadPlayerState(const FJsonObject& Profile);
	void ReadOwned(const FJsonObject& Profile);
	void RebuildTeam();
	// Rewrites the "team_" entries of Items from Team.
	void WriteTeamEntries();
	void RemoveSold(const FJsonObject& SoldCounts);
	void DropMission();
	// The mission's characters were spawned and every listed one was reported defeated.
	bool IsMissionCastDefeated() const;
	void ClaimMission(const FString& MapId, FVector2D Position);
	void OnMissionClaimed(bool bOk, const TSharedPtr<FJsonObject>& Reply);

	// Requests of the game state that change the backend's copy of the profile and await their reply.
	int32 TransactionsInFlight = 0;
	// Syncs sent and not yet answered; only the reply to the newest one is taken.
	int32 SyncsInFlight = 0;
	// A sync waits for TransactionsInFlight to reach 0.
	bool bSyncHeld = false;
	// The cash as the backend has it, or will once the syncs sent are answered; Cash minus it is what changed
	// here since.
	int64 SettledCash = 0;
};
