#pragma once

#include "Backend/YorlSnapshot.h"
#include "CoreMinimal.h"
#include "YorlBeast.h"
#include "YorlCrowd.h"
#include "YorlPed.h"
#include "YorlPolice.h"
#include "YorlTraffic.h"
#include "YorlWorldContext.h"

struct FYorlCity;
class UYorlGame;
class UYorlNet;

// The simulation of the world around the player: walkers, idle people at hangouts, gang members, beasts, mission
// characters and the shots they fire, with the traffic (FYorlTraffic), the police (FYorlPolice) and the crowd
// spacing (FYorlCrowd) it composes; those get the people, the traffic and a FYorlWorldContext from it and know
// nothing of it, so the includes run one way: local world > police > traffic > context > city.
// Plain logic on the city, the backend client (the player's health and wanted level) and the game state; owned
// by value by the level's world director, reset once per level and stepped every frame. Positions are map units
// (a tile is 32), times seconds.
//
// Random draws come from RandomSource (the C library's rand() when unset), "now" from FPlatformTime, so tests
// script the one and drive the other's virtual clock.
struct FYorlLocalWorld
{
	using FPed = FYorlPed;
	using FCar = FYorlCar;
	using FBeast = FYorlBeast;

	// One shot tracer in flight.
	struct FShot
	{
		double X = 0.0;
		double Y = 0.0;
		double VX = 0.0;
		double VY = 0.0;
		float Life = 0.f;
	};

	// The city simulated; not owned.
	const FYorlCity* City = nullptr;
	FString CityId;
	TArray<FPed> Peds;
	TArray<FShot> Shots;
	FYorlTraffic Traffic;
	FYorlPolice Police;
	// Every person, beast and car takes the next id; ids are never reused.
	int64 NextId = 900000;
	// Seconds since the player was last hurt.
	float RegenTimer = 0.f;
	float SpawnTimer = 0.f;
	float BeastTimer = 0.f;
	// The game state given to the last step; Crime falls back on it. Not owned.
	UYorlGame* Game = nullptr;
	// The player's position at the previous step.
	FVector2D LastPos{0.0, 0.0};
	// The last mission whose characters were spawned.
	FString MissionId;
	bool bAmbushDone = false;
	// Attackers of the current protection job still to come.
	int32 WaveLeft = 0;
	// The player's position given to the last step.
	FVector2D PlayerPos{0.0, 0.0};

	// Returns the next raw draw, as rand() would; unset means rand().
	TFunction<int32()> RandomSource;

	// Starts a level: the city and its map id; people, cars and shots are emptied. Ids, timers, heat and the
	// mission state carry over.
	void Reset(const FYorlCity* InCity, const FString& InCityId);

	// One frame of dt seconds (the caller caps it at 0.1) around the player's position. Net holds the player's
	// status; Game (may be null) gets rewards, fines, feed lines and the mission characters. With no city, a
	// city whose tiles do not cover its grid or no backend client only the map id and time are returned.
	FYorlSnapshot Step(float Dt, FVector2D Player, UYorlNet* Net, UYorlGame* InGame);

	// The player hit NPC NpcId for Damage. Unknown ids are ignored.
	void Hit(int64 NpcId, int32 Damage, UYorlNet* Net, UYorlGame* InGame);

	// A crime reported around the player (see FYorlPolice::Crime). A null InGame means the game of the last step.
	void Crime(const FString& Kind, int32 Stars, UYorlNet* Net, UYorlGame* InGame);

	// A point on a walkway between RMin and RMax from Centre, or Centre itself when 40 tries find none.
	FVector2D RandomSidewalkNear(FVector2D Centre, float RMin, float RMax);
	// The next walking target from P: 2 to 7 cells along the walkway, or P itself when boxed in.
	FVector2D NextAlongSidewalk(FVector2D P);

private:
	// The city, draws and ids for the call under way; City must be set.
	FYorlWorldContext Context() { return FYorlWorldContext{*City, RandomSource, NextId}; }
	float Draw() { return Context().Draw(); }
	FVector2D Scatter(FVector2D Centre, float Spread) { return Context().Scatter(Centre, Spread); }
	FPed& AddPed(const FString& Kind, FVector2D Position);

	void CullPeople(FVector2D Player);
	void SpawnPeople(FVector2D Player);
	void StepBeasts(float Dt, FVector2D Player);
	// Every person acts (a hostile one in range mauls or fights, a civilian flees or startles, the rest walk) and
	// is written to the snapshot.
	void ActPeople(float Dt, FVector2D Player, UYorlNet& Net, FYorlSnapshot& Snapshot);
	void Maul(FPed& Ped, const FBeast& Beast, double Distance, float Dt, FVector2D Player, UYorlNet& Net);
	void Fight(FPed& Ped, bool bHoldsFire, double Distance, float Dt, FVector2D Player, UYorlNet& Net);
	void Flee(FPed& Ped, float Dt, FVector2D Player);
	void Wander(FPed& Ped, bool bBeast, float Dt);
	static FYorlNpcSnap SnapOf(const FPed& Ped, bool bAims);
	// Spreads the crowd and moves the people's snapshot entries with them.
	void SpreadPeople(FYorlSnapshot& Snapshot);
	void FlyShots(float Dt, FYorlSnapshot& Snapshot);
	void Regenerate(float Dt, UYorlNet& Net);
	void HurtPlayer(UYorlNet& Net, int32 Damage);
	void PayKill(const FPed& Victim, UYorlGame& Paying);

	void StepMission(FVector2D Player, UYorlGame& Playing);
	void SetUpMission(UYorlGame& Playing);
	FPed& SpawnMissionNpc(const FString& Kind, FVector2D Position, bool bListed, bool bHostile, UYorlGame& Playing);

	// An open cell for a beast: beast ground in the grid that no building covers.
	bool IsOpenGround(FVector2D Point) const;

	FYorlCrowd Crowd;
	// Where cruisers let their cops out during the drive, kept between steps so that it allocates nothing.
	TArray<FYorlCopDrop> CopDrops;
};
