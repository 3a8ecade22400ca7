#pragma once

#include "Actor.h"
#include "Class.h"

class AController;
class AHUD;
class APawn;
class APlayerController;

// The rules of a level: which classes make up the player. The engine spawns the game mode first in every world
// (its class comes from the configuration), then the level's actors, then calls StartPlayer, all before play
// begins; so the pawn is possessed before any actor's BeginPlay.
class AGameModeBase : public AActor
{
public:
	AGameModeBase();

	TSubclassOf<APawn> DefaultPawnClass;
	TSubclassOf<AHUD> HUDClass;
	TSubclassOf<APlayerController> PlayerControllerClass;

	// Spawns the player controller (with its camera manager and HUD) and the default pawn at the player start,
	// and possesses it. Returns the controller; null when it could not be spawned.
	virtual APlayerController* StartPlayer();
	// The first player start in the world's actor order; null when there is none.
	virtual AActor* FindPlayerStart() const;
	// Spawns DefaultPawnClass at StartSpot (the origin when null), upright with the start's yaw.
	virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
};
