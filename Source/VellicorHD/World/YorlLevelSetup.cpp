/*
 * Readies a level for play in separate steps: it loads common assets, regrades volumes and lights,
 * starts the ambience, sets renderer options and fits the level to the city grid. The fitting
 * combines two sources: the city's tile codes tell which cells are worth probing, and downward
 * traces against the level's collision give their heights. AdaptPlanes takes the lowest land
 * found, MeasureBaseHeight the median road height. Both probe random tiles, so their results are
 * estimates.
 */
#include "YorlLevelSetup.h"

#include "ActorIterator.h"
#include "AnimSequence.h"
#include "AudioComponent.h"
#include "Backend/YorlRandom.h"
#include "BoxComponent.h"
#include "City/YorlCity.h"
#include "City/YorlCityRules.h"
#include "City/YorlTile.h"
#include "ConsoleManager.h"
#include "DirectionalLight.h"
#include "DirectionalLightComponent.h"
#include "Engine.h"
#include "Game/YorlAssets.h"
#include "Game/YorlContentPaths.h"
#include "Game/YorlAudio.h"
#include "Game/YorlGame.h"
#include "HitResult.h"
#include "MaterialInterface.h"
#include "PointLight.h"
#include "PointLightComponent.h"
#include "PostProcessVolume.h"
#include "SkeletalMesh.h"
#include "SkyLight.h"
#include "SkyLightComponent.h"
#include "StaticMesh.h"
#include "StaticMeshActor.h"
#include "StaticMeshComponent.h"
#include "World.h"
#include "YorlWorldSync.h"

#include <algorithm>

namespace
{
constexpr const char* CommonLooks[] = {"npc-npc_cop", "npc-gang"};
constexpr int32 CivilianLooks = 12;
constexpr const char* PreloadedAnimations[] = {"idle", "walk", "hit"};
constexpr const char* PreloadedCars[] = {"car_sedan", "car_compact", "car_coupe",  "car_luxury",
                                         "taxi_cab",  "car_truck",   "car_sports", "car_convertible"};

constexpr float ExposureBiasAdded = 0.6f;
constexpr float SkyLightIntensity = 1.6f;
constexpr float SunIntensity = 1.1f;
constexpr float PointLightScattering = 0.6f;
constexpr float AmbienceVolume = 0.35f;

// A tile is 32 map units of 6.25 cm.
constexpr float TileCm = 32.f * 6.25f;
// A tile is 32 * 6.25 = 200 cm wide, so half a city of W tiles measures W * 100 cm.
constexpr float HalfTileCm = TileCm / 2.f;
// The safety floor reaches 200 m beyond the city on every side; its top lies at Z -3 cm.
constexpr float FloorMarginCm = 20000.f;
constexpr float FloorHalfThicknessCm = 500.f;
constexpr float FloorCentreZ = -503.f;

constexpr int32 SeaLevelTries = 600;
// Traces run from this height (cm) down to its negative.
constexpr float SeaLevelTraceTop = 3000.f;
// The lowest land before any hit, and the bound below which a hit was found.
constexpr float NoLand = 1e9f;
constexpr float LandFound = 1e8f;
constexpr float CoastWaterBelowLand = 12.f;
constexpr float InlandGroundBelowLand = 4.f;

constexpr int32 BaseHeightTries = 400;
constexpr int32 BaseHeightSamples = 80;
constexpr float BaseHeightTraceTop = 2000.f;

void PreloadLook(const FString& Look)
{
	YorlAssets::Load<USkeletalMesh>(YorlContentPaths::LookMesh(Look));
	for (const char* Animation : PreloadedAnimations)
	{
		YorlAssets::Load<UAnimSequence>(YorlContentPaths::LookAnimation(Look, Animation));
	}
}

// A post-process value takes part in blending only when its bOverride flag is set, hence the
// pairs.
void Grade(FPostProcessSettings& Settings)
{
	Settings.bOverride_AutoExposureBias = true;
	// Added to the level's own bias, while the other settings are replaced: grading the same
	// volume twice would brighten it by 1.2 instead of 0.6.
	Settings.AutoExposureBias += ExposureBiasAdded;
	Settings.bOverride_LensFlareIntensity = true;
	Settings.LensFlareIntensity = 0.f;
	Settings.bOverride_BloomIntensity = true;
	Settings.BloomIntensity = 0.45f;
	Settings.bOverride_BloomThreshold = true;
	Settings.BloomThreshold = 1.2f;
	Settings.bOverride_VignetteIntensity = true;
	Settings.VignetteIntensity = 0.35f;
	Settings.bOverride_ColorSaturation = true;
	Settings.ColorSaturation = FVector4(1.0, 1.0, 1.0, 1.12);
	Settings.bOverride_ColorGainShadows = true;
	// The fourth component scales the other three, so blue in the shadows is raised by 1.3 * 1.15
	// = 1.495.
	Settings.ColorGainShadows = FVector4(0.95, 1.05, 1.3, 1.15);
}

template <typename T>
void SetConsoleVariable(const char* Name, T Value)
{
	// An unknown name is skipped silently. Set keeps the old value if it came from a higher
	// priority, such as one typed into the console.
	if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name))
	{
		Variable->Set(Value, ECVF_SetByCode);
	}
}

// A pick of one of N items, from one draw; no draw when there is nothing to pick.
int32 Pick(int32 N)
{
	return N < 1 ? 0 : YorlRandom::Whole(0, N - 1);
}

// The tile's code; a cell beyond the city (as in a city with no rows) is outside it.
uint8 CodeAt(const FYorlCity& City, int32 I, int32 J)
{
	return I >= 0 && I < City.W && J >= 0 && J < City.H ? City.CodeAt(I, J) : YorlTile::Outside;
}

struct FTilePick
{
	int32 I = 0;
	int32 J = 0;
	uint8 Code = YorlTile::Outside;
};

// A random tile: its column is drawn first, then its row.
FTilePick PickTile(const FYorlCity& City)
{
	FTilePick Tile;
	Tile.I = Pick(City.W);
	Tile.J = Pick(City.H);
	Tile.Code = CodeAt(City, Tile.I, Tile.J);
	return Tile;
}

// The height of the first thing below the tile's centre between Top and -Top that is not a world director.
TOptional<float> TraceDown(const AYorlWorldSync& Director, const FTilePick& Tile, float Top,
                           const FCollisionQueryParams& Params)
{
	// The half tile moves the ray from the tile's corner to its centre: column 10 gives 10.5 * 200
	// = 2100 cm. Y is scaled as in LaySafetyFloor, so that both agree on where a tile lies.
	const float X = (static_cast<float>(Tile.I) + 0.5f) * TileCm;
	const float Y = (static_cast<float>(Tile.J) + 0.5f) * TileCm * Director.Sy;
	FHitResult Hit;
	// Only the first hit is seen, so a director in the way ends the try; nothing beneath it is
	// looked for.
	if (!Director.GetWorld()->LineTraceSingleByChannel(Hit, FVector(X, Y, Top), FVector(X, Y, -Top), ECC_Visibility,
	                                                   Params) ||
	    Cast<AYorlWorldSync>(Hit.GetActor()))
	{
		return {};
	}
	return static_cast<float>(Hit.ImpactPoint.Z);
}

bool StartsWithPlaneShape(const UStaticMeshComponent& Mesh)
{
	// A component without a mesh object is judged by its recorded path.
	const FString Path = Mesh.GetStaticMesh() ? Mesh.GetStaticMesh()->GetPathName() : Mesh.StaticMeshPath;
	return Path.StartsWith("/Engine/BasicShapes/Plane", ESearchCase::IgnoreCase);
}

bool ShowsWater(const UStaticMeshComponent& Mesh)
{
	const UMaterialInterface* Material = Mesh.GetMaterial(0);
	// Slot 0 decides, then the first recorded path; with neither, the empty path matches nothing
	// and the mesh is not water.
	const FString Path =
	    Material ? Material->GetPathName() : (Mesh.MaterialPaths.IsEmpty() ? FString() : Mesh.MaterialPaths[0]);
	return Path.Contains("M_Water", ESearchCase::IgnoreCase);
}

// The level's water and ground planes.
TArray<AStaticMeshActor*> CollectPlanes(UWorld& World)
{
	TArray<AStaticMeshActor*> Planes;
	for (TActorIterator<AStaticMeshActor> It(&World); It; ++It)
	{
		const UStaticMeshComponent* Mesh = It->GetStaticMeshComponent();
		// Either test is enough: water of another shape counts, and so does a plane of any
		// material.
		if (Mesh && (ShowsWater(*Mesh) || StartsWithPlaneShape(*Mesh)))
		{
			Planes.Add(*It);
		}
	}
	return Planes;
}

// At most a quarter of the border cells (each corner counted twice) are water.
bool IsInland(const FYorlCity& City)
{
	int32 Border = 0;
	int32 Water = 0;
	const auto Count = [&](int32 I, int32 J)
	{
		++Border;
		Water += CodeAt(City, I, J) == YorlTile::Water ? 1 : 0;
	};
	for (int32 I = 0; I < City.W; ++I)
	{
		Count(I, 0);
		Count(I, City.H - 1);
	}
	for (int32 J = 0; J < City.H; ++J)
	{
		Count(0, J);
		Count(City.W - 1, J);
	}
	// Multiplying avoids a rounded division. A city of 100 by 60 tiles has 320 border counts, so
	// 80 of water are still inland and 81 are coast.
	return 4 * Water <= Border;
}

// The lowest land height that the tries meet, or NoLand.
float FindLowestLand(const AYorlWorldSync& Director, const FYorlCity& City, const TArray<AStaticMeshActor*>& Planes)
{
	// Ignoring the director also ignores its safety floor, which would otherwise report -3 cm
	// wherever a tile has no ground of its own. The planes are ignored because they are what gets
	// placed by this result.
	FCollisionQueryParams Params("YorlSeaLevel", false, &Director);
	for (const AStaticMeshActor* Plane : Planes)
	{
		Params.AddIgnoredActor(Plane);
	}
	float Lowest = NoLand;
	for (int32 Try = 0; Try < SeaLevelTries; ++Try)
	{
		const FTilePick Tile = PickTile(City);
		// A sea bed would drag the minimum down. Skipped tiles use up tries too, so a city that is
		// half water gets about 300 traces.
		if (Tile.Code == YorlTile::Water || Tile.Code == YorlTile::Outside)
		{
			continue;
		}
		if (const TOptional<float> Height = TraceDown(Director, Tile, SeaLevelTraceTop, Params))
		{
			// A ray that ends on a roof only gives a greater height, which the minimum passes
			// over.
			Lowest = std::min(Lowest, *Height);
		}
	}
	return Lowest;
}

void MovePlaneTo(AStaticMeshActor& Plane, float Z)
{
	USceneComponent* Root = Plane.GetRootComponent();
	const FVector Location = Root->GetComponentLocation();
	Root->SetWorldLocation(FVector(Location.X, Location.Y, Z));
}
} // namespace

// Each look takes four loads, a mesh and three animations: 14 looks and 8 cars make 64 loads.
void YorlLevelSetup::Preload()
{
	for (const char* Look : CommonLooks)
	{
		PreloadLook(Look);
	}
	for (int32 Index = 0; Index < CivilianLooks; ++Index)
	{
		PreloadLook(FString::Printf("civ-%d", Index));
	}
	for (const char* Model : PreloadedCars)
	{
		YorlAssets::Load<UStaticMesh>(YorlContentPaths::VehicleModel(Model));
	}
}

void YorlLevelSetup::GradeLevel(UWorld& World)
{
	for (TActorIterator<APostProcessVolume> It(&World); It; ++It)
	{
		Grade(It->Settings);
	}
	for (TActorIterator<ASkyLight> It(&World); It; ++It)
	{
		if (USkyLightComponent* Light = It->GetLightComponent())
		{
			Light->SetIntensity(SkyLightIntensity);
			Light->SetLightColor(FLinearColor(0.55f, 0.7f, 1.f, 1.f));
		}
	}
	for (TActorIterator<ADirectionalLight> It(&World); It; ++It)
	{
		if (UDirectionalLightComponent* Light = It->GetLightComponent())
		{
			Light->SetIntensity(SunIntensity);
			Light->SetLightColor(FLinearColor(0.62f, 0.75f, 1.f, 1.f), true);
		}
	}
}

void YorlLevelSetup::StartAmbience(AYorlWorldSync& Director)
{
	const char* Sound = FYorlCityRules::Of(Director.MapId).bWindAmbience ? "amb_wind" : "amb_city";
	// Without a component the level simply has no ambience.
	if (UAudioComponent* Ambience = YorlAudio::Loop(&Director, Sound, AmbienceVolume, false))
	{
		Ambience->Play();
	}
}

void YorlLevelSetup::TunePointLights(UWorld& World)
{
	for (TActorIterator<APointLight> It(&World); It; ++It)
	{
		if (UPointLightComponent* Light = Cast<UPointLightComponent>(It->GetLightComponent()))
		{
			// Shadows are a cost for each light, and a level may hold many.
			Light->SetCastShadows(false);
			Light->SetVolumetricScatteringIntensity(PointLightScattering);
		}
	}
}

void YorlLevelSetup::ApplyRenderSettings(UWorld* World)
{
	// Higher values make both grids coarser, trading detail in fog and indirect light for speed.
	SetConsoleVariable("r.VolumetricFog.GridPixelSize", 16);
	SetConsoleVariable("r.Lumen.ScreenProbeGather.DownsampleFactor", 32);
	// The percentage applies to each axis: 1920 by 1080 is rendered at 1440 by 810, about 56% of
	// the pixels.
	SetConsoleVariable("r.ScreenPercentage", 75.f);
	if (GEngine)
	{
		GEngine->Exec(World, "DisableAllScreenMessages");
	}
}

const FYorlCity* YorlLevelSetup::FindCity(const AYorlWorldSync& Director)
{
	// MeasureBaseHeight accepts a null result; the steps that take a reference need it checked
	// first.
	return UYorlGame::CityOf(Director.GetGameInstance(), Director.MapId);
}

void YorlLevelSetup::LaySafetyFloor(AYorlWorldSync& Director, const FYorlCity& City)
{
	if (City.W < 1)
	{
		return;
	}
	const float HalfWidth = static_cast<float>(City.W) * HalfTileCm;
	const float HalfHeight = static_cast<float>(City.H) * HalfTileCm;
	const FVector Centre(HalfWidth, Director.Sy * HalfHeight, FloorCentreZ);
	UBoxComponent* Floor = NewObject<UBoxComponent>(&Director, nullptr, "SafetyFloor");
	// Box extents are half sizes, so the margin is added once for each side: 100 tiles give 10000
	// + 20000 = 30000 cm from the centre.
	Floor->SetBoxExtent(FVector(HalfWidth + FloorMarginCm, HalfHeight + FloorMarginCm, FloorHalfThicknessCm));
	Floor->SetWorldLocation(Centre);
	Floor->SetCollisionProfileName("BlockAll");
	// Hiding affects drawing only; the box still blocks.
	Floor->SetHiddenInGame(true, true);
	Floor->SetupAttachment(Director.GetRootComponent());
	Floor->RegisterComponent();
	// Attaching makes the stored location relative to the root, which shifts the box if the root
	// is away from the origin. Setting the world location again once registered puts it back.
	Floor->SetWorldLocation(Centre);
}

void YorlLevelSetup::AdaptPlanes(AYorlWorldSync& Director, const FYorlCity& City)
{
	if (City.W < 1)
	{
		return;
	}
	const TArray<AStaticMeshActor*> Planes = CollectPlanes(*Director.GetWorld());
	const bool bInland = IsInland(City);
	const float Lowest = FindLowestLand(Director, City, Planes);
	const bool bLand = Lowest < LandFound;
	const char* Ground = FYorlCityRules::Of(Director.MapId).bSandGround ? "sand" : "grass";
	for (AStaticMeshActor* Plane : Planes)
	{
		if (!Plane->GetRootComponent())
		{
			continue;
		}
		// A static component refuses to be moved during play, so this has to precede MovePlaneTo.
		Plane->GetRootComponent()->SetMobility(EComponentMobility::Movable);
		// Inland, water planes become ground as well. Each plane is raised or lowered to just
		// under the land: with the lowest land at 35 cm it goes to 31. A failed material load
		// keeps the old look but still moves the plane.
		if (bInland)
		{
			if (UMaterialInterface* Material = YorlAssets::Load<UMaterialInterface>(
			        FString::Printf("/Game/Look/MI_Ground_%s.MI_Ground_%s", Ground, Ground)))
			{
				Plane->GetStaticMeshComponent()->SetMaterial(0, Material);
			}
			if (bLand)
			{
				MovePlaneTo(*Plane, Lowest - InlandGroundBelowLand);
			}
		}
		else if (bLand && Plane->GetRootComponent()->GetComponentLocation().Z > Lowest - CoastWaterBelowLand)
		{
			MovePlaneTo(*Plane, Lowest - CoastWaterBelowLand);
		}
	}
}

float YorlLevelSetup::MeasureBaseHeight(const AYorlWorldSync& Director, const FYorlCity* City)
{
	if (!City)
	{
		return 0.f;
	}
	const FCollisionQueryParams Params("YorlTerrainBase", false, &Director);
	TArray<float> Heights;
	// Stops at 80 heights or 400 tries, so a city with few roads cannot hold it up.
	for (int32 Try = 0; Try < BaseHeightTries && Heights.Num() < BaseHeightSamples; ++Try)
	{
		const FTilePick Tile = PickTile(*City);
		if (Tile.Code != YorlTile::Road)
		{
			continue;
		}
		if (const TOptional<float> Height = TraceDown(Director, Tile, BaseHeightTraceTop, Params))
		{
			Heights.Add(*Height);
		}
	}
	if (Heights.IsEmpty())
	{
		return 0.f;
	}
	Heights.Sort();
	// The median keeps a few bridges or odd hits from shifting the base, as a mean would. With 80
	// heights this is index 40, the upper of the middle two.
	return Heights[Heights.Num() / 2];
}
