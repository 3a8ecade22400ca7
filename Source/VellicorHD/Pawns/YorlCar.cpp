#include "YorlCar.h"

#include "SceneComponent.h"

YORL_CLASS(AYorlCar, APawn, "/Script/VellicorHD", "YorlCar");

int32 AYorlCar::Wrecks = 0;

AYorlCar::AYorlCar()
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}

void AYorlCar::BeginPlay() { APawn::BeginPlay(); }

void AYorlCar::Tick(float DeltaSeconds) { APawn::Tick(DeltaSeconds); }

void AYorlCar::PossessedBy(AController* NewController)
{
	APawn::PossessedBy(NewController);
	bRemote = false;
}

void AYorlCar::Launch(float UpSpeed)
{
	VerticalVel = UpSpeed;
	bAirborne = true;
}

void AYorlCar::SetSiren(bool bOn) { bSiren = bOn; }
