#pragma once

#include "CoreMinimal.h"
#include "GameInstanceSubsystem.h"
#include "Vector2D.h"
#include "YorlBuilding.h"
#include "YorlCarModel.h"
#include "YorlCity.h"
#include "YorlEdu.h"
#include "YorlItem.h"
#include "YorlJob.h"
#include "YorlMission.h"
#include "YorlStock.h"
#include "YorlTeamSpirit.h"
#include "YorlWeapon.h"

class FJsonObject;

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

private:
	void LoadCities(const FJsonObject& Root);
	void LoadCatalog(const FJsonObject& Root);
};
