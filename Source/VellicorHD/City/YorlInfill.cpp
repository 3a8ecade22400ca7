/*
 * Turns the infill plan into mesh instances in the world. Build looks up the city, lends the
 * planner a callback that reads mesh boxes, and adds one instance per placement to the set that
 * Set finds or makes. Sets are shared by key, and Build clears nothing first, so a second call for
 * the same city would add its buildings again.
 */
#include "YorlInfill.h"

#include "CollisionEnums.h"
#include "Game/YorlAssets.h"
#include "Game/YorlGame.h"
#include "HierarchicalInstancedStaticMeshComponent.h"
#include "MaterialInstanceDynamic.h"
#include "MaterialInterface.h"
#include "StaticMesh.h"
#include "World.h"
#include "WorldCollisionQueryParams.h"
#include "YorlCity.h"
#include "YorlInfillPlan.h"
#include "YorlTerrain.h"

#include <iterator>

YORL_CLASS(AYorlInfill, AActor, "/Script/VellicorHD", "YorlInfill");

namespace
{
// The ground trace runs from this height down to its negative, cm.
constexpr double TraceHeight = 3000.0;

const FName TintParameter("BaseColorFactor");

// The kit's tints, by paint number modulo their count.
const FLinearColor Paints[] = {
    FLinearColor(1.f, 1.f, 1.f, 1.f),       FLinearColor(1.15f, 0.72f, 0.62f, 1.f),
    FLinearColor(0.78f, 0.90f, 0.80f, 1.f), FLinearColor(0.72f, 0.82f, 1.05f, 1.f),
    FLinearColor(1.12f, 0.95f, 0.70f, 1.f), FLinearColor(0.68f, 0.66f, 0.70f, 1.f),
    FLinearColor(1.05f, 0.82f, 0.90f, 1.f), FLinearColor(0.95f, 0.78f, 0.60f, 1.f),
};

// The materials of a building's walls, the only ones a tint changes.
bool IsWallMaterial(const FString& Name)
{
	for (const char* Wall : {"brick", "plaster", "siding", "stone", "concrete"})
	{
		if (Name.Equals(Wall, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

// The name appears twice, as package and as object: "inn__0" loads "inn__0.inn__0".
UStaticMesh* LoadKitMesh(const FString& Mesh)
{
	return YorlAssets::Load<UStaticMesh>(FString::Printf("/Game/Kit/kit_city/StaticMeshes/%s.%s", *Mesh, *Mesh));
}

// The point lifted onto the terrain's surface when it lies a little below it.
FVector OntoTerrain(const UObject* WorldContext, FVector Point)
{
	AYorlTerrain::OntoSurface(WorldContext, Point);
	return Point;
}
} // namespace

AYorlInfill::AYorlInfill()
{
	PrimaryActorTick.bCanEverTick = false;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}

UHierarchicalInstancedStaticMeshComponent* AYorlInfill::Set(const FString& Mesh, bool bCollide, int32 Paint)
{
	// Colliding "townhouse__0" in paint 3 gets the key "townhouse__0#c#3".
	const FString Key = FString::Printf("%s%s#%d", *Mesh, bCollide ? "#c" : "", Paint);
	if (UHierarchicalInstancedStaticMeshComponent** Found = Sets.Find(Key))
	{
		return *Found;
	}
	UStaticMesh* StaticMesh = LoadKitMesh(Mesh);
	if (!StaticMesh)
	{
		return nullptr;
	}
	auto* Component = NewObject<UHierarchicalInstancedStaticMeshComponent>(this);
	Component->SetStaticMesh(StaticMesh);
	Component->AttachToComponent(GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	if (bCollide)
	{
		Component->SetCollisionProfileName("BlockAll");
	}
	else
	{
		Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	}
	if (Paint > 0)
	{
		Tint(*Component, Paint);
	}
	// Registered last, so that the component enters the world with its mesh, collision and
	// materials already set.
	Component->RegisterComponent();
	Sets.Add(Key, Component);
	return Component;
}

void AYorlInfill::Tint(UHierarchicalInstancedStaticMeshComponent& Component, int32 Paint)
{
	// The modulo keeps the index inside the table: paint 8 wraps to entry 0, plain white.
	const FLinearColor& Colour = Paints[Paint % std::size(Paints)];
	for (int32 Slot = 0; Slot < Component.GetNumMaterials(); ++Slot)
	{
		UMaterialInterface* Material = Component.GetMaterial(Slot);
		if (!Material || !IsWallMaterial(Material->GetName()))
		{
			continue;
		}
		// White is the neutral factor for the product below.
		FLinearColor Base(1.f, 1.f, 1.f, 1.f);
		Material->GetVectorParameterValue(TintParameter, Base);
		UMaterialInstanceDynamic* Tinted = UMaterialInstanceDynamic::Create(Material, this);
		// The tint multiplies the material's own colour instead of replacing it: a base red of 0.5
		// under paint 1 becomes 0.575. Alpha stays as it was.
		Tinted->SetVectorParameterValue(TintParameter,
		                                FLinearColor(Colour.R * Base.R, Colour.G * Base.G, Colour.B * Base.B, Base.A));
		Component.SetMaterial(Slot, Tinted);
	}
}

void AYorlInfill::Build(const FString& MapId, float Sy)
{
	const FYorlCity* City = UYorlGame::CityOf(GetGameInstance(), MapId);
	if (!City)
	{
		return;
	}
	// An unset box tells the planner that the mesh did not load, and it then leaves that building
	// out.
	const auto BoundsOf = [](const FString& Mesh) -> TOptional<FBox>
	{
		if (const UStaticMesh* StaticMesh = LoadKitMesh(Mesh))
		{
			return StaticMesh->GetBoundingBox();
		}
		return {};
	};
	for (const FYorlKitPlacement& Building : YorlInfillPlan::Plan(*City, Sy, BoundsOf))
	{
		if (UHierarchicalInstancedStaticMeshComponent* Component = Set(Building.Mesh, true, Building.Paint))
		{
			const FVector Ground = GroundUnder(Building.Target.X, Building.Target.Y);
			// Target only gives the spot on the map. Offset brings the scaled and turned box's
			// centre over it and the box's bottom down to the ground.
			const FTransform Instance(FRotator(0.0, Building.Yaw, 0.0), Ground + Building.Offset,
			                          FVector(Building.Scale));
			// The transform is in world space, which the second argument says.
			Component->AddInstance(Instance, true);
		}
	}
}

FVector AYorlInfill::GroundUnder(double X, double Y) const
{
	FHitResult Hit;
	// The trace ignores this actor, so a building already placed does not count as ground for the
	// next one.
	const FCollisionQueryParams Params("YorlInfill", false, this);
	if (!GetWorld()->LineTraceSingleByChannel(Hit, FVector(X, Y, TraceHeight), FVector(X, Y, -TraceHeight),
	                                          ECC_WorldStatic, Params))
	{
		// Without a hit the building stands at height 0 and the terrain is not asked.
		return FVector(X, Y, 0.0);
	}
	return OntoTerrain(this, FVector(X, Y, Hit.ImpactPoint.Z));
}
