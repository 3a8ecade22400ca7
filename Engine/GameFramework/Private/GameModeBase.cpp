/*
 * Brings a player into the world: StartPlayer spawns the controller, sets its HUD, then spawns a
 * pawn at the first player start and possesses it. Without a pawn the controller is still
 * returned.
 */
#include "GameModeBase.h"

#include "ActorIterator.h"
#include "HUD.h"
#include "Pawn.h"
#include "PlayerController.h"
#include "PlayerStart.h"
#include "World.h"

YORL_CLASS(AGameModeBase, AActor, "/Script/Engine", "GameModeBase");

AGameModeBase::AGameModeBase()
    : DefaultPawnClass(StaticClass<APawn>()), HUDClass(StaticClass<AHUD>()),
      PlayerControllerClass(StaticClass<APlayerController>())
{
}

APlayerController* AGameModeBase::StartPlayer()
{
	UWorld* World = GetWorld();
	APlayerController* Player = World ? World->SpawnActor<APlayerController>(PlayerControllerClass) : nullptr;
	if (!Player)
	{
		return nullptr;
	}
	Player->ClientSetHUD(HUDClass);
	if (APawn* Pawn = SpawnDefaultPawnFor(Player, FindPlayerStart()))
	{
		Player->Possess(Pawn);
	}
	return Player;
}

AActor* AGameModeBase::FindPlayerStart() const
{
	TActorIterator<APlayerStart> Start(GetWorld());
	return Start ? *Start : nullptr;
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController*, AActor* StartSpot)
{
	UWorld* World = GetWorld();
	if (!World || !DefaultPawnClass)
	{
		return nullptr;
	}
	const FVector Location = StartSpot ? StartSpot->GetActorLocation() : FVector::ZeroVector;
	// Only the start's yaw is used, so a tilted start does not tilt the pawn: pitch 20, yaw 90
	// gives (0, 90, 0).
	const FRotator Rotation(0.0, StartSpot ? StartSpot->GetActorRotation().Yaw : 0.0, 0.0);
	FActorSpawnParameters Parameters;
	// A blocked start moves the pawn if it can, but never leaves the player without one.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
	return World->SpawnActor<APawn>(DefaultPawnClass, Location, Rotation, Parameters);
}
