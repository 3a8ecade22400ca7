#include "PlayerController.h"

#include "HUD.h"
#include "Pawn.h"
#include "PlayerCameraManager.h"
#include "World.h"

YORL_CLASS(APlayerController, AController, "/Script/Engine", "PlayerController");

APlayerController::APlayerController()
{
	PrimaryActorTick.bCanEverTick = true;
}

void APlayerController::Tick(float DeltaSeconds)
{
	AController::Tick(DeltaSeconds);
	PlayerTick(DeltaSeconds);
}

void APlayerController::Possess(APawn* InPawn)
{
	AController::Possess(InPawn);
	if (APawn* Possessed = GetPawn())
	{
		SetControlRotation(Possessed->GetActorRotation());
	}
}

void APlayerController::ClientSetHUD(TSubclassOf<AHUD> HUDClass)
{
	if (AHUD* Old = MyHUD.Get())
	{
		Old->Destroy();
	}
	MyHUD.Reset();
	if (HUDClass && GetWorld())
	{
		FActorSpawnParameters Parameters;
		Parameters.Owner = this;
		MyHUD = GetWorld()->SpawnActor<AHUD>(HUDClass, FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	}
}

AActor* APlayerController::GetViewTarget() const
{
	if (AActor* Target = ViewTarget.Get())
	{
		return Target;
	}
	return GetPawn();
}

void APlayerController::PostInitializeComponents()
{
	AController::PostInitializeComponents();
	GetWorld()->AddPlayerController(this);
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	PlayerCameraManager =
	    GetWorld()->SpawnActor<APlayerCameraManager>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
}

void APlayerController::EndPlay(EEndPlayReason::Type Reason)
{
	AController::EndPlay(Reason);
	if (Reason == EEndPlayReason::Destroyed && PlayerCameraManager)
	{
		PlayerCameraManager->Destroy();
	}
	PlayerCameraManager = nullptr;
}
