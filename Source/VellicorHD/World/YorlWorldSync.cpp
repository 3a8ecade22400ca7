/*
 * Completes a level at begin-play, then keeps its actors in line with the latest snapshot.
 * Offline, Tick first steps the local world, which replaces the snapshot and raises its sequence
 * number; the common path below then sees the change and applies it in the same frame. Applying
 * compares the snapshot's ids with three maps of weak pointers: known actors are updated, new ids
 * spawn, and ids no longer listed are removed or released. The beacon runs apart from snapshots,
 * on mission state alone.
 */
#include "YorlWorldSync.h"

#include "Backend/YorlNet.h"
#include "City/YorlDressing.h"
#include "City/YorlInfill.h"
#include "City/YorlSignals.h"
#include "City/YorlTerrain.h"
#include "AnimSequence.h"
#include "EditableProperty.h"
#include "Game/YorlAssets.h"
#include "Game/YorlContentPaths.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "MaterialInstanceDynamic.h"
#include "MaterialInterface.h"
#include "Pawn.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlNpc.h"
#include "PlatformTime.h"
#include "PointLightComponent.h"
#include "SceneComponent.h"
#include "SkeletalMesh.h"
#include "StaticMesh.h"
#include "StaticMeshActor.h"
#include "StaticMeshComponent.h"
#include "World.h"
#include "YorlLevelSetup.h"
#include "YorlSpots.h"

#include <cmath>

namespace
{
// A city builder spawned at the world's origin, or null when the spawn failed.
template <typename TBuilder>
TBuilder* SpawnBuilder(UWorld& World)
{
	return World.SpawnActor<TBuilder>(StaticClass<TBuilder>());
}

// A grid cell of 32 map units is therefore 200 cm wide.
constexpr float CmPerMapUnit = 6.25f;
// The local world never sees a longer step, so a hitch cannot move its people and cars in one jump.
constexpr float MaxStepSeconds = 0.1f;
// An NPC that leaves the snapshot this soon after a blow was killed by it and falls as a ragdoll.
constexpr double KilledWithinSeconds = 3.0;
// Used for the spawn point and for each later target, since map positions carry no height.
constexpr float CarSpawnHeightCm = 120.f;
constexpr float RadiansToDegrees = 57.295776f;

constexpr const char* PreloadedLooks[] = {"npc-npc_cop", "npc-gang", "npc-guard", "npc-boss"};
// Shared by LookFor and Preload, so the looks handed out and the looks loaded stay the same set,
// civ-0 to civ-11.
constexpr int32 CivilianLooks = 12;
constexpr const char* PreloadedCars[] = {"car_sedan", "car_compact",  "car_coupe",       "car_luxury",   "taxi_cab",
                                         "car_truck", "car_sports",   "car_convertible", "police_cruiser"};

struct FNamedLook
{
	const char* Kind;
	const char* Look;
};
constexpr FNamedLook NamedLooks[] = {
    {"fence", "npc-broker"},     {"planner", "npc-planner"},       {"forger", "npc-forger"}, {"clerk", "npc-clerk"},
    {"cop", "npc-npc_cop"},      {"shopkeep", "npc-npc_shopkeeper"}, {"gang", "npc-gang"},   {"hit_target", "npc-boss"},
    {"guard", "npc-guard"},      {"inmate", "npc-npc_inmate"},     {"swat", "npc-swat"},     {"fed", "npc-fed"},
    {"fisherman", "npc-npc_fisherman"}, {"elder", "npc-npc_elder"}};

// The beacon: a glowing column 60 cm across and 60 m high on the ground below the destination.
constexpr const char* BeaconMeshPath = "/Engine/BasicShapes/Cylinder.Cylinder";
constexpr const char* CityMaterialPath = "/Game/Look/M_YorlCity.M_YorlCity";
const FLinearColor BeaconColour(0.75f, 0.45f, 1.f, 1.f);
constexpr float BeaconGlow = 3.f;
constexpr float BeaconWidthScale = 0.6f;
constexpr float BeaconHeightScale = 60.f;
constexpr float BeaconPulseRate = 2.5f;
constexpr float BeaconPulseDepth = 0.08f;
constexpr float BeaconLightDrop = -45.f;
constexpr float BeaconLightIntensity = 4000.f;
constexpr float BeaconLightRadius = 700.f;
// The trace that finds the ground runs from this height to its negative; the column's centre stands this high.
constexpr float BeaconTraceTop = 3000.f;

// Models that fail this test are left out of the level altogether, even when the snapshot lists
// them as land vehicles.
bool IsShownCarModel(const FString& ModelId)
{
	return ModelId.StartsWith("car_") || ModelId == "police_cruiser" || ModelId == "taxi_cab";
}

// The pawn of the world's first local player, or null.
APawn* PlayerPawn(const UWorld* World)
{
	return UGameplayStatics::GetPlayerPawn(World, 0);
}
} // namespace

YORL_CLASS(AYorlWorldSync, AActor, "/Script/VellicorHD", "YorlWorldSync");
YORL_PROPERTY(AYorlWorldSync, MapId);
YORL_PROPERTY(AYorlWorldSync, Sy);

AYorlWorldSync::AYorlWorldSync()
{
	PrimaryActorTick.bCanEverTick = true;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}

// MapId and Sy must be set before this runs, because the builders receive them here and later
// changes do not reach them. A builder that fails to spawn is skipped and the rest still run.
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
	// Must come before the terrain, which is built from this height. City may be null here.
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

void AYorlWorldSync::Tick(float DeltaSeconds)
{
	AActor::Tick(DeltaSeconds);
	UGameInstance* Instance = GetGameInstance();
	UYorlNet* Net = Instance ? Instance->GetSubsystem<UYorlNet>() : nullptr;
	if (!Net)
	{
		return;
	}
	if (Net->bOffline)
	{
		UYorlGame* Game = Instance->GetSubsystem<UYorlGame>();
		// Tried again on each offline frame until both the game subsystem and the city are there;
		// after that bLocalStarted keeps it from resetting a running world.
		if (!bLocalStarted && Game)
		{
			if (const FYorlCity* City = UYorlGame::CityOf(Instance, MapId))
			{
				StartLocalWorld(*City, *Net, Game);
			}
		}
		if (bLocalStarted)
		{
			StepLocalWorld(DeltaSeconds, *Net, Game);
		}
	}
	// Stands before the sequence test so that the beacon pulses, moves and hides on frames without
	// a new snapshot.
	TickBeacon();
	if (Net->SnapshotSeq == LastSeq)
	{
		return;
	}
	// Recorded before the map test, so a snapshot of another city is passed over once and not
	// looked at again.
	LastSeq = Net->SnapshotSeq;
	if (Net->Snapshot.MapId == MapId)
	{
		Apply();
	}
}

void AYorlWorldSync::StartLocalWorld(const FYorlCity& City, UYorlNet& Net, UYorlGame* Game)
{
	bLocalStarted = true;
	Local.Reset(&City, MapId);
	// The weak binding to this director keeps the lambda from running once the director is gone.
	// Net and Game are captured as plain pointers, so they have to outlive the binding.
	Net.OnLocalAttack.BindWeakLambda(this, [this, Net = &Net, Game](int64 NpcId, const FString&, int32 Damage)
	                                 { Local.Hit(NpcId, Damage, Net, Game); });
	Net.OnLocalCrime.BindWeakLambda(this, [this, Net = &Net, Game](const FString& Kind, int32 Stars)
	                                { Local.Crime(Kind, Stars, Net, Game); });
	// Loads the models before the first step can list anyone to spawn.
	Preload();
}

void AYorlWorldSync::StepLocalWorld(float DeltaSeconds, UYorlNet& Net, UYorlGame* Game)
{
	const APawn* Pawn = PlayerPawn(GetWorld());
	if (!Pawn)
	{
		return;
	}
	const USceneComponent* Root = Pawn->GetRootComponent();
	const FVector P = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
	// The inverse of ToWorld. Sy is 1 or -1, so multiplying undoes it as dividing would: with Sy =
	// -1, world Y -625 becomes map Y 100, and ToWorld turns 100 back into -625.
	const FVector2D OnMap(P.X / CmPerMapUnit, P.Y / CmPerMapUnit * Sy);
	// A frame of 0.25 s advances the world by 0.1 s; the remainder is dropped, not caught up
	// later.
	Net.Snapshot = Local.Step(FMath::Min(DeltaSeconds, MaxStepSeconds), OnMap, &Net, Game);
	// Without this Tick would take the new snapshot for the old one and never apply it.
	++Net.SnapshotSeq;
}

FVector AYorlWorldSync::ToWorld(float X, float Y) const
{
	return FVector(X * CmPerMapUnit, Y * CmPerMapUnit * Sy, 0.0);
}

bool AYorlWorldSync::PlayerLocation(FVector& Out) const
{
	// On failure Out keeps the caller's value, so callers that ignore the result must initialise
	// it.
	const APawn* Pawn = PlayerPawn(GetWorld());
	const USceneComponent* Root = Pawn ? Pawn->GetRootComponent() : nullptr;
	if (!Root)
	{
		return false;
	}
	Out = Root->GetComponentLocation();
	return true;
}

void AYorlWorldSync::Apply()
{
	// Needs a game instance with the backend client; Tick calls this only after finding both.
	const UYorlNet* Net = GetGameInstance()->GetSubsystem<UYorlNet>();
	ApplyNpcs(Net->Snapshot.Npcs);
	ApplyCars(Net->Snapshot.Cars);
	ApplyPlayers(Net->Snapshot.Players);
}

AYorlNpc* AYorlWorldSync::SpawnPuppet(const FVector& At)
{
	FActorSpawnParameters Parameters;
	// A puppet must appear where the snapshot puts it, even if something already stands there.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	return GetWorld()->SpawnActor<AYorlNpc>(StaticClass<AYorlNpc>(), At, FRotator::ZeroRotator, Parameters);
}

// Builds a fresh map of what is shown, then handles the old entries missing from it. Look, id and
// role are set only at spawn, so a changed Kind under a known id does not alter its puppet; target
// and state are passed on each time.
void AYorlWorldSync::ApplyNpcs(const TArray<FYorlNpcSnap>& Entries)
{
	TMap<int64, TWeakObjectPtr<AYorlNpc>> Shown;
	for (const FYorlNpcSnap& Entry : Entries)
	{
		const FVector Target = ToWorld(Entry.X, Entry.Y);
		TWeakObjectPtr<AYorlNpc> Puppet;
		if (const TWeakObjectPtr<AYorlNpc>* Known = Npcs.Find(Entry.Id); Known && Known->IsValid())
		{
			Puppet = *Known;
			Puppet->SetTarget(Target, false);
		}
		else if (AYorlNpc* Spawned = SpawnPuppet(Target))
		{
			Spawned->SetLook(LookFor(Entry.Kind, Entry.Id));
			Spawned->SetTarget(Target, true);
			Spawned->Id = Entry.Id;
			Spawned->Role = Entry.Kind;
			Puppet = Spawned;
		}
		// An id whose spawn failed stays out of the map, so the next snapshot tries it again.
		if (Puppet.IsValid())
		{
			Shown.Add(Entry.Id, Puppet);
			Puppet->SetState(Entry.State);
		}
	}
	const double Now = FPlatformTime::Seconds();
	FVector From = FVector::ZeroVector;
	// Without a pawn, From stays at the world origin.
	PlayerLocation(From);
	for (const auto& Gone : Npcs)
	{
		if (Shown.Contains(Gone.Key))
		{
			continue;
		}
		if (AYorlNpc* Puppet = Gone.Value.Get())
		{
			// A blow 1.2 s ago makes the puppet fall; one exactly 3 s ago removes it, as the
			// comparison is strict. Either way its id leaves the map, so later snapshots no longer
			// steer it.
			if (Now - Puppet->LastHitAt < KilledWithinSeconds)
			{
				Puppet->Die(From, 1.f);
			}
			else
			{
				Puppet->Destroy();
			}
		}
	}
	Npcs = std::move(Shown);
}

void AYorlWorldSync::ApplyCars(const TArray<FYorlCarSnap>& Entries)
{
	TMap<FString, TWeakObjectPtr<AYorlCar>> Shown;
	for (const FYorlCarSnap& Entry : Entries)
	{
		// A filtered entry does not enter Shown, so a world-driven car already shown under that id
		// is removed below.
		if (!(Entry.Kind == "land") || !IsShownCarModel(Entry.ModelId))
		{
			continue;
		}
		const FVector Position = ToWorld(Entry.X, Entry.Y);
		const FVector Location(Position.X, Position.Y, CarSpawnHeightCm);
		// Mirroring the map's Y axis mirrors headings too. An angle of 30 degrees gives a yaw of
		// 30 with Sy = 1 and of -30 with Sy = -1.
		const float Yaw = std::atan2(Sy * std::sin(Entry.Angle), std::cos(Entry.Angle)) * RadiansToDegrees;
		TWeakObjectPtr<AYorlCar> Car;
		if (const TWeakObjectPtr<AYorlCar>* Known = Cars.Find(Entry.Id); Known && Known->IsValid())
		{
			Car = *Known;
		}
		else
		{
			const FTransform Placement(FRotator(0.0, Yaw, 0.0), Location);
			// Deferred so that the model path and the remote flag are in place before
			// FinishSpawning completes the car.
			AYorlCar* Spawned = GetWorld()->SpawnActorDeferred<AYorlCar>(
			    StaticClass<AYorlCar>(), Placement, nullptr, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
			if (!Spawned)
			{
				continue;
			}
			Spawned->ModelPath = YorlContentPaths::VehicleModel(Entry.ModelId);
			Spawned->bRemote = true;
			Spawned->FinishSpawning(Placement);
			Car = Spawned;
		}
		// Cars the player has taken over are entered as well; otherwise the next snapshot would
		// spawn a second car for the same id.
		Shown.Add(Entry.Id, Car);
		// Once bRemote is cleared, the snapshot no longer moves the car or switches its siren.
		if (Car->bRemote)
		{
			Car->RemoteTarget = Location;
			Car->RemoteYaw = Yaw;
			// Scaled like positions: 40 map units per second become 250 cm per second.
			Car->RemoteSpeed = Entry.Speed * CmPerMapUnit;
			Car->bHasRemoteTarget = true;
			Car->SetSiren(Entry.bSiren);
		}
	}
	// A car the player has taken over stays in the level, and in the map, when the simulation stops listing it.
	for (const auto& Gone : Cars)
	{
		if (Shown.Contains(Gone.Key))
		{
			continue;
		}
		AYorlCar* Car = Gone.Value.Get();
		if (Car && Car->bRemote)
		{
			Car->Destroy();
		}
		else
		{
			Shown.Add(Gone.Key, Gone.Value);
		}
	}
	Cars = std::move(Shown);
}

// Follows the pattern of ApplyNpcs, but with one look for everybody, no state to pass on, and
// plain removal when a player is no longer listed.
void AYorlWorldSync::ApplyPlayers(const TArray<FYorlPlayerSnap>& Entries)
{
	TMap<FString, TWeakObjectPtr<AYorlNpc>> Shown;
	for (const FYorlPlayerSnap& Entry : Entries)
	{
		const FVector Target = ToWorld(Entry.X, Entry.Y);
		TWeakObjectPtr<AYorlNpc> Puppet;
		if (const TWeakObjectPtr<AYorlNpc>* Known = Players.Find(Entry.Id); Known && Known->IsValid())
		{
			Puppet = *Known;
			Puppet->SetTarget(Target, false);
		}
		else if (AYorlNpc* Spawned = SpawnPuppet(Target))
		{
			Spawned->SetLook("crew-driver");
			Spawned->SetTarget(Target, true);
			Puppet = Spawned;
		}
		if (Puppet.IsValid())
		{
			Shown.Add(Entry.Id, Puppet);
		}
	}
	for (const auto& Gone : Players)
	{
		if (Shown.Contains(Gone.Key))
		{
			continue;
		}
		if (AYorlNpc* Puppet = Gone.Value.Get())
		{
			Puppet->Destroy();
		}
	}
	Players = std::move(Shown);
}

// The named table is searched first, then the creature prefixes; any other kind, including an
// empty one, ends up as a civilian.
FString AYorlWorldSync::LookFor(const FString& Kind, int64 Id)
{
	for (const FNamedLook& Named : NamedLooks)
	{
		if (Kind == Named.Kind)
		{
			return Named.Look;
		}
	}
	if (Kind.StartsWith("dino_") || Kind.StartsWith("spirit_"))
	{
		// This one kind borrows another creature's look; the others use their kind as the look's
		// name.
		return Kind == "spirit_houndalpha" ? FString("spirit_smokehound") : Kind;
	}
	// The same id gives the same civilian each time, so a puppet spawned again looks unchanged. Id
	// 14 gives 37162100654, and modulo 12 that is civ-2. Unsigned arithmetic makes a large product
	// wrap instead of overflowing.
	const uint64 Mixed = static_cast<uint64>(Id) * 2654435761ull;
	return FString::Printf("civ-%d", static_cast<int32>(Mixed % CivilianLooks));
}

// Covers the four looks listed above and the full civilian range. Other named looks, such as
// npc-broker, and the creatures are not loaded here.
void AYorlWorldSync::Preload()
{
	const auto PreloadLook = [](const FString& Look)
	{
		YorlAssets::Load<USkeletalMesh>(YorlContentPaths::LookMesh(Look));
		for (const char* Animation : YorlContentPaths::LookAnimations)
		{
			YorlAssets::Load<UAnimSequence>(YorlContentPaths::LookAnimation(Look, Animation));
		}
	};
	for (const char* Look : PreloadedLooks)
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

void AYorlWorldSync::TickBeacon()
{
	UGameInstance* Instance = GetGameInstance();
	const UYorlGame* Game = Instance ? Instance->GetSubsystem<UYorlGame>() : nullptr;
	const bool bShown = Game && Game->Mission.bActive && Game->Mission.MapId == MapId && !Game->Mission.bGetaway;
	// Also makes a new column if the old one was destroyed, and tries again next frame if the
	// spawn failed.
	if (bShown && !Beacon.IsValid())
	{
		Beacon = MakeBeacon();
	}
	AStaticMeshActor* Column = Beacon.Get();
	if (!Column)
	{
		return;
	}
	// The column is hidden between missions, not destroyed, so the next one can reuse it.
	Column->SetActorHiddenInGame(!bShown);
	if (!bShown)
	{
		return;
	}
	const FVector Foot = ToWorld(static_cast<float>(Game->Mission.Dest.X), static_cast<float>(Game->Mission.Dest.Y));
	FHitResult Hit;
	// The column is excluded from the trace that looks for the ground beneath it.
	const FCollisionQueryParams Params("YorlBeacon", false, Column);
	const bool bGround = GetWorld()->LineTraceSingleByChannel(Hit, FVector(Foot.X, Foot.Y, BeaconTraceTop),
	                                                          FVector(Foot.X, Foot.Y, -BeaconTraceTop),
	                                                          ECC_WorldStatic, Params);
	// The factor swings between 0.92 and 1.08, so the column is about 55 to 65 cm wide, with one
	// pulse in roughly 2.5 s.
	const double Pulse = std::sin(GetWorld()->GetTimeSeconds() * BeaconPulseRate) * BeaconPulseDepth + 1.0;
	const float Width = static_cast<float>(Pulse) * BeaconWidthScale;
	Column->SetActorScale3D(FVector(Width, Width, BeaconHeightScale));
	// The engine's cylinder is 100 cm high and centred on its origin. Scaled by 60 it reaches 3000
	// cm below its centre, so ground at 120 puts the centre at 3120 and the foot on the ground.
	// With no hit, the ground counts as 0.
	Column->SetActorLocation(FVector(Foot.X, Foot.Y, (bGround ? Hit.ImpactPoint.Z : 0.0) + BeaconTraceTop));
}

AStaticMeshActor* AYorlWorldSync::MakeBeacon()
{
	FActorSpawnParameters Parameters;
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	AStaticMeshActor* Column = GetWorld()->SpawnActor<AStaticMeshActor>(
	    StaticClass<AStaticMeshActor>(), FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	if (!Column)
	{
		return nullptr;
	}
	UStaticMeshComponent* Mesh = Column->GetStaticMeshComponent();
	// TickBeacon moves and scales the column at run time, which a static component does not allow.
	Mesh->SetMobility(EComponentMobility::Movable);
	Mesh->SetStaticMesh(YorlAssets::Load<UStaticMesh>(BeaconMeshPath));
	// The player and cars can pass through the column.
	Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Mesh->SetCastShadow(false);
	Column->SetActorScale3D(FVector(BeaconWidthScale, BeaconWidthScale, BeaconHeightScale));
	// If the material does not load, the column keeps the mesh's own.
	if (UMaterialInterface* CityMaterial = YorlAssets::Load<UMaterialInterface>(CityMaterialPath))
	{
		UMaterialInstanceDynamic* Tint = UMaterialInstanceDynamic::Create(CityMaterial, Column);
		Tint->SetVectorParameterValue("BaseColorFactor", BeaconColour);
		Tint->SetScalarParameterValue("Glow", BeaconGlow);
		Mesh->SetMaterial(0, Tint);
	}
	UPointLightComponent* Light = NewObject<UPointLightComponent>(Column);
	Light->AttachToComponent(Column->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	// Only the scale is absolute: the light follows the column's position but does not take on its
	// stretched scale.
	Light->SetAbsolute(false, false, true);
	// The parent's scale still applies to this offset: -45 * 60 = -2700 cm from a centre 3000 cm
	// up, which leaves the light 300 cm above the ground. Changing BeaconHeightScale moves it.
	Light->SetRelativeLocation(FVector(0.0, 0.0, BeaconLightDrop));
	Light->SetLightColor(BeaconColour, true);
	Light->SetIntensity(BeaconLightIntensity);
	Light->SetAttenuationRadius(BeaconLightRadius);
	Light->SetCastShadows(false);
	// Registered last, so the light enters the world with its settings complete.
	Light->RegisterComponent();
	return Column;
}
