#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "Set.h"
#include "Vector2D.h"
#include "WeakObjectPtr.h"

class AYorlCar;
class AYorlWorldSync;
class FJsonObject;
class UMaterialInterface;
class UStaticMesh;
class UYorlGame;
class UYorlNet;

// The city's side activities, read from "Data/spots.json": hidden dolls to collect, stunt ramps to jump from in a
// car, and rampage spots where a timed spree of wrecking or killing starts. The level setup spawns one at the
// origin; it builds itself on its first tick once the level's world director exists, asks the backend which dolls
// and stunts the player already has, and then watches the player every frame. The backend keeps the progress:
// every doll, stunt and rampage is claimed with a request whose reply carries the cash.
//
// Positions of the file and the requests are map units: world cm / 6.25, world Y also times the director's Sy.
// Game thread only.
class AYorlSpots : public AActor
{
public:
	// A doll to collect.
	struct FDoll
	{
		FString Id;
		// Where it stands, map units.
		double X = 0.0;
		double Y = 0.0;
		// Empty when its spawn failed, and once it is claimed.
		TWeakObjectPtr<AActor> Actor;
		bool bClaimed = false;
	};

	// A stunt ramp: (X, Y) its middle, (DX, DY) the unit direction of travel over it, both as in the file.
	struct FRamp
	{
		FString Id;
		double X = 0.0;
		double Y = 0.0;
		double DX = 0.0;
		double DY = 0.0;
	};

	// A rampage spot.
	struct FSkull
	{
		FString Id;
		// "wreck", "drop", "blitz" or any other kind (see StartRampage).
		FString Kind;
		// Map units.
		double X = 0.0;
		double Y = 0.0;
		// The glowing marker shown while no rampage runs.
		TWeakObjectPtr<AActor> Marker;
		// The marker's resting height (world cm), about which it bobs.
		double MarkerZ = 0.0;
	};

	// Dolls found so far in all cities, as the backend counts them.
	int32 DollsFound = 0;
	// Dolls of spots.json over all maps (100 until the file is read).
	int32 DollsTotal = 100;
	// Stunt ids in ClaimedStunts.
	int32 StuntsDone = 0;
	// Stunt ramps of spots.json over all maps (32 until the file is read).
	int32 StuntsTotal = 32;
	// Rampage spots of the current map, in file order.
	TArray<FSkull> Skulls;
	// The running rampage: its spot id (empty when none runs), "wreck" (counts wrecked vehicles) or "drop" (counts
	// kills), its goal text, and the run id of its start reply, sent with the finish.
	FString RampageId;
	FString RampageMode;
	FString RampageLabel;
	FString RunId;
	// Wrecks or kills needed, made since the start, and the counted figure at the start.
	int32 RampageTarget = 0;
	int32 RampageCount = 0;
	int32 RampageBase = 0;
	// Seconds left of the running rampage, and before another can start.
	float RampageTimeLeft = 0.f;
	float RampageCooldown = 0.f;
	// Dolls and ramps of the current map, in file order.
	TArray<FDoll> Dolls;
	TArray<FRamp> Ramps;
	// Found doll ids and done stunt ids of all maps.
	TSet<FString> ClaimedDolls;
	TSet<FString> ClaimedStunts;
	TWeakObjectPtr<AYorlWorldSync> WorldSync;
	bool bBuilt = false;
	// Platform seconds of the next re-listing (while no doll is found).
	double NextRefresh = 0.0;
	// The car of the stunt jump under way (none when no jump is), the ramp it took off from and the car's world
	// position at take-off.
	TWeakObjectPtr<AYorlCar> JumpCar;
	FString JumpRamp;
	FVector JumpStart = FVector::ZeroVector;

	AYorlSpots();

	void Tick(float DeltaSeconds) override;

	// Finds the world director, reads spots.json and spawns the actors of the director's map. Runs from Tick until
	// the director is found; a missing or broken file leaves the level without spots.
	void Build();
	// Asks the backend for the found dolls and done stunts; only in a session.
	void Refresh();
	// Starts, counts and ends the rampages; Player is the player's map position.
	void TickRampage(float DeltaSeconds, FVector2D Player);

private:
	void SpawnDoll(const FJsonObject& Entry, UStaticMesh* Mesh);
	void SpawnRamp(const FRamp& Ramp, UStaticMesh* Mesh);
	void SpawnSkull(const FJsonObject& Entry, UStaticMesh* Sphere, UMaterialInterface* Material);
	// World cm of a map position, on the ground (Z 0 when there is none).
	FVector OnGround(FVector2D MapPoint) const;

	void ClaimDollsInReach(float DeltaSeconds, FVector2D Player, UYorlNet& Net, UYorlGame& Game);
	void TryTakeOff(APawn& Pawn, FVector2D Player);
	void Land(FVector2D Player, UYorlGame& Game);
	void StartRampage(const FSkull& Skull, FVector2D Player, UYorlNet& Net, UYorlGame& Game);
	void EndRampage(UYorlNet& Net, UYorlGame& Game);
	// Wrecked vehicles or kills, as the running rampage counts them.
	int32 RampageFigure(const UYorlGame& Game) const;
	void BobMarkers();

	// A body naming the director's map, Id and a map position.
	TSharedRef<FJsonObject> SpotBody(const FString& Id, FVector2D Player) const;
	FString MapId() const;
	double Sy() const;
};
