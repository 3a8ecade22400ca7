/*
 * Puts the computed ground of a city into the level and answers height queries on it. Build gets
 * the geometry from FYorlTerrainMesh, passes it to the procedural mesh and to instanced kerb
 * cubes, and then keeps the road-weight grid with its scale values. SurfaceZ interpolates in that
 * grid, and OntoSurface uses SurfaceZ to raise a position in whichever world it is given. Until
 * Build has filled Heights, both leave their output argument unchanged.
 */
#include "YorlTerrain.h"

#include "Game/YorlAssets.h"
#include "Game/YorlGame.h"
#include "GameplayStatics.h"
#include "HierarchicalInstancedStaticMeshComponent.h"
#include "MaterialInstanceDynamic.h"
#include "ProceduralMeshComponent.h"
#include "StaticMesh.h"
#include "World.h"
#include "YorlTerrainMesh.h"

#include <cmath>

YORL_CLASS(AYorlTerrain, AActor, "/Script/VellicorHD", "YorlTerrain");

namespace
{
constexpr const char* TerrainMaterialPath = "/Game/Look/M_YorlTerrain.M_YorlTerrain";
constexpr const char* KerbMaterialPath = "/Game/Look/M_YorlCity.M_YorlCity";
constexpr const char* CubePath = "/Engine/BasicShapes/Cube.Cube";
const FLinearColor KerbColour(0.42f, 0.42f, 0.41f, 1.f);
constexpr int32 KerbCullEndCm = 9000;
constexpr float VertexSpacingCm = 50.f;
// A position this far below the surface or more is under it on purpose (a tunnel, a cellar), not a trace that
// found the level's flat ground.
constexpr double LiftRangeCm = 60.0;
} // namespace

AYorlTerrain::AYorlTerrain()
{
	PrimaryActorTick.bCanEverTick = false;
	Mesh = CreateDefaultSubobject<UProceduralMeshComponent>("Mesh");
	Mesh->SetCollisionProfileName("BlockAll", true);
	Mesh->SetCastShadow(false);
	// Collision is cooked in the background, so a trace made right after Build may not hit the new
	// sections yet.
	Mesh->bUseAsyncCooking = true;
	SetRootComponent(Mesh);
}

void AYorlTerrain::Build(const FString& MapId, float Sy, float BaseHeight)
{
	const FYorlCity* City = UYorlGame::CityOf(GetGameInstance(), MapId);
	if (!City || City->W == 0)
	{
		return;
	}
	FYorlTerrainMesh Terrain = FYorlTerrainMesh::Build(*City, Sy, BaseHeight);
	if (Terrain.Heights.IsEmpty())
	{
		return;
	}
	AddSections(Terrain);
	AddKerbStones(Terrain.KerbStones);
	// The sections and stones are already handed over, so the grid can be moved out instead of
	// copied; the plain numbers read below are unaffected by the move.
	Heights = std::move(Terrain.Heights);
	GridW = Terrain.GridW;
	GridH = Terrain.GridH;
	Origin = Terrain.Origin;
	YScale = Terrain.YScale;
	Base = Terrain.Base;
	Curb = Terrain.Curb;
}

void AYorlTerrain::AddSections(const FYorlTerrainMesh& Terrain)
{
	UMaterialInterface* Material = YorlAssets::Load<UMaterialInterface>(TerrainMaterialPath);
	for (int32 Index = 0; Index < Terrain.Sections.Num(); ++Index)
	{
		const FYorlTerrainMesh::FSection& Section = Terrain.Sections[Index];
		TArray<FProcMeshTangent> Tangents;
		Tangents.Init(FProcMeshTangent(1.0, 0.0, 0.0), Section.Vertices.Num());
		// Index serves as both section number and material slot. The final true gives the section
		// collision.
		Mesh->CreateMeshSection(Index, Section.Vertices, Section.Triangles, Section.Normals, Section.UV0, Section.UV1,
		                        Section.UV2, Section.UV3, Section.Colors, Tangents, true);
		if (Material)
		{
			Mesh->SetMaterial(Index, Material);
		}
	}
}

void AYorlTerrain::AddKerbStones(const TArray<FTransform>& Stones)
{
	UStaticMesh* Cube = YorlAssets::Load<UStaticMesh>(CubePath);
	if (!Cube)
	{
		return;
	}
	UHierarchicalInstancedStaticMeshComponent* Kerbs = NewObject<UHierarchicalInstancedStaticMeshComponent>(this);
	Kerbs->SetStaticMesh(Cube);
	Kerbs->AttachToComponent(Mesh, FAttachmentTransformRules::KeepRelativeTransform);
	Kerbs->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Kerbs->SetCastShadow(true);
	Kerbs->SetCullDistances(0, KerbCullEndCm);
	if (UMaterialInterface* City = YorlAssets::Load<UMaterialInterface>(KerbMaterialPath))
	{
		UMaterialInstanceDynamic* Stone = Kerbs->CreateDynamicMaterialInstance(0, City);
		Stone->SetVectorParameterValue("BaseColorFactor", KerbColour);
	}
	// Mesh, collision and material are set before registration, so the component enters the world
	// fully configured.
	Kerbs->RegisterComponent();
	for (const FTransform& Stone : Stones)
	{
		// The stones are in world space, which the true states.
		Kerbs->AddInstance(Stone, true);
	}
}

float AYorlTerrain::VertexHeight(int32 Column, int32 Row) const
{
	// Uses the same formula as the mesh vertices, so queries agree with the drawn ground at every
	// vertex.
	return FYorlTerrainMesh::SurfaceHeight(Base, Curb, Heights[Row * GridW + Column]);
}

bool AYorlTerrain::SurfaceZ(float X, float Y, float& OutZ) const
{
	if (Heights.IsEmpty())
	{
		return false;
	}
	// With Origin -6000, X = 25 gives GX = 120.5: halfway between columns 120 and 121.
	const float GX = (X - Origin) / VertexSpacingCm;
	const float GY = (Y / YScale - Origin) / VertexSpacingCm;
	// The upper limits keep Column + 1 and Row + 1 inside the grid for the four reads below.
	if (GX < 0.f || GY < 0.f || GX >= GridW - 1 || GY >= GridH - 1)
	{
		return false;
	}
	const int32 Column = static_cast<int32>(std::floor(GX));
	const int32 Row = static_cast<int32>(std::floor(GY));
	const float FX = GX - Column;
	const float FY = GY - Row;
	const float Near = FMath::Lerp(VertexHeight(Column, Row), VertexHeight(Column + 1, Row), FX);
	const float Far = FMath::Lerp(VertexHeight(Column, Row + 1), VertexHeight(Column + 1, Row + 1), FX);
	OutZ = FMath::Lerp(Near, Far, FY);
	return true;
}

void AYorlTerrain::OntoSurface(const UObject* WorldContext, FVector& Pos)
{
	UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
	if (!World)
	{
		return;
	}
	static TWeakObjectPtr<AYorlTerrain> Cached;
	// The actor is looked up again when the cached one is gone or belongs to another world, as
	// after a level change.
	if (!Cached.IsValid() || Cached->GetWorld() != World)
	{
		Cached = Cast<AYorlTerrain>(UGameplayStatics::GetActorOfClass(World, StaticClass<AYorlTerrain>()));
	}
	float Surface = 0.f;
	if (Cached.IsValid() && Cached->SurfaceZ(static_cast<float>(Pos.X), static_cast<float>(Pos.Y), Surface) &&
	    Pos.Z < Surface && Pos.Z > Surface - LiftRangeCm)
	{
		Pos.Z = Surface;
	}
}
