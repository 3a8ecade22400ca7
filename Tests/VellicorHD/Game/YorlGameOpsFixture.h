#pragma once

#include "Backend/YorlBackendFixture.h"
#include "Culture.h"

// A game over a small fixture world: the start city with one building of each kind the operations need, a city
// whose buildings all stand near its centre, and one with a single far building; a catalogue with a few weapons,
// items, a car, four jobs and three education steps. The save starts with $100,000; every game runs offline.
class FGameOpsTest : public FBackendTest
{
protected:
	// The result an operation reported, and how often.
	struct FOutcome
	{
		int32 Calls = 0;
		bool bOk = false;
		FString Message;
	};

	void SetUp() override
	{
		FBackendTest::SetUp();
		FCulture::SetCurrent(FCulture::English());
		WriteFile(ProjectDir + "/Content/Data/cities.json", Cities);
		WriteFile(ProjectDir + "/Content/Data/catalog.json", Catalog);
	}

	// Starts the game on the given save (or the fixture's) and lets the profile load.
	void Play(const std::string& Save = StartSave)
	{
		WriteFile(SavedPath("yorl-story-save.json"), Save);
		Restart();
	}

	// A new game instance on the same save, as at the next start of the program.
	void Restart()
	{
		StartGame("-offline");
		Tick();
		ASSERT_TRUE(Game()->bProfileLoaded);
	}

	static UYorlGame::FOperationDone Into(FOutcome& Outcome)
	{
		return [&Outcome](bool bOk, const FString& Message)
		{
			++Outcome.Calls;
			Outcome.bOk = bOk;
			Outcome.Message = Message;
		};
	}

	// The save as the file holds it now.
	TSharedPtr<FJsonObject> SavedProfile() const { return Parse(FString(ReadFile(SavedPath("yorl-story-save.json")))); }
	double SavedCash() const { return SavedProfile()->GetNumberField("cash"); }

	const FYorlBuilding& Building(const FString& MapId, int32 Id) const
	{
		const FYorlBuilding* Found = Game()->Cities.FindChecked(MapId).Buildings.FindByPredicate(
		    [Id](const FYorlBuilding& Candidate) { return Candidate.Id == Id; });
		check(Found);
		return *Found;
	}

	bool Fed(const FString& Line) const
	{
		return Game()->FeedLines.ContainsByPredicate([&Line](const TPair<double, FString>& Fed)
		                                             { return Fed.Value.Equals(Line, ESearchCase::CaseSensitive); });
	}

	// The amount of a cash text such as "+$1,250".
	static int64 AmountIn(const FString& Text)
	{
		int64 Amount = 0;
		for (const char Character : Text)
		{
			Amount = Character >= '0' && Character <= '9' ? Amount * 10 + (Character - '0') : Amount;
		}
		return Amount;
	}

	static void Advance(double Seconds) { FPlatformTime::AdvanceVirtualClock(Seconds); }

	static constexpr const char* StartCity = "zaziroradoz";
	// Building ids of the start city.
	static constexpr int32 GunShop = 1, Clinic = 2, Bank = 3, Library = 4, Inn = 5, Warehouse = 6, Market = 7;

	static inline const std::string StartSave =
	    R"({"cash":100000,"inventory":["fists"],"ammo":{},"items":{},"globalOwned":[],"dolls":[],"stunts":[]})";

	static inline const std::string Cities = R"({
"zaziroradoz": {"name": "ZAZIRORADOZ", "spawn": {"x": 16, "y": 16}, "W": 8, "H": 8, "buildings": [
  {"id": 1, "type": "gun_shop", "name": "GUNS", "service": "weapons", "x": 0, "y": 0, "w": 64, "h": 64},
  {"id": 2, "type": "clinic", "name": "CLINIC", "service": "heal", "servicePrice": 300,
   "x": 100, "y": 0, "w": 64, "h": 64},
  {"id": 3, "type": "bank", "name": "BANK", "title": "FIRST TEARS BANK", "service": "bank", "basePrice": 50000,
   "income": 40, "x": 1000, "y": 0, "w": 64, "h": 64},
  {"id": 4, "type": "library", "name": "LIBRARY", "service": "study", "basePrice": 999,
   "x": 0, "y": 2000, "w": 64, "h": 64},
  {"id": 5, "type": "inn", "name": "THE DRIP INN", "x": 900, "y": 100, "w": 64, "h": 64},
  {"id": 6, "type": "warehouse", "name": "DEPOT", "x": 300, "y": 300, "w": 64, "h": 64},
  {"id": 7, "type": "market_hall", "name": "MARKET", "title": "WEEPING MARKET", "x": 2000, "y": 0, "w": 64, "h": 64}]},
"shacks": {"name": "SHACKS", "W": 4, "H": 4, "buildings": [
  {"id": 1, "type": "bank", "name": "SHACK BANK", "x": 100, "y": 100, "w": 32, "h": 32},
  {"id": 2, "type": "inn", "name": "SHACK INN", "x": 200, "y": 0, "w": 32, "h": 32}]},
"nowhere": {"name": "NOWHERE", "W": 4, "H": 4, "buildings": [
  {"id": 1, "type": "diner", "name": "NEAR DINER", "x": 10, "y": 10, "w": 32, "h": 32},
  {"id": -1, "type": "diner", "name": "NO DINER", "x": 5000, "y": 5000, "w": 32, "h": 32},
  {"id": 2, "type": "motel", "name": "LAST MOTEL", "x": 968, "y": -44, "w": 64, "h": 32}]}
})";

	static inline const std::string Catalog = R"({
"weapons": {
  "fists": {"name": "FISTS", "cost": 0, "ammoMax": 0, "dmg": 5},
  "pistol": {"name": "PISTOL", "cost": 1200, "ammoMax": 12, "dmg": 20},
  "derringer": {"name": "DERRINGER", "cost": 500, "ammoMax": 7, "dmg": 15},
  "smg": {"name": "SMG", "cost": 100, "ammoMax": 30, "dmg": 10}},
"items": {
  "medkit": {"label": "MEDKIT", "desc": "Patches you up.", "kind": "heal", "price": 250},
  "rope": {"label": "ROPE", "desc": "Ties things.", "kind": "tool", "price": 40},
  "charm": {"label": "CHARM", "desc": "Not for sale.", "kind": "trinket", "price": 0}},
"cars": {"car_sedan": {"label": "SEDAN", "price": 0, "sellValue": 4200, "accel": 1, "maxSpeed": 2, "turn": 1}},
"jobs": {
  "porter": {"name": "PORTER", "minEdu": 0, "payPerSec": 2.5, "buildingTypes": ["warehouse"]},
  "clerk": {"name": "CLERK", "minEdu": 1, "payPerSec": 4, "buildingTypes": ["bank"]},
  "surgeon": {"name": "SURGEON", "minEdu": 2, "payPerSec": 9, "buildingTypes": ["clinic"]},
  "dean": {"name": "DEAN", "minEdu": 3, "payPerSec": 12, "buildingTypes": ["library"]},
  "intern": {"name": "INTERN", "minEdu": 0, "payPerSec": 0.01, "buildingTypes": ["library"]}},
"edu": [
  {"name": "STREET SMARTS", "studyTime": 0, "tuition": 0},
  {"name": "NIGHT SCHOOL", "studyTime": 30, "tuition": 1500},
  {"name": "TEAR COLLEGE", "studyTime": 60, "tuition": 6000}],
"fares": {"zaziroradoz": {"vegas": 2200, "nowhere": 300, "shacks": 401, "oldtown": 403}}
})";
};
