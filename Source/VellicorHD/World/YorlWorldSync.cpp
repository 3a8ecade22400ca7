#include "YorlWorldSync.h"

#include "EditableProperty.h"
#include "SceneComponent.h"
#include "YorlLevelSetup.h"

YORL_CLASS(AYorlWorldSync, AActor, "/Script/VellicorHD", "YorlWorldSync");
YORL_PROPERTY(AYorlWorldSync, MapId);
YORL_PROPERTY(AYorlWorldSync, Sy);

AYorlWorldSync::AYorlWorldSync()
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}

void AYorlWorldSync::BeginPlay()
{
	AActor::BeginPlay();
	UWorld& World = *GetWorld();
	YorlLevelSetup::Preload();
	YorlLevelSetup::GradeLevel(World);
	YorlLevelSetup::StartAmbience(*this);
	YorlLevelSetup::TunePointLights(World);
	YorlLevelSetup::ApplyRenderSettings(&World);
	const FYorlCity* City = YorlLevelSetup::FindCity(*this);
	if (City)
	{
		YorlLevelSetup::LaySafetyFloor(*this, *City);
		YorlLevelSetup::AdaptPlanes(*this, *City);
	}
	BaseHeight = YorlLevelSetup::MeasureBaseHeight(*this, City);
}
