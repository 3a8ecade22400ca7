#include "YorlWorldSync.h"

#include "City/YorlDressing.h"
#include "City/YorlInfill.h"
#include "City/YorlSignals.h"
#include "City/YorlTerrain.h"
#include "EditableProperty.h"
#include "SceneComponent.h"
#include "World.h"
#include "YorlLevelSetup.h"
#include "YorlSpots.h"

namespace
{
// A city builder spawned at the world's origin, or null when the spawn failed.
template <typename TBuilder>
TBuilder* SpawnBuilder(UWorld& World)
{
	return World.SpawnActor<TBuilder>(StaticClass<TBuilder>());
}
} // namespace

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
	SpawnBuilder<AYorlSpots>(World);
	if (AYorlInfill* Infill = SpawnBuilder<AYorlInfill>(World))
	{
		Infill->Build(MapId, Sy);
	}
	YorlLevelSetup::TunePointLights(World);
	YorlLevelSetup::ApplyRenderSettings(&World);
	const FYorlCity* City = YorlLevelSetup::FindCity(*this);
	if (City)
	{
		YorlLevelSetup::LaySafetyFloor(*this, *City);
		YorlLevelSetup::AdaptPlanes(*this, *City);
	}
	BaseHeight = YorlLevelSetup::MeasureBaseHeight(*this, City);
	if (AYorlTerrain* Terrain = SpawnBuilder<AYorlTerrain>(World))
	{
		Terrain->Build(MapId, Sy, BaseHeight);
	}
	if (AYorlDressing* Dressing = SpawnBuilder<AYorlDressing>(World))
	{
		Dressing->Build(MapId, Sy);
	}
	if (AYorlSignals* Signals = SpawnBuilder<AYorlSignals>(World))
	{
		Signals->Build(MapId, Sy);
	}
}
