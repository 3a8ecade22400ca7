#pragma once

#include "Backend/YorlSnapshot.h"
#include "CoreMinimal.h"
#include "YorlPointGrid.h"

struct FYorlCity;
class UYorlGame;
class UYorlNet;

// The simulation of the world around the player: walkers, idle people at hangouts, gang members, beasts,
// traffic, police, mission characters and the shots they fire. Plain logic on the city, the backend client
// (the player's health and wanted level) and the game state; owned by value by the level's world director,
// reset once per level and stepped every frame. Positions are map units (a tile is 32), times seconds.
//
// Random draws come from RandomSource (the C library's rand() when unset), "now" from FPlatformTime, so tests
// script the one and drive the other's virtual clock.
struct FYorlLocalWorld
{
	// One person or beast.
	struct FPed
	{
		int64 Id = 0;
		// "civilian", "gang", "cop", "guard", "hit_target" or a beast kind; compared case-insensitively.
		FString Kind;
		double X = 0.0;
		double Y = 0.0;
		double TargetX = 0.0;
		double TargetY = 0.0;
		float Hp = 0.f;
		float Speed = 0.f;
		// Seconds until it may attack again.
		float AttackTimer = 0.f;
		// Seconds it keeps showing the "fire" pose.
		float PoseTimer = 0.f;
		// Seconds a startled civilian stands and looks.
		float ScareTimer = 0.f;
		// Attacks the player when near.
		bool bHostile = false;
		// Belongs to a mission: never culled, outside the spawn limit, no witness, no crime when hurt.
		bool bMission = false;
		// Stands at a hangout spot and never walks.
		bool bIdle = false;
	};

	// One shot tracer in flight.
	struct FShot
	{
		double X = 0.0;
		double Y = 0.0;
		double VX = 0.0;
		double VY = 0.0;
		float Life = 0.f;
	};

	// One car, traffic or police. X and Y lie on the line of tile centres it drives along; the lane offset
	// puts it on its side of the road.
	struct FCar
	{
		int64 Id = 0;
		FString ModelId;
		double X = 0.0;
		double Y = 0.0;
		// Heading, one of Dirs.
		int32 DirX = 0;
		int32 DirY = 0;
		float CruiseSpeed = 0.f;
		float Speed = 0.f;
		double LaneX = 0.0;
		double LaneY = 0.0;
		bool bPolice = false;
		// Its two cops have got out.
		bool bCopsOut = false;
		// Seconds since they got out.
		float CopsOutTime = 0.f;
	};

	// One kind of beast of the wild maps.
	struct FBeast
	{
		const char* Kind;
		float Hp;
		float Speed;
		// Spawn weight.
		float Weight;
		bool bHostile;
		float Range;
		float Damage;
		float Interval;
	};

	// A unit step on the grid.
	struct FDir
	{
		int32 X;
		int32 Y;
	};

	static const FBeast Beasts[6];
	// (1, 0), (-1, 0), (0, 1), (0, -1), in this order.
	static const FDir Dirs[4];
	static const char* const CarModels[8];

	// More police than this are never on foot at once, and cops farther than CopCullRange are culled.
	static constexpr int32 MaxCops = 6;
	// The traffic spawn tops cars up to this many; cruisers turned into traffic never take it beyond.
	static constexpr int32 MaxTraffic = 9;
	static constexpr double CopCullRange = 2400.0;

	// The city simulated; not owned.
	const FYorlCity* City = nullptr;
	FString CityId;
	TArray<FPed> Peds;
	TArray<FCar> Cars;
	TArray<FShot> Shots;
	// Every person, beast and car takes the next id; ids are never reused.
	int64 NextId = 900000;
	// Seconds until the next star is dropped.
	float SearchTimer = 0.f;
	// Seconds since the player was last hurt.
	float RegenTimer = 0.f;
	float SpawnTimer = 0.f;
	float BeastTimer = 0.f;
	// Seconds during which civilians near the player flee.
	float GunfireAlert = 0.f;
	// The accumulated severity of the player's crimes.
	float Heat = 0.f;
	float PoliceCarTimer = 0.f;
	float CopTimer = 0.f;
	// Seconds a cop has stood by the still player at one star.
	float BustTimer = 0.f;
	// The game state given to the last step; Crime falls back on it. Not owned.
	UYorlGame* Game = nullptr;
	// Cars that are not police, counted each step.
	int32 TrafficCount = 0;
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
	// status; Game (may be null) gets rewards, fines, feed lines and the mission characters. With no city, an
	// empty city or no backend client only the map id and time are returned.
	FYorlSnapshot Step(float Dt, FVector2D Player, UYorlNet* Net, UYorlGame* InGame);

	// The player hit NPC NpcId for Damage. Unknown ids are ignored.
	void Hit(int64 NpcId, int32 Damage, UYorlNet* Net, UYorlGame* InGame);

	// A crime of Kind ("publicDischarge", "theft", "assault", "mugging", "copAssault", "civilianKill",
	// "copKill", "robbery", "heist" or another, weighed by Stars) turns into heat and stars. A null InGame
	// means the game of the last step.
	void Crime(const FString& Kind, int32 Stars, UYorlNet* Net, UYorlGame* InGame);

	// A point on a sidewalk or pavement tile between RMin and RMax from Centre, or Centre itself when 40 tries
	// find none.
	FVector2D RandomSidewalkNear(FVector2D Centre, float RMin, float RMax);
	// The next walking target from P: 2 to 7 tiles along the sidewalk, or P itself when boxed in.
	FVector2D NextAlongSidewalk(FVector2D P);

	// Sends one foot cop to the player, unless MaxCops are out.
	void SpawnCop(FVector2D Player);
	// Sends a cruiser from a road 800 to 1250 away; false when 40 tries find no place.
	bool SpawnPoliceCar(FVector2D Player);

	// The starting hit points of a kind, and the beast row of a kind (null for people).
	static float HpOf(const FString& Kind);
	static const FBeast* BeastOf(const FString& Kind);

private:
	// One draw U in [0, 1], and a pick of one of N items by one draw.
	float Draw();
	int32 Pick(int32 Count);
	// Centre moved by up to Spread / 2 along each axis (two draws, x first).
	FVector2D Scatter(FVector2D Centre, float Spread);
	// A point RMin to RMax from Centre in a random direction (two draws: the angle, then the distance).
	FVector2D RandomPointAround(FVector2D Centre, float RMin, float RMax);
	int64 TakeId() { return NextId++; }

	// The tile of a point (truncated toward zero), in the grid or not; false only for points too far out for any.
	static bool TileAt(double X, double Y, int32& OutI, int32& OutJ);
	// The tile of a point, as TileAt; false when it lies outside the grid.
	bool TileOf(double X, double Y, int32& OutI, int32& OutJ) const;
	bool InGrid(int32 I, int32 J) const;
	// The code of tile (I, J), which must be in the grid.
	uint8 CodeAt(int32 I, int32 J) const;
	bool IsRoadAt(int32 I, int32 J) const;
	bool IsWalkableAt(int32 I, int32 J) const;
	// The junction covering the tile of a point, or -1 (also outside the grid).
	int32 JunctionAtPoint(double X, double Y) const;

	int32 CountCops() const;
	int32 CountCruisers() const;
	bool IsCopWithin(FVector2D Point, double Range) const;
	bool IsCarWithin(FVector2D Point, double Range) const;
	FPed& AddPed(const FString& Kind, FVector2D Position);
	// Adds a cop heading for the player; false when MaxCops are already out.
	bool AddCop(FVector2D Position, FVector2D Player, float AttackTimer);
	FCar& AddCar(const FString& ModelId, FVector2D TileCentre, FDir Heading, float CruiseSpeed, float Speed);

	void CullPeople(FVector2D Player);
	void SpawnPeople(FVector2D Player);
	void StepBeasts(float Dt, FVector2D Player);
	void ActPeople(float Dt, FVector2D Player, UYorlNet& Net, FYorlSnapshot& Snapshot);
	void FlyShots(float Dt, FYorlSnapshot& Snapshot);
	void Regenerate(float Dt, UYorlNet& Net);
	void HurtPlayer(UYorlNet& Net, int32 Damage);
	void PayKill(const FPed& Victim, UYorlGame& Paying);

	// The slot of JunctionTraffic a car counts in: its junction and whether it heads along x; -1 outside any.
	int32 JunctionSlotOf(const FCar& Car) const;
	// Fills CarPlaces, CarGrid, CarSlots and JunctionTraffic from the cars as they stand.
	void IndexCars();
	// Moves car Index to the junction slot it has reached.
	void ReindexCar(int32 Index);

	void CullCars(FVector2D Player, const UYorlNet& Net);
	// Up to Tries random points RMin to RMax from Centre; each that lies on a road tile goes to TryPlace, which
	// says whether it placed a car there. True once one did, false when every try failed.
	bool PlaceOnRoadNear(FVector2D Centre, float RMin, float RMax, int32 Tries,
	                     const TFunction<bool(int32 I, int32 J)>& TryPlace);
	void SpawnTraffic(FVector2D Player);
	void DriveCars(float Dt, FVector2D Player, const UYorlNet& Net, FYorlSnapshot& Snapshot);
	void ChooseWay(FCar& Car, bool bChasing, FVector2D Player, FVector2D Moved);
	void LetCopsOut(FCar& Car, FVector2D Player);

	void StepPolice(float Dt, FVector2D Player, UYorlNet& Net);
	// The heading from road tile (I, J) onto a neighbouring road tile most nearly toward Goal (the first of Dirs
	// on a tie), or null when no neighbour is road.
	const FDir* RoadHeadingToward(int32 I, int32 J, FVector2D Goal) const;
	void Bust(UYorlNet& Net, UYorlGame& Busting);
	void ClearPolice(UYorlNet& Net);

	void StepMission(FVector2D Player, UYorlGame& Playing);
	void SetUpMission(UYorlGame& Playing);
	FPed& SpawnMissionNpc(const FString& Kind, FVector2D Position, bool bListed, bool bHostile, UYorlGame& Playing);

	// What the drive of the cars looks up, kept between steps so that it allocates nothing once the traffic has
	// settled. The cars' lane places at the start of the drive, and a grid of them for the gap to the car
	// ahead; the junction slot each car counts in now, and how many cars count in each slot, so that a car
	// finds a crossing car in the junction ahead without looking at every car.
	TArray<FVector2D> CarPlaces;
	FYorlPointGrid CarGrid;
	TArray<int32> CarSlots;
	TArray<int32> JunctionTraffic;
};
