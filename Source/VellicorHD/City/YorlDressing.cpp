#include "YorlDressing.h"

#include "CollisionEnums.h"
#include "CommandLine.h"
#include "Game/YorlAssets.h"
#include "Game/YorlGame.h"
#include "GameplayStatics.h"
#include "HierarchicalInstancedStaticMeshComponent.h"
#include "Parse.h"
#include "PlayerStart.h"
#include "StaticMesh.h"
#include "World.h"
#include "World/YorlWorldSync.h"
#include "WorldCollisionQueryParams.h"
#include "YorlCity.h"
#include "YorlDressingPlan.h"
#include "YorlTerrain.h"

YORL_CLASS(AYorlDressing, AActor, "/Script/VellicorHD", "YorlDressing");

namespace
{
// World centimetres per map unit.
constexpr double CmPerMapUnit = 6.25;
// Nothing stands closer than this to the player start, map units.
constexpr double StartKeepOut = 64.0;
// Near sets fade out at this distance, cm.
constexpr int32 NearCullDistance = 9000;
// Street props trace from this height down to its negative, cm.
constexpr double StreetTraceHeight = 2000.0;
// Woodland trees trace from WoodsTraceTop down to WoodsTraceBottom and stand only below WoodsHighest and where the
// ground's normal rises at least WoodsLeastNormalZ (slopes up to about 35 degrees), their trunks sunk
// WoodsTrunkSink; cm.
constexpr double WoodsTraceTop = 6000.0;
constexpr double WoodsTraceBottom = -2000.0;
constexpr double WoodsHighest = 3500.0;
constexpr double WoodsLeastNormalZ = 0.82;
constexpr double WoodsTrunkSink = 20.0;
// A mesh at most this high has no height to scale by, cm.
constexpr float FlatMeshHeight = 1.f;

// The prop whose rules ask for a scale it ignores: it always stands at its real height.
const FString LanternPost("lantern_post");

// The point lifted onto the terrain's surface when it lies a little below it.
FVector OntoTerrain(const UObject* WorldContext, FVector Point)
{
	AYorlTerrain::OntoSurface(WorldContext, Point);
	return Point;
}
} // namespace

AYorlDressing::AYorlDressing()
{
	PrimaryActorTick.bCanEverTick = false;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}

UHierarchicalInstancedStaticMeshComponent* AYorlDressing::Set(const FString& Id, bool bFar)
{
	const FString Key = bFar ? Id + "@far" : Id;
	if (UHierarchicalInstancedStaticMeshComponent** Found = Sets.Find(Key))
	{
		return *Found;
	}
	if (Missing.Contains(Id))
	{
		return nullptr;
	}
	UStaticMesh* Mesh =
	    YorlAssets::Load<UStaticMesh>(FString::Printf("/Game/Props/%s/StaticMeshes/%s.%s", *Id, *Id, *Id));
	if (!Mesh)
	{
		Missing.Add(Id);
		return nullptr;
	}
	auto* Component = NewObject<UHierarchicalInstancedStaticMeshComponent>(this);
	Component->SetStaticMesh(Mesh);
	Component->AttachToComponent(GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Component->SetCastShadow(!bFar);
	Component->SetCullDistances(0, bFar ? 0 : NearCullDistance);
	Component->RegisterComponent();
	Sets.Add(Key, Component);

	const FBox Box = Mesh->GetBoundingBox();
	const float MeshHeight = static_cast<float>(Box.Max.Z - Box.Min.Z);
	const float RealHeight = YorlDressingPlan::RealHeight(Id);
	Scales.Add(Id, MeshHeight > FlatMeshHeight && RealHeight > 0.f ? RealHeight / MeshHeight : 1.f);
	Bottoms.Add(Id, static_cast<float>(Box.Min.Z));
	return Component;
}

void AYorlDressing::Put(const FString& Id, FVector2D Pos, float Yaw, float Scale, bool bWoods)
{
	if (!Start.IsZero() && FVector2D::Distance(Pos, Start) < StartKeepOut)
	{
		return;
	}
	UHierarchicalInstancedStaticMeshComponent* Component = Set(Id, bWoods);
	if (!Component)
	{
		return;
	}
	const double X = Pos.X * CmPerMapUnit;
	const double Y = Pos.Y * CmPerMapUnit * YScale;
	const TOptional<double> Ground = GroundUnder(X, Y, bWoods);
	if (!Ground)
	{
		return;
	}
	const float* ToRealHeight = Scales.Find(Id);
	float Size = Scale;
	if (ToRealHeight && YorlDressingPlan::RealHeight(Id) > 0.f)
	{
		Size = Id == LanternPost ? *ToRealHeight : *ToRealHeight * Scale;
	}
	double Z = *Ground;
	if (const float* Bottom = Bottoms.Find(Id); Bottom && !bWoods)
	{
		Z -= Size * *Bottom;
	}
	Component->AddInstance(FTransform(FRotator(0.0, Yaw, 0.0), FVector(X, Y, Z), FVector(Size)), true);
	if (YorlDressingPlan::IsHangout(Id))
	{
		if (FYorlCity* City = UYorlGame::CityOf(GetGameInstance(), MapId))
		{
			City->AddHangout(Pos);
		}
	}
}

TOptional<double> AYorlDressing::GroundUnder(double X, double Y, bool bWoods) const
{
	FHitResult Hit;
	if (!bWoods)
	{
		const FCollisionQueryParams Params("YorlDress", false, this);
		const bool bHit = GetWorld()->LineTraceSingleByChannel(
		    Hit, FVector(X, Y, StreetTraceHeight), FVector(X, Y, -StreetTraceHeight), ECC_WorldStatic, Params);
		return OntoTerrain(this, FVector(X, Y, bHit ? Hit.ImpactPoint.Z : 0.0)).Z;
	}
	FCollisionQueryParams Params("YorlWoods", true, this);
	Params.AddIgnoredActor(UGameplayStatics::GetActorOfClass(this, StaticClass<AYorlWorldSync>()));
	if (!GetWorld()->LineTraceSingleByChannel(Hit, FVector(X, Y, WoodsTraceTop), FVector(X, Y, WoodsTraceBottom),
	                                          ECC_Visibility, Params) ||
	    Hit.ImpactNormal.Z < WoodsLeastNormalZ || Hit.ImpactPoint.Z > WoodsHighest)
	{
		return {};
	}
	return Hit.ImpactPoint.Z - WoodsTrunkSink;
}

void AYorlDressing::Woods(const FYorlCity& City, uint32 Seed, bool bWild, bool bCoast)
{
	for (const FYorlPropPlacement& Tree : YorlDressingPlan::Woods(City, Seed, bWild, bCoast))
	{
		Put(Tree.Id, Tree.Pos, Tree.Yaw, Tree.Scale, true);
	}
}

void AYorlDressing::Build(const FString& InMapId, float Sy)
{
	YScale = Sy;
	MapId = InMapId;
	if (const AActor* PlayerStart = UGameplayStatics::GetActorOfClass(this, StaticClass<APlayerStart>()))
	{
		const FVector Location = PlayerStart->GetActorLocation();
		Start = FVector2D(Location.X / CmPerMapUnit, Location.Y / (Sy * CmPerMapUnit));
	}
	const FYorlCity* City = UYorlGame::CityOf(GetGameInstance(), MapId);
	if (!City || City->Tiles.IsEmpty())
	{
		return;
	}
	for (const FYorlPropPlacement& Prop : YorlDressingPlan::Cells(*City, Sy))
	{
		Put(Prop.Id, Prop.Pos, Prop.Yaw, Prop.Scale, false);
	}
	const YorlDressingPlan::FStyle Style = YorlDressingPlan::StyleOf(MapId);
	if (!Style.bDesert && !Style.bOutskirts && !FParse::Param(FCommandLine::Get(), "nowoods"))
	{
		Woods(*City, YorlDressingPlan::SeedOf(MapId), Style.bWild, Style.bCoast);
	}
}
