#pragma once

#include "Actor.h"
#include "Map.h"
#include "WeakObjectPtr.h"
#include "YorlLocalWorld.h"

class AStaticMeshActor;
class AYorlCar;
class AYorlNpc;
class UYorlGame;
class UYorlNet;

// The world director that every level places once: it names the level's city and the sign of its Y axis.
//
// At begin-play it completes the level from the city's data (see YorlLevelSetup). Once a session runs and its
// city is known it starts the local world of the city and binds the backend client's attack and crime reports to
// it; from then on, on every frame with a player pawn, it steps that world around the player and stores the
// snapshot in the backend client. Whenever a new snapshot of its own city is stored it makes it visible: one
// puppet per NPC, one world-driven car per street car and one puppet per other player, spawned, moved and
// removed to match. It also shows a beacon at the destination of the active mission in its city.
//
// Map and world positions: world (cm) = (x × 6.25, y × 6.25 × Sy) for a map position (x, y).
class AYorlWorldSync : public AActor
{
public:
	// The map id of the level's city, as cities.json names it (any case).
	FString MapId = "zaziroradoz";
	// 1 or -1: the sign that turns the city's map Y into world Y.
	float Sy = 1.f;
	// The level's ground height under the city's roads (cm), measured at begin-play; 0 when it has no city.
	float BaseHeight = 0.f;

	// The puppet of every NPC id shown, the car of every car id shown (ids in any case), the puppet of every other
	// player shown.
	TMap<int64, TWeakObjectPtr<AYorlNpc>> Npcs;
	TMap<FString, TWeakObjectPtr<AYorlCar>> Cars;
	TMap<FString, TWeakObjectPtr<AYorlNpc>> Players;
	// The mission beacon, made the first time it is needed.
	TWeakObjectPtr<AStaticMeshActor> Beacon;
	// The backend client's snapshot sequence when the director last looked at it.
	int32 LastSeq = 0;
	FYorlLocalWorld Local;
	bool bLocalStarted = false;

	// A plain scene component as the root, where the level places the director and its components attach.
	AYorlWorldSync();

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;

	// Makes the backend client's snapshot visible; called when its sequence changed and it is of this city.
	void Apply();
	// Shows, hides and places the mission beacon.
	void TickBeacon();
	// Loads the common NPC looks and car models, so that spawning a puppet or car reads nothing from disk.
	static void Preload();
	// The look of an NPC of Kind: a table of named kinds, creatures as themselves, civilians by id.
	static FString LookFor(const FString& Kind, int64 Id);

private:
	// Resets the local world for the city and binds the backend client's reports to it.
	void StartLocalWorld(const FYorlCity& City, UYorlNet& Net, UYorlGame* Game);
	void StepLocalWorld(float DeltaSeconds, UYorlNet& Net, UYorlGame* Game);
	void ApplyNpcs(const TArray<FYorlNpcSnap>& Entries);
	void ApplyCars(const TArray<FYorlCarSnap>& Entries);
	void ApplyPlayers(const TArray<FYorlPlayerSnap>& Entries);
	AYorlNpc* SpawnPuppet(const FVector& At);
	AStaticMeshActor* MakeBeacon();
	// The world location of the first local player's pawn's root; null without a pawn or root.
	bool PlayerLocation(FVector& Out) const;
	// A map position in world centimetres (Z 0), multiplied in single precision.
	FVector ToWorld(float X, float Y) const;
};
