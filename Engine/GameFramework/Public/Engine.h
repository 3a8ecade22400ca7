#pragma once

#include "EngineTypes.h"
#include "Object.h"
#include "SharedPointer.h"
#include "UnrealString.h"

class AGameModeBase;
class FRagdollPhysics;
class UGameInstance;
class UWorld;

// The engine: it owns the world being played and moves between levels. One exists per run (GEngine), made by the
// launcher; tests make their own.
//
// Opening a level (LoadMap): the current world ends (every actor's EndPlay, its timers cleared, the world and
// its actors destroyed, so weak pointers to them read null); a new world is made for the game instance, which
// keeps its subsystems; the game mode is spawned, then the level file's actors, then the player; then play
// begins. OpenLevel asks for this at the end of the frame (ProcessPendingTravel), never in the middle of a tick.
//
// Frame: TickWorld ticks the world (tick groups and timers), then the camera managers, and puts the listener of
// the sounds at the first player's point of view; the launcher renders after that and calls ProcessPendingTravel
// last.
class UEngine : public UObject
{
public:
	static constexpr const char* MapsSettingsSection = "/Script/EngineSettings.GameMapsSettings";

	UEngine();
	~UEngine() override;

	// Makes this the engine of the run (GEngine) for GameInstance.
	void Start(UGameInstance* InGameInstance);
	// Ends the world; GEngine is cleared.
	void Shutdown();

	// Opens the level "/Game/Maps/<Name>" or "<Name>" now. An unknown level, or a name that is not a plain name,
	// opens an empty world (still with its game mode and player) with a warning. Returns the new world.
	UWorld* LoadMap(const FString& LevelPath);
	// Opens the level at the end of the frame; a later request in the same frame replaces an earlier one.
	void SetClientTravel(const FString& LevelPath) { PendingTravel = LevelPath; }
	bool HasPendingTravel() const { return !PendingTravel.IsEmpty(); }
	void ProcessPendingTravel();

	void TickWorld(float DeltaSeconds);
	UWorld* GetCurrentPlayWorld() const { return World; }
	UGameInstance* GetGameInstance() const { return GameInstance; }

	// Runs one console command line: a console variable or command, else an exec function of the first player
	// controller, else of the game mode. False, with a warning, when nothing knows the command.
	bool Exec(UWorld* InWorld, const FString& Command);

	// The configured startup level (GameDefaultMap); empty when none is set.
	static FString GetStartupLevelPath();
	// The configured game mode class (GlobalDefaultGameMode), AGameModeBase when it names no game mode class.
	static UClass* GetGameModeClass();

private:
	void EndWorld(EEndPlayReason::Type Reason);

	UGameInstance* GameInstance = nullptr;
	UWorld* World = nullptr;
	// The world's physics step, freed before the world.
	TUniquePtr<FRagdollPhysics> Physics;
	FString PendingTravel;
};

// The engine of this run; null before the launcher starts one and after it shuts down.
extern UEngine* GEngine;
