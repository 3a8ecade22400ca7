/*
 * Builds and runs the dolls, stunt ramps and rampage markers of one map. Tick calls Build until a
 * world director is found; Build then reads the JSON table, fills Dolls, Ramps and Skulls, and
 * calls Refresh to merge in what the backend already knows. After that each frame turns the pawn's
 * position into map units and hands it to the rampage, doll, take-off and landing steps in that
 * order. Requests are answered later, so the callbacks that touch this actor hold it weakly, and
 * state is changed before a request goes out to keep the next frame from sending it again.
 */
#include "YorlSpots.h"

#include "Backend/YorlNet.h"
#include "Backend/YorlRandom.h"
#include "City/YorlTerrain.h"
#include "FileHelper.h"
#include "Game/YorlAssets.h"
#include "Game/YorlGame.h"
#include "Game/YorlJsonNumbers.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "HitResult.h"
#include "JsonSerializer.h"
#include "Logging.h"
#include "MaterialInstanceDynamic.h"
#include "Paths.h"
#include "Pawns/YorlCar.h"
#include "PlatformTime.h"
#include "PlayerController.h"
#include "PointLightComponent.h"
#include "SceneComponent.h"
#include "StaticMesh.h"
#include "StaticMeshActor.h"
#include "World.h"
#include "YorlWorldSync.h"

#include <algorithm>
#include <cmath>

YORL_CLASS(AYorlSpots, AActor, "/Script/VellicorHD", "YorlSpots");

DEFINE_LOG_CATEGORY_STATIC(LogYorlSpots);

using YorlJsonNumbers::NumberField;

namespace
{
// One metre is 16 map units, so a distance of 160 in the file is 10 m in the world.
constexpr double CmPerMapUnit = 6.25;
constexpr double RefreshEverySeconds = 5.0;
constexpr double GroundTraceCm = 3000.0; // above and below the point asked about

// Dolls.
constexpr const char* DollMeshPath = "/Game/Props/yorling_doll/StaticMeshes/yorling_doll.yorling_doll";
// 60 map units are 375 cm, measured horizontally from the pawn's origin.
constexpr double DollReach = 60.0; // map units
constexpr float DollSpinDegreesPerSecond = 25.f;
constexpr double DollHeightCm = 45.0;
const FVector DollLightOffset(0.0, 0.0, 60.0); // cm above the doll's root
const FLinearColor DollLightColour(0.55f, 0.8f, 1.f);
constexpr float DollLightIntensity = 1800.f;
constexpr float DollLightRadiusCm = 380.f;

// Stunt ramps: 96 map units long from their low end, which lies half that behind the middle given in the file.
constexpr const char* RampMeshPath = "/Game/Props/stunt_ramp/StaticMeshes/stunt_ramp.stunt_ramp";
// Tied to RampSizeCm: twice 48 map units at 6.25 cm each are the 600 cm of its X. Changing one
// alone would part the visible ramp from its take-off window.
constexpr double RampHalfLength = 48.0; // map units
// Length, width and height. The width of 375 cm is 60 map units, so the ramp reaches 30 to each
// side of its centre line, and TakeOffAcrossMax allows 3 more.
const FVector RampSizeCm(600.0, 375.0, 162.5);
// Take-off window: the car's speed (map units/s), its distance along the ramp from the low end and across its
// centre line (map units), and how well it heads along the ramp (the cosine of the angle).
constexpr float TakeOffSpeed = 250.f;
constexpr double TakeOffAlongMin = 81.6;
constexpr double TakeOffAlongMax = 106.0;
constexpr double TakeOffAcrossMax = 33.0;
// A cosine of 0.6 lets the car point up to about 53 degrees away from the ramp's direction;
// driving down the ramp gives a negative value and never launches.
constexpr double TakeOffHeadingMin = 0.6;
// Upward speed at take-off: this share of the car's speed, capped (map units/s).
constexpr float LaunchShare = 0.82f;
// The cap takes hold from about 537 map units/s, where 0.82 of the speed reaches 440.
constexpr float LaunchCap = 440.f;

// Rampage markers.
constexpr const char* MarkerMeshPath = "/Engine/BasicShapes/Sphere.Sphere";
constexpr const char* MarkerMaterialPath = "/Game/Look/M_YorlCity.M_YorlCity";
constexpr double MarkerLiftCm = 140.0;
constexpr double MarkerScale = 0.6;
const FLinearColor MarkerColour(1.f, 0.08f, 0.05f, 1.f);
constexpr float MarkerGlow = 25.f;
const FLinearColor MarkerLightColour(1.f, 0.15f, 0.1f);
constexpr float MarkerLightIntensity = 9000.f;
constexpr float MarkerLightRadiusCm = 700.f;
constexpr double MarkerBobCm = 12.0; // up and down from the resting height
// One full bob takes about 3.1 s (2 pi / 2).
constexpr double MarkerBobRadiansPerSecond = 2.0;

// Rampages.
constexpr double RampageReach = 80.0; // map units
constexpr float RampageCooldownSeconds = 20.f;

// What a rampage kind asks for; kinds not listed take OtherRampage.
struct FRampageKind
{
	const char* Kind;
	// "wreck" counts wrecked vehicles, "drop" kills.
	const char* Mode;
	// How many wrecks or kills must be added to the figure read at the start, within Seconds.
	int32 Target;
	float Seconds;
};
// Kind and mode are separate: "blitz" is counted in wrecks like "wreck", but asks for 10 in 120 s
// instead of 6 in 75 s.
constexpr FRampageKind RampageKinds[] = {
    {"wreck", "wreck", 6, 75.f}, {"drop", "drop", 12, 70.f}, {"blitz", "wreck", 10, 120.f}};
constexpr FRampageKind OtherRampage = {"", "drop", 20, 110.f};

// Ignores case, so "Drop" finds "drop". The reference is to a constant of this file and stays
// valid after the call; an empty or unknown kind gets 20 kills in 110 s.
const FRampageKind& RampageKindOf(const FString& Kind)
{
	for (const FRampageKind& Known : RampageKinds)
	{
		if (Kind.Equals(Known.Kind, ESearchCase::IgnoreCase))
		{
			return Known;
		}
	}
	return OtherRampage;
}

// The height (cm) of the ground under At: the first world-static surface from 30 m above to 30 m below, lifted
// onto the terrain; 0 where there is none.
float Ground(UWorld* World, const FVector& At, const AActor* Ignore)
{
	FHitResult Hit;
	// Traces against simple collision, and leaves out only the one actor given; a ramp already
	// standing at the point can therefore be what is hit.
	const FCollisionQueryParams Params("YorlSpotGround", false, Ignore);
	if (!World->LineTraceSingleByChannel(Hit, At + FVector(0.0, 0.0, GroundTraceCm),
	                                     At - FVector(0.0, 0.0, GroundTraceCm), ECC_WorldStatic, Params))
	{
		return 0.f;
	}
	// Keeps the X and Y asked for and takes only the height from the hit; OntoSurface then adjusts
	// Point in place.
	FVector Point(At.X, At.Y, Hit.ImpactPoint.Z);
	AYorlTerrain::OntoSurface(World, Point);
	return static_cast<float>(Point.Z);
}

// Returns null both when the file cannot be loaded and when its text does not parse. The load
// comes first in the condition because the parser reads the Text it fills.
TSharedPtr<FJsonObject> ReadSpotsFile()
{
	const FString Path = FPaths::Combine(FPaths::ProjectContentDir(), "Data", "spots.json");
	FString Text;
	TSharedPtr<FJsonObject> Root;
	if (!FFileHelper::LoadFileToString(Text, Path) ||
	    !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root))
	{
		UE_LOG(LogYorlSpots, Warning, "%s could not be read as a JSON object; the level has no spots", *Path);
		return nullptr;
	}
	return Root;
}

// The number of entries over every map of a table of spots.json.
int32 TotalOf(const FJsonObject& Table)
{
	int32 Total = 0;
	for (const auto& Map : Table.Values)
	{
		// A null entry counts as 0, so one empty map does not spoil the total.
		Total += Map.Value ? Map.Value->AsArray().Num() : 0;
	}
	return Total;
}

// The entries of the map MapId in a table; none when it has no array there.
const TArray<TSharedPtr<FJsonValue>>& EntriesOf(const FJsonObject& Table, const FString& MapId)
{
	// Static because the function returns a reference, which would dangle with a local array. A
	// found array belongs to Table, so the caller must keep the JSON root alive while looping over
	// it.
	static const TArray<TSharedPtr<FJsonValue>> None;
	const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
	return Table.TryGetArrayField(MapId, Entries) ? *Entries : None;
}

// Adds every string of the reply's array Key to Ids.
void AddStrings(const FJsonObject& Reply, const FString& Key, TSet<FString>& Ids)
{
	// Only adds, so ids already in the set survive a reply that lacks them, and duplicates count
	// once.
	for (const TSharedPtr<FJsonValue>& Value : Reply.GetArrayField(Key))
	{
		FString Id;
		if (Value && Value->TryGetString(Id))
		{
			Ids.Add(Id);
		}
	}
}

AStaticMeshActor* SpawnMeshActor(UWorld& World, const FVector& Location, const FRotator& Rotation)
{
	FActorSpawnParameters Parameters;
	// Without this a spawn that overlaps other geometry could be moved or refused. The result can
	// still be null, which each caller checks.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	return World.SpawnActor<AStaticMeshActor>(Location, Rotation, Parameters);
}

// The light is created at run time, so it has to be registered by hand before it shows; its
// settings are made first. It is owned by Actor and goes away with it, which is why destroying a
// doll needs no step for its light.
void AddLight(AActor& Actor, const FVector& Offset, const FLinearColor& Colour, float Intensity, float Radius)
{
	UPointLightComponent* Light = NewObject<UPointLightComponent>(&Actor);
	Light->AttachToComponent(Actor.GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	Light->SetRelativeLocation(Offset);
	Light->SetLightColor(Colour);
	Light->SetIntensity(Intensity);
	Light->SetAttenuationRadius(Radius);
	Light->SetCastShadows(false);
	Light->RegisterComponent();
}

FString JumpLine(double Metres)
{
	return FString::Printf("NICE JUMP  %.1f m", Metres);
}
} // namespace

// Ticking must be allowed, since Tick is what calls Build and runs everything else.
AYorlSpots::AYorlSpots()
{
	PrimaryActorTick.bCanEverTick = true;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}

FString AYorlSpots::MapId() const
{
	return WorldSync.IsValid() ? WorldSync->MapId : FString();
}

// With no director the factor falls back to 1, which leaves Y as it is.
double AYorlSpots::Sy() const
{
	return WorldSync.IsValid() ? WorldSync->Sy : 1.0;
}

// Converts map units to world cm, then looks up the height around world Z 0. With a Sy of -1 the
// map point (100, 40) becomes world (625, -250). Tick multiplies by Sy for the way back as well,
// so the two agree only while Sy is 1 or -1.
FVector AYorlSpots::OnGround(FVector2D MapPoint) const
{
	const FVector At(MapPoint.X * CmPerMapUnit, MapPoint.Y * CmPerMapUnit * Sy(), 0.0);
	return FVector(At.X, At.Y, Ground(GetWorld(), At, this));
}

void AYorlSpots::Build()
{
	WorldSync = Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(this, StaticClass<AYorlWorldSync>()));
	if (!WorldSync.IsValid())
	{
		return;
	}
	// Set only after the director is found and before the file is read: without a director the
	// next frame tries again, while a bad file is read and logged once rather than every frame.
	bBuilt = true;
	const TSharedPtr<FJsonObject> Root = ReadSpotsFile();
	if (!Root)
	{
		return;
	}
	UStaticMesh* DollMesh = YorlAssets::Load<UStaticMesh>(DollMeshPath);
	UStaticMesh* RampMesh = YorlAssets::Load<UStaticMesh>(RampMeshPath);

	const TSharedPtr<FJsonObject> DollTable = Root->GetObjectField("dolls");
	// The total covers every map, whereas the loop below spawns only the director's map; the feed
	// line shows progress against the total.
	DollsTotal = TotalOf(*DollTable);
	for (const TSharedPtr<FJsonValue>& Entry : EntriesOf(*DollTable, MapId()))
	{
		SpawnDoll(*Entry->AsObject(), DollMesh);
	}

	const TSharedPtr<FJsonObject> StuntTable = Root->GetObjectField("stunts");
	StuntsTotal = TotalOf(*StuntTable);
	for (const TSharedPtr<FJsonValue>& Entry : EntriesOf(*StuntTable, MapId()))
	{
		const TSharedPtr<FJsonObject> Spot = Entry->AsObject();
		// Add returns the new index, and Ramp refers into the array itself. The reference holds
		// only until the next Add may move the elements, so it must not be kept beyond this pass.
		const FRamp& Ramp = Ramps[Ramps.Add(FRamp{Spot->GetStringField("id"), NumberField<double>(*Spot, "x"),
		                                          NumberField<double>(*Spot, "y"), NumberField<double>(*Spot, "dx"),
		                                          NumberField<double>(*Spot, "dy")})];
		// The ramp is listed even without a mesh, so its take-off window works although nothing is
		// spawned.
		if (RampMesh)
		{
			SpawnRamp(Ramp, RampMesh);
		}
	}

	const TArray<TSharedPtr<FJsonValue>>* Rampages = nullptr;
	// The marker's mesh and material are loaded only when this map has rampage entries.
	if (Root->GetObjectField("rampages")->TryGetArrayField(MapId(), Rampages))
	{
		UStaticMesh* Sphere = YorlAssets::Load<UStaticMesh>(MarkerMeshPath);
		UMaterialInterface* Material = YorlAssets::Load<UMaterialInterface>(MarkerMaterialPath);
		for (const TSharedPtr<FJsonValue>& Entry : *Rampages)
		{
			SpawnSkull(*Entry->AsObject(), Sphere, Material);
		}
	}
	// Comes last because the doll reply walks Dolls to remove those already found; they have to be
	// listed by then.
	Refresh();
}

// Adds the doll to the list even if its actor could not be spawned; ClaimDollsInReach passes over
// such an entry because Actor is empty.
void AYorlSpots::SpawnDoll(const FJsonObject& Entry, UStaticMesh* Mesh)
{
	FDoll Doll;
	Doll.Id = Entry.GetStringField("id");
	Doll.X = NumberField<double>(Entry, "x");
	Doll.Y = NumberField<double>(Entry, "y");
	const FVector Where = OnGround(FVector2D(Doll.X, Doll.Y));
	const float Yaw = YorlRandom::Unit() * 360.f;
	if (AStaticMeshActor* Actor = SpawnMeshActor(*GetWorld(), Where, FRotator(0.f, Yaw, 0.f)))
	{
		UStaticMeshComponent* Body = Actor->GetStaticMeshComponent();
		// The doll is turned every frame, which a static component does not allow.
		Body->SetMobility(EComponentMobility::Movable);
		if (Mesh)
		{
			Body->SetStaticMesh(Mesh);
			// One factor for all axes brings the mesh to 45 cm in height: a mesh 90 cm tall is
			// scaled by 0.5. The lower bound of 1 avoids dividing by zero for a flat mesh.
			Actor->SetActorScale3D(FVector(DollHeightCm / std::max(Mesh->GetBoundingBox().GetSize().Z, 1.0)));
		}
		// Lets the player pass through the doll and keeps it out of later ground traces.
		Body->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		AddLight(*Actor, DollLightOffset, DollLightColour, DollLightIntensity, DollLightRadiusCm);
		Doll.Actor = Actor;
	}
	Dolls.Add(Doll);
}

// Places the mesh by its low end, not its middle, because the ground height is taken there.
void AYorlSpots::SpawnRamp(const FRamp& Ramp, UStaticMesh* Mesh)
{
	const FVector LowEnd = OnGround(FVector2D(Ramp.X - RampHalfLength * Ramp.DX, Ramp.Y - RampHalfLength * Ramp.DY));
	// DY is multiplied by Sy to turn the map direction into a world one: with a Sy of -1 the
	// direction (0, 1) gives a yaw of -90.
	const double Yaw = FMath::RadiansToDegrees(std::atan2(Ramp.DY * Sy(), Ramp.DX));
	// Fits the mesh to the ramp's size (a flat side is taken as 1 cm), its low end's middle at LowEnd.
	const FBox Bounds = Mesh->GetBoundingBox();
	const FVector Size = Bounds.GetSize();
	const FVector Scale(RampSizeCm.X / std::max(Size.X, 1.0), RampSizeCm.Y / std::max(Size.Y, 1.0),
	                    RampSizeCm.Z / std::max(Size.Z, 1.0));
	// Makes up for a mesh whose pivot is not at its low end: the vector runs from the wanted low
	// end to the pivot, in the ramp's own axes, and is then turned by the yaw. For X bounds of
	// -150 to 150 and a scale of 2, the pivot goes 300 cm up the ramp.
	const FVector Offset =
	    FRotator(0.0, Yaw, 0.0)
	        .RotateVector(FVector(-Bounds.Min.X * Scale.X, -(Bounds.Min.Y + Size.Y / 2.0) * Scale.Y, 0.0));
	// Height is corrected apart from the offset, as a yaw does not change it. The mesh's lowest
	// point lands on the ground height found at the low end.
	const FVector Where(LowEnd.X + Offset.X, LowEnd.Y + Offset.Y, LowEnd.Z - Bounds.Min.Z * Scale.Z);
	if (AStaticMeshActor* Actor = SpawnMeshActor(*GetWorld(), Where, FRotator(0.0, Yaw, 0.0)))
	{
		Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
		Actor->SetActorScale3D(Scale);
		// The ramp must block, or cars would drive through it.
		Actor->GetStaticMeshComponent()->SetCollisionProfileName("BlockAll");
	}
}

void AYorlSpots::SpawnSkull(const FJsonObject& Entry, UStaticMesh* Sphere, UMaterialInterface* Material)
{
	FSkull Skull;
	Skull.Id = Entry.GetStringField("id");
	Skull.Kind = Entry.GetStringField("kind");
	Skull.X = NumberField<double>(Entry, "x");
	Skull.Y = NumberField<double>(Entry, "y");
	const FVector Where = OnGround(FVector2D(Skull.X, Skull.Y)) + FVector(0.0, 0.0, MarkerLiftCm);
	// Kept because BobMarkers moves the actor, whose current height is then no longer the resting
	// one.
	Skull.MarkerZ = Where.Z;
	if (AStaticMeshActor* Marker = SpawnMeshActor(*GetWorld(), Where, FRotator::ZeroRotator))
	{
		UStaticMeshComponent* Body = Marker->GetStaticMeshComponent();
		Body->SetMobility(EComponentMobility::Movable);
		if (Sphere)
		{
			Body->SetStaticMesh(Sphere);
		}
		Marker->SetActorScale3D(FVector(MarkerScale));
		Body->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		if (Material)
		{
			// Each marker gets its own instance, so the colour and glow are not written to the
			// shared material.
			UMaterialInstanceDynamic* Glowing = UMaterialInstanceDynamic::Create(Material, Marker);
			Glowing->SetVectorParameterValue("BaseColorFactor", MarkerColour);
			Glowing->SetScalarParameterValue("Glow", MarkerGlow);
			Body->SetMaterial(0, Glowing);
		}
		AddLight(*Marker, FVector::ZeroVector, MarkerLightColour, MarkerLightIntensity, MarkerLightRadiusCm);
		Skull.Marker = Marker;
	}
	// Listed with or without a marker; a rampage can start from a spot whose marker failed to
	// spawn.
	Skulls.Add(Skull);
}

// Sends two independent requests whose replies may come in either order. Before there is a token
// it does nothing, and Tick calls it again later.
void AYorlSpots::Refresh()
{
	UYorlNet* Net = GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlNet>() : nullptr;
	if (!Net || Net->Token.IsEmpty())
	{
		return;
	}
	const TWeakObjectPtr<AYorlSpots> Self(this);
	Net->Api("POST", "/tx/doll/list", MakeShared<FJsonObject>(),
	         [Self](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	         {
		         if (!Self.IsValid() || !bOk || !Reply)
		         {
			         return;
		         }
		         AddStrings(*Reply, "dolls", Self->ClaimedDolls);
		         Self->DollsFound = Self->ClaimedDolls.Num();
		         for (FDoll& Doll : Self->Dolls)
		         {
			         // Dolls collected here are marked already and are skipped; the others named
			         // in the reply lose their actor.
			         if (!Doll.bClaimed && Self->ClaimedDolls.Contains(Doll.Id))
			         {
				         Doll.bClaimed = true;
				         if (Doll.Actor.IsValid())
				         {
					         Doll.Actor->Destroy();
				         }
			         }
		         }
	         });
	Net->Api("POST", "/tx/stunt/list", MakeShared<FJsonObject>(),
	         [Self](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	         {
		         if (!Self.IsValid() || !bOk || !Reply)
		         {
			         return;
		         }
		         // Merging keeps an id that Land has put in the set while its claim is still
		         // unanswered.
		         AddStrings(*Reply, "stunts", Self->ClaimedStunts);
		         Self->StuntsDone = Self->ClaimedStunts.Num();
	         });
}

void AYorlSpots::Tick(float DeltaSeconds)
{
	AActor::Tick(DeltaSeconds);
	if (!bBuilt)
	{
		Build();
		return;
	}
	if (!WorldSync.IsValid())
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	// Covers a session that begins after Build. The listing repeats every 5 s until the count of
	// found dolls is above 0, so a player who has found none keeps being asked about.
	if (Now > NextRefresh && DollsFound == 0)
	{
		NextRefresh = Now + RefreshEverySeconds;
		Refresh();
	}
	const APlayerController* Controller = GetWorld()->GetFirstPlayerController();
	APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
	UGameInstance* Instance = GetGameInstance();
	UYorlNet* Net = Instance ? Instance->GetSubsystem<UYorlNet>() : nullptr;
	UYorlGame* Game = Instance ? Instance->GetSubsystem<UYorlGame>() : nullptr;
	// With no pawn the frame ends here, so a running rampage's clock stands still until there is
	// one.
	if (!Pawn || !Net || !Game)
	{
		return;
	}
	const FVector Location = Pawn->GetActorLocation();
	const FVector2D Player(Location.X / CmPerMapUnit, Location.Y / CmPerMapUnit * Sy());
	// TryTakeOff comes before Land in the same frame, so Launch has to leave bAirborne set at
	// once; otherwise Land would end the jump right where it began.
	TickRampage(DeltaSeconds, Player);
	ClaimDollsInReach(DeltaSeconds, Player, *Net, *Game);
	TryTakeOff(*Pawn, Player);
	Land(Player, *Game);
}

// The position sent is the player's, not the spot's own from the file.
TSharedRef<FJsonObject> AYorlSpots::SpotBody(const FString& Id, FVector2D Player) const
{
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("mapId", MapId());
	Body->SetStringField("id", Id);
	Body->SetNumberField("x", Player.X);
	Body->SetNumberField("y", Player.Y);
	return Body;
}

void AYorlSpots::ClaimDollsInReach(float DeltaSeconds, FVector2D Player, UYorlNet& Net, UYorlGame& Game)
{
	const TWeakObjectPtr<AYorlSpots> Self(this);
	for (FDoll& Doll : Dolls)
	{
		if (Doll.bClaimed || !Doll.Actor.IsValid())
		{
			continue;
		}
		Doll.Actor->AddActorWorldRotation(FRotator(0.f, DollSpinDegreesPerSecond * DeltaSeconds, 0.f));
		// Before a session the claim could only fail: the doll waits for one.
		if (Net.Token.IsEmpty() || FVector2D::Distance(FVector2D(Doll.X, Doll.Y), Player) > DollReach)
		{
			continue;
		}
		// Marked before the request goes out, so the next frame does not claim the same doll while
		// the reply is pending.
		Doll.bClaimed = true;
		Doll.Actor->Destroy();
		Game.ClaimReward("/tx/doll/claim", SpotBody(Doll.Id, Player),
		                 [Self, &Game](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
		                 {
			                 if (!Self.IsValid() || !bOk || !Reply)
			                 {
				                 return;
			                 }
			                 // The count is taken from the reply instead of being raised here,
			                 // since it spans all maps.
			                 Self->DollsFound = NumberField<int32>(*Reply, "n");
			                 Game.Feed(FString::Printf("YORLING DOLL %d/%d  +%s", Self->DollsFound, Self->DollsTotal,
			                                           UYorlGame::Money(NumberField<int64>(*Reply, "take"))));
		                 });
	}
}

// Only one jump is followed at a time, and a car already in the air is not launched again.
void AYorlSpots::TryTakeOff(APawn& Pawn, FVector2D Player)
{
	AYorlCar* Car = Cast<AYorlCar>(&Pawn);
	if (JumpCar.IsValid() || !Car || Car->Kind != 0 || Car->bAirborne)
	{
		return;
	}
	// The car's speed is in cm/s: the least take-off speed of 250 map units/s is 1562.5 cm/s,
	// about 56 km/h.
	const float Speed = Car->Speed / static_cast<float>(CmPerMapUnit);
	if (Speed < TakeOffSpeed)
	{
		return;
	}
	const FVector Forward = Car->GetActorForwardVector();
	for (const FRamp& Ramp : Ramps)
	{
		const FVector2D FromLowEnd(Player.X - (Ramp.X - RampHalfLength * Ramp.DX),
		                           Player.Y - (Ramp.Y - RampHalfLength * Ramp.DY));
		// Dot and cross product with the unit direction split the offset from the low end into
		// distance along and across the ramp. For a ramp at (100, 100) facing (1, 0) the low end
		// is (52, 100); a player at (140, 110) is 88 along and 10 across, inside the window.
		const double Along = FromLowEnd.X * Ramp.DX + FromLowEnd.Y * Ramp.DY;
		const double Across = std::abs(Ramp.DX * FromLowEnd.Y - FromLowEnd.X * Ramp.DY);
		const double Heading = Forward.X * Ramp.DX + Forward.Y * Sy() * Ramp.DY;
		if (Along > TakeOffAlongMin && Along < TakeOffAlongMax && Across < TakeOffAcrossMax &&
		    Heading > TakeOffHeadingMin)
		{
			// At 250 map units/s the share gives 205, or 1281.25 cm/s upwards.
			Car->Launch(std::min(LaunchShare * Speed, LaunchCap) * static_cast<float>(CmPerMapUnit));
			JumpCar = Car;
			JumpRamp = Ramp.Id;
			JumpStart = Car->GetActorLocation();
			return;
		}
	}
}

// Ends the jump in the first frame the car is no longer airborne. If the car was destroyed in
// flight the weak pointer is empty, nothing is claimed and a new jump can begin.
void AYorlSpots::Land(FVector2D Player, UYorlGame& Game)
{
	const AYorlCar* Car = JumpCar.Get();
	if (!Car || Car->bAirborne)
	{
		return;
	}
	const FVector Landed = Car->GetActorLocation();
	JumpCar.Reset();
	// Horizontal distance only, from world cm to metres; the height gained does not count.
	const double Metres =
	    FVector2D::Distance(FVector2D(Landed.X, Landed.Y), FVector2D(JumpStart.X, JumpStart.Y)) / 100.0;
	if (ClaimedStunts.Contains(JumpRamp))
	{
		Game.Feed(JumpLine(Metres));
		return;
	}
	// Entered ahead of the reply so that a second jump over the same ramp meanwhile does not claim
	// again; the callback takes it out if the claim fails.
	ClaimedStunts.Add(JumpRamp);
	StuntsDone = ClaimedStunts.Num();
	const TWeakObjectPtr<AYorlSpots> Self(this);
	Game.ClaimReward("/tx/stunt/claim", SpotBody(JumpRamp, Player),
	                 [Self, &Game, Ramp = JumpRamp, Metres](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	                 {
		                 if (!Self.IsValid())
		                 {
			                 return;
		                 }
		                 if (bOk && Reply)
		                 {
			                 Game.Feed(FString::Printf("UNIQUE STUNT BONUS %d/%d  %.1f m  +$5,000", Self->StuntsDone,
			                                           Self->StuntsTotal, Metres));
			                 return;
		                 }
		                 // Nothing was paid: the ramp stays open for another try.
		                 Self->ClaimedStunts.Remove(Ramp);
		                 Self->StuntsDone = Self->ClaimedStunts.Num();
		                 Game.Feed(JumpLine(Metres));
	                 });
}

// RampageId decides the branch: empty means waiting for the cooldown and for the player to reach a
// spot, otherwise the running rampage is counted and timed.
void AYorlSpots::TickRampage(float DeltaSeconds, FVector2D Player)
{
	BobMarkers();
	RampageCooldown -= DeltaSeconds;
	UGameInstance* Instance = GetGameInstance();
	UYorlNet* Net = Instance ? Instance->GetSubsystem<UYorlNet>() : nullptr;
	UYorlGame* Game = Instance ? Instance->GetSubsystem<UYorlGame>() : nullptr;
	if (!Net || !Game)
	{
		return;
	}
	if (RampageId.IsEmpty())
	{
		if (RampageCooldown > 0.f)
		{
			return;
		}
		// Takes the first spot within reach in file order, which need not be the nearest.
		const FSkull* Skull = Skulls.FindByPredicate(
		    [Player](const FSkull& Candidate)
		    { return FVector2D::Distance(FVector2D(Candidate.X, Candidate.Y), Player) <= RampageReach; });
		if (Skull)
		{
			StartRampage(*Skull, Player, *Net, *Game);
		}
		return;
	}
	RampageCount = RampageFigure(*Game) - RampageBase;
	RampageTimeLeft -= DeltaSeconds;
	// Goes on only while the goal is unmet, time is left and the player is not down.
	if (RampageCount < RampageTarget && RampageTimeLeft > 0.f && !Net->bDown)
	{
		return;
	}
	EndRampage(*Net, *Game);
}

void AYorlSpots::BobMarkers()
{
	// The height is worked out afresh from the resting height and the clock, so no error adds up
	// over the frames.
	const double Bob = MarkerBobCm * std::sin(MarkerBobRadiansPerSecond * FPlatformTime::Seconds());
	for (const FSkull& Skull : Skulls)
	{
		if (AActor* Marker = Skull.Marker.Get())
		{
			const FVector At = Marker->GetActorLocation();
			Marker->SetActorLocation(FVector(At.X, At.Y, Skull.MarkerZ + Bob));
			// All markers are hidden while any rampage runs, and shown again once RampageId is
			// cleared.
			Marker->SetActorHiddenInGame(!RampageId.IsEmpty());
		}
	}
}

// These are running totals, so only the difference from RampageBase says what this rampage has
// achieved.
int32 AYorlSpots::RampageFigure(const UYorlGame& Game) const
{
	return RampageMode == "wreck" ? AYorlCar::Wrecks : Game.Kills;
}

void AYorlSpots::StartRampage(const FSkull& Skull, FVector2D Player, UYorlNet& Net, UYorlGame& Game)
{
	const FRampageKind& Kind = RampageKindOf(Skull.Kind);
	RampageTarget = Kind.Target;
	RampageTimeLeft = Kind.Seconds;
	RampageMode = Kind.Mode;
	RampageLabel = RampageMode == "wreck" ? FString::Printf("WRECK %d CARS", RampageTarget)
	                                      : FString::Printf("PUT DOWN %d", RampageTarget);
	RampageId = Skull.Id;
	// Must follow the setting of RampageMode, which chooses the figure read here.
	RampageBase = RampageFigure(Game);
	RampageCount = 0;
	Game.Feed(FString::Printf("RAMPAGE! %s IN %ds", RampageLabel, static_cast<int32>(RampageTimeLeft)));
	Game.ShowCard("RAMPAGE", RampageLabel);
	const TWeakObjectPtr<AYorlSpots> Self(this);
	// The rampage runs from this moment without waiting for the reply, which only brings the run
	// id needed at the finish.
	Net.Api("POST", "/tx/rampage/start", SpotBody(Skull.Id, Player),
	        [Self](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	        {
		        if (Self.IsValid() && bOk && Reply)
		        {
			        Reply->TryGetStringField("runId", Self->RunId);
		        }
	        });
}

void AYorlSpots::EndRampage(UYorlNet& Net, UYorlGame& Game)
{
	// The count is tested first, so a goal reached in the very frame the time runs out, or the
	// player goes down, is a success.
	if (RampageCount < RampageTarget)
	{
		Net.Api("POST", "/tx/rampage/quit", MakeShared<FJsonObject>(), nullptr);
		Game.Feed(Net.bDown ? "RAMPAGE FAILED - WASTED" : "RAMPAGE FAILED - TIME UP");
	}
	else
	{
		TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
		Body->SetStringField("runId", RunId);
		Body->SetNumberField("count", RampageCount);
		Body->SetStringField("id", RampageId);
		Game.ClaimReward("/tx/rampage/finish", Body,
		                 [&Game](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
		                 {
			                 Game.Feed(bOk && Reply
			                               ? FString::Printf("RAMPAGE COMPLETE!  +%s",
			                                                 UYorlGame::Money(NumberField<int64>(*Reply, "take")))
			                               : FString("RAMPAGE COMPLETE!  PAYOUT FAILED"));
		                 });
	}
	// Cleared only after the id has been put into the finish request. This frees TickRampage to
	// look for a new spot once the 20 s have passed.
	RampageId = FString();
	RampageCooldown = RampageCooldownSeconds;
}
