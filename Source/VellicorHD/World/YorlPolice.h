#pragma once

#include "CoreMinimal.h"
#include "YorlPed.h"
#include "YorlTraffic.h"
#include "YorlWorldContext.h"

class UYorlGame;
class UYorlNet;

// Crimes, heat and the wanted level, and the police who answer them: cruisers, foot cops, the search that drops
// stars out of sight, the arrest at one star and the clear-up once the player is no longer wanted. Owned by
// value by FYorlLocalWorld, which passes it the people and the traffic it acts on; the wanted level and the
// "seen" flag live in UYorlNet, the fine in UYorlGame.
class FYorlPolice
{
public:
	// More police than this are never on foot at once, and cops farther than CopCullRange are culled.
	static constexpr int32 MaxCops = 6;
	static constexpr double CopCullRange = 2400.0;
	// Cruisers out at once, at most; fewer at a lower wanted level.
	static constexpr int32 MaxCruisers = 3;

	// The accumulated severity of the player's crimes.
	float Heat = 0.f;
	// Seconds until the next star is dropped.
	float SearchTimer = 0.f;
	float PoliceCarTimer = 0.f;
	float CopTimer = 0.f;
	// Seconds a cop has stood by the still player at one star.
	float BustTimer = 0.f;
	// Seconds during which civilians near the player flee.
	float GunfireAlert = 0.f;

	// A crime of Kind ("publicDischarge", "theft", "assault", "mugging", "copAssault", "civilianKill",
	// "copKill", "robbery", "heist" or another, weighed by Stars) seen by the people around the player turns
	// into heat and stars; Informed (may be null) gets the feed line of a rise. With no Net only the gunfire
	// alert is raised.
	void Crime(const FString& Kind, int32 Stars, UYorlNet* Net, UYorlGame* Informed, const TArray<FYorlPed>& Peds,
	           FVector2D Player);

	// The police block of one frame: sends cruisers and foot cops while the player is wanted, drops stars out of
	// sight, arrests at one star (when Game is given) and clears up at level 0. LastPlayer is the player's
	// position at the previous frame.
	void Step(float Dt, FVector2D Player, FVector2D LastPlayer, UYorlNet& Net, UYorlGame* Game, TArray<FYorlPed>& Peds,
	          FYorlTraffic& Traffic, const FYorlWorldContext& Context);
	// The gunfire alert runs down by Dt.
	void EaseAlert(float Dt);

	// Two cops get out of a cruiser at Drop, heading for the player, as far as MaxCops allows; "POLICE!" goes to
	// Game's feed when one did.
	void LetCopsOut(const FYorlCopDrop& Drop, FVector2D Player, TArray<FYorlPed>& Peds, UYorlGame* Game,
	                const FYorlWorldContext& Context);
	// Sends one foot cop to the player from a walkway 500 to 800 away, unless MaxCops are out.
	void SpawnCop(FVector2D Player, TArray<FYorlPed>& Peds, const FYorlWorldContext& Context);
	// Sends a cruiser from a road 800 to 1250 away; false when 40 tries find no place.
	bool SpawnPoliceCar(FVector2D Player, FYorlTraffic& Traffic, const FYorlWorldContext& Context);

private:
	// Adds a cop heading for the player; false when MaxCops are already out.
	static bool AddCop(FVector2D Position, FVector2D Player, float AttackTimer, TArray<FYorlPed>& Peds,
	                   const FYorlWorldContext& Context);
	void Bust(UYorlNet& Net, UYorlGame& Busting);
	void ClearPolice(UYorlNet& Net, TArray<FYorlPed>& Peds, FYorlTraffic& Traffic);
	void Search(float Dt, bool bSeen, UYorlNet& Net, UYorlGame* Game);
	void Send(FVector2D Player, int32 Level, TArray<FYorlPed>& Peds, FYorlTraffic& Traffic,
	          const FYorlWorldContext& Context);
};
