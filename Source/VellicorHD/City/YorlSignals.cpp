/*
 * Stands traffic lights at a city's junctions and relights their lamps as the signal cycle moves
 * on. Build must come first: it makes the instanced mesh sets, grounds the poles and records where
 * lamps hang, but draws no lamp. Tick then asks YorlRoads::Signal for both directions of each
 * junction, keeps the answers in States and has DrawLamps deal the recorded lamps out to the dark,
 * red, amber and green sets when an answer differs. No signal state is stored in the city, so the
 * lamps follow platform time alone.
 */
#include "YorlSignals.h"

#include "Game/YorlAssets.h"
#include "Game/YorlGame.h"
#include "HierarchicalInstancedStaticMeshComponent.h"
#include "HitResult.h"
#include "MaterialInstanceDynamic.h"
#include "PlatformTime.h"
#include "SceneComponent.h"
#include "StaticMesh.h"
#include "World.h"
#include "YorlRoads.h"
#include "YorlSignalsPlan.h"
#include "YorlTerrain.h"

YORL_CLASS(AYorlSignals, AActor, "/Script/VellicorHD", "YorlSignals");

namespace
{
constexpr float TickIntervalSeconds = 0.2f;
constexpr const char* CityMaterialPath = "/Game/Look/M_YorlCity.M_YorlCity";
constexpr const char* PoleMeshPath = "/Engine/BasicShapes/Cylinder.Cylinder";
constexpr const char* HousingMeshPath = "/Engine/BasicShapes/Cube.Cube";
constexpr const char* LampMeshPath = "/Engine/BasicShapes/Sphere.Sphere";
constexpr int32 CullEndCm = 12000;
constexpr double TraceTopCm = 2000.0;
constexpr double TraceBottomCm = -2000.0;

constexpr double PoleCentreCm = 210.0;
const FVector PoleScale(0.14, 0.14, 4.2);
// At scale 0.95 the housing spans 352.5 to 447.5 cm, which encloses the 20 cm lamps from 362 to
// 438.
constexpr double HousingCentreCm = 400.0;
const FVector HousingScale(0.34, 0.34, 0.95);
// Lamp heights above the pole's foot, red, amber and green.
constexpr double LampHeightsCm[] = {428.0, 400.0, 372.0};
constexpr double LampScale = 0.2;
constexpr float LitGlow = 40.f;

const FLinearColor PoleColour(0.05f, 0.055f, 0.06f, 1.f);
const FLinearColor HousingColour(0.06f, 0.06f, 0.05f, 1.f);
// Dark, red, amber, green: the sets of Lit.
const FLinearColor LampColours[] = {
    {0.08f, 0.08f, 0.08f, 1.f}, {1.f, 0.12f, 0.08f, 1.f}, {1.f, 0.62f, 0.1f, 1.f}, {0.2f, 1.f, 0.45f, 1.f}};
constexpr int32 LampSetCount = 4;
constexpr int32 DarkSet = 0;

// Where States keeps a junction's state for one direction of travel.
int32 StateIndex(int32 Junction, bool bAlongX)
{
	// Two neighbouring entries per junction: junction 3 has 6 for travel along x and 7 for travel
	// along y.
	return 2 * Junction + (bAlongX ? 0 : 1);
}
} // namespace

AYorlSignals::AYorlSignals()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.TickInterval = TickIntervalSeconds;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}

UHierarchicalInstancedStaticMeshComponent* AYorlSignals::Set(const FString& MeshPath, const FLinearColor& Colour,
                                                             float Glow, bool bCollide)
{
	UHierarchicalInstancedStaticMeshComponent* Shapes = NewObject<UHierarchicalInstancedStaticMeshComponent>(this);
	Shapes->SetStaticMesh(YorlAssets::Load<UStaticMesh>(MeshPath));
	Shapes->AttachToComponent(GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	if (bCollide)
	{
		// The profile replaces all channel responses, so the camera exception has to follow it.
		Shapes->SetCollisionProfileName("BlockAll");
		Shapes->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
		Shapes->SetCastShadow(true);
	}
	else
	{
		Shapes->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		Shapes->SetCastShadow(false);
	}
	Shapes->SetCullDistances(0, CullEndCm);
	if (UMaterialInterface* CityMaterial = YorlAssets::Load<UMaterialInterface>(CityMaterialPath))
	{
		UMaterialInstanceDynamic* Tint = UMaterialInstanceDynamic::Create(CityMaterial, this);
		Tint->SetVectorParameterValue("BaseColorFactor", Colour);
		Tint->SetScalarParameterValue("Glow", Glow);
		Shapes->SetMaterial(0, Tint);
	}
	Shapes->RegisterComponent();
	return Shapes;
}

void AYorlSignals::Build(const FString& InMapId, float Sy)
{
	MapId = InMapId;
	const FYorlCity* City = UYorlGame::CityOf(GetGameInstance(), MapId);
	// Leaving here keeps Lit empty, which is what makes Tick stay idle.
	if (!City || City->Junctions.IsEmpty())
	{
		return;
	}
	UHierarchicalInstancedStaticMeshComponent* Poles = Set(PoleMeshPath, PoleColour, 0.f, true);
	UHierarchicalInstancedStaticMeshComponent* Housings = Set(HousingMeshPath, HousingColour, 0.f, false);
	for (int32 Shade = 0; Shade < LampSetCount; ++Shade)
	{
		Lit.Add(Set(LampMeshPath, LampColours[Shade], Shade == DarkSet ? 0.f : LitGlow, false));
	}
	for (const YorlSignalsPlan::FPole& Pole : YorlSignalsPlan::Poles(*City, Sy))
	{
		AddPole(GroundBelow(Pole.Pos), Pole.LampOffset(true, Sy), Pole.LampOffset(false, Sy), Pole.Junction, Poles,
		        Housings);
	}
	// -1 equals no signal state, so the first Tick sees a change everywhere and draws the lamps.
	// The size is fixed here, so the city's junction list must not grow afterwards.
	States.Init(-1, 2 * City->Junctions.Num());
}

FVector AYorlSignals::GroundBelow(const FVector2D& Point) const
{
	FVector Foot(Point.X, Point.Y, 0.0);
	FHitResult Hit;
	// Ignoring this actor keeps the trace from landing on poles already placed, which block it
	// too. A miss leaves the foot at height 0.
	const FCollisionQueryParams Params("YorlSignal", false, this);
	if (GetWorld()->LineTraceSingleByChannel(Hit, FVector(Point.X, Point.Y, TraceTopCm),
	                                         FVector(Point.X, Point.Y, TraceBottomCm), ECC_WorldStatic, Params))
	{
		Foot.Z = Hit.ImpactPoint.Z;
		AYorlTerrain::OntoSurface(this, Foot);
	}
	return Foot;
}

void AYorlSignals::AddPole(const FVector& Foot, const FVector2D& AlongXOffset, const FVector2D& AlongYOffset,
                           int32 Junction, UHierarchicalInstancedStaticMeshComponent* Poles,
                           UHierarchicalInstancedStaticMeshComponent* Housings)
{
	Poles->AddInstance(FTransform(FQuat::Identity, Foot + FVector(0.0, 0.0, PoleCentreCm), PoleScale), true);
	Housings->AddInstance(FTransform(FQuat::Identity, Foot + FVector(0.0, 0.0, HousingCentreCm), HousingScale), true);
	for (const bool bAlongX : {true, false})
	{
		const FVector2D Offset = bAlongX ? AlongXOffset : AlongYOffset;
		for (int32 Colour = YorlRoads::Red; Colour <= YorlRoads::Green; ++Colour)
		{
			const FVector Pos = Foot + FVector(Offset.X, Offset.Y, LampHeightsCm[Colour]);
			Lamps.Add(FLamp{Pos, Junction, bAlongX, Colour});
		}
	}
}

void AYorlSignals::Tick(float DeltaSeconds)
{
	AActor::Tick(DeltaSeconds);
	const FYorlCity* City = UYorlGame::CityOf(GetGameInstance(), MapId);
	if (!City || Lit.Num() < LampSetCount || City->Junctions.IsEmpty())
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	bool bChanged = false;
	for (int32 Junction = 0; Junction < City->Junctions.Num(); ++Junction)
	{
		for (const bool bAlongX : {true, false})
		{
			// With phase 5 at time 4 the cycle stands at 9, amber along x, while y is shifted to
			// 19, red.
			const int32 State = YorlRoads::Signal(*City, Junction, bAlongX, Now);
			int32& Drawn = States[StateIndex(Junction, bAlongX)];
			// Compared before Drawn is overwritten; one differing direction is enough to redraw
			// the whole city's lamps.
			bChanged |= State != Drawn;
			Drawn = State;
		}
	}
	if (bChanged)
	{
		DrawLamps();
	}
}

void AYorlSignals::DrawLamps()
{
	for (UHierarchicalInstancedStaticMeshComponent* Lamp : Lit)
	{
		Lamp->ClearInstances();
	}
	const FVector Scale(LampScale);
	for (const FLamp& Lamp : Lamps)
	{
		const int32 State = States[StateIndex(Lamp.Junction, Lamp.bAlongX)];
		// Sets sit one above the signal states because dark takes 0: on green (2) the green lamp
		// goes to set 3, and the red and amber lamps go to set 0.
		const int32 Set = State == Lamp.Colour ? Lamp.Colour + 1 : DarkSet;
		Lit[Set]->AddInstance(FTransform(FQuat::Identity, Lamp.Pos, Scale), true);
	}
}
