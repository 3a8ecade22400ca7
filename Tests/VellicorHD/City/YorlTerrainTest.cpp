/*
 * Checks that the terrain actor puts the computed mesh into the world and answers height queries
 * on it. The city is put in use before the actor's Build, which receives only its id, the Y sign
 * and the base height. The first test compares the actor with a separately computed mesh; the
 * others compare SurfaceZ, OntoSurface and a collision trace with the stored height grid. Vertices
 * are named by column and row, where 120 is the first one of the city after the margin.
 */
#include "City/YorlTerrain.h"
#include "City/YorlTerrainMesh.h"
#include "Game/YorlAssets.h"
#include "HierarchicalInstancedStaticMeshComponent.h"
#include "HitResult.h"
#include "MaterialInterface.h"
#include "ProceduralMeshComponent.h"
#include "YorlCityWorldTest.h"
#include "YorlTileArt.h"

namespace
{
// A road across a block of sidewalk, grass and a pond, big enough for a margin of several sections.
FYorlCity FixtureCity()
{
	return YorlTileArt::MakeCity("terrainton", {
	                                               "......ss......",
	                                               "..ssssss~~....",
	                                               "##############",
	                                               "..ssssss~~....",
	                                               "......ss......",
	                                           });
}

class YorlTerrainTest : public FYorlCityWorldTest
{
protected:
	AYorlTerrain* BuildTerrain(float Sy)
	{
		AYorlTerrain* Terrain = World->SpawnActor<AYorlTerrain>();
		Terrain->Build("terrainton", Sy, BaseHeight);
		return Terrain;
	}

	// World position of grid vertex (C, R).
	static FVector VertexPosition(const AYorlTerrain& Terrain, int32 C, int32 R)
	{
		// Grid vertices are 50 units apart, so column 124 is at -6000 + 6200 = 200. YScale mirrors
		// the row's coordinate only. Z stays 0 and is not the surface height.
		return FVector(Terrain.Origin + C * 50.0, Terrain.YScale * (Terrain.Origin + R * 50.0), 0.0);
	}

	static float VertexHeight(const AYorlTerrain& Terrain, int32 C, int32 R)
	{
		return FYorlTerrainMesh::SurfaceHeight(Terrain.Base, Terrain.Curb, Terrain.Heights[R * Terrain.GridW + C]);
	}
};

TEST_F(YorlTerrainTest, BuildPlacesTheComputedSectionsKerbStonesAndHeightGrid)
{
	// The expected mesh uses the same city, sign and base height as the actor, so the arrays can
	// be compared for exact equality.
	const FYorlTerrainMesh Expected = FYorlTerrainMesh::Build(UseCity(FixtureCity()), 1.f, BaseHeight);
	const AYorlTerrain* Terrain = BuildTerrain(1.f);

	// The grid has 296 by 260 quads, which need 5 by 5 sections; more than one is required so that
	// the loop also tests the section order.
	ASSERT_GT(Expected.Sections.Num(), 1);
	ASSERT_EQ(Terrain->Mesh->GetNumSections(), Expected.Sections.Num());
	UMaterialInterface* TerrainMaterial =
	    YorlAssets::Load<UMaterialInterface>("/Game/Look/M_YorlTerrain.M_YorlTerrain");
	ASSERT_NE(TerrainMaterial, nullptr);
	for (int32 Index = 0; Index < Expected.Sections.Num(); ++Index)
	{
		const FProcMeshSection* Section = Terrain->Mesh->GetProcMeshSection(Index);
		const FYorlTerrainMesh::FSection& Want = Expected.Sections[Index];
		ASSERT_NE(Section, nullptr);
		EXPECT_EQ(Section->Vertices, Want.Vertices);
		EXPECT_EQ(Section->Triangles, Want.Triangles);
		EXPECT_EQ(Section->Normals, Want.Normals);
		EXPECT_EQ(Section->Colors, Want.Colors);
		EXPECT_EQ(Section->UV0, Want.UV0);
		EXPECT_EQ(Section->UV1, Want.UV1);
		EXPECT_EQ(Section->UV2, Want.UV2);
		EXPECT_EQ(Section->UV3, Want.UV3);
		EXPECT_TRUE(Section->bEnableCollision);
		EXPECT_EQ(Terrain->Mesh->GetMaterial(Index), TerrainMaterial);
	}

	TArray<UHierarchicalInstancedStaticMeshComponent*> Kerbs;
	Terrain->GetComponents(Kerbs);
	ASSERT_EQ(Kerbs.Num(), 1);
	// Without this check an empty list of stones would pass the loop below unnoticed.
	ASSERT_GT(Expected.KerbStones.Num(), 0);
	ASSERT_EQ(Kerbs[0]->GetInstanceCount(), Expected.KerbStones.Num());
	for (int32 Index = 0; Index < Expected.KerbStones.Num(); ++Index)
	{
		FTransform Stone;
		ASSERT_TRUE(Kerbs[0]->GetInstanceTransform(Index, Stone, true));
		EXPECT_EQ(Stone.GetLocation(), Expected.KerbStones[Index].GetLocation());
		EXPECT_EQ(Stone.GetScale3D(), Expected.KerbStones[Index].GetScale3D());
	}
	EXPECT_FALSE(Kerbs[0]->IsCollisionEnabled());
	EXPECT_EQ(Kerbs[0]->InstanceEndCullDistance, 9000);
	FLinearColor StoneColour;
	ASSERT_NE(Kerbs[0]->GetMaterial(0), nullptr);
	// The call returns false if the material has no such parameter, which keeps an untouched
	// colour from being compared.
	ASSERT_TRUE(Kerbs[0]->GetMaterial(0)->GetVectorParameterValue("BaseColorFactor", StoneColour));
	EXPECT_EQ(StoneColour, FLinearColor(0.42f, 0.42f, 0.41f, 1.f));

	EXPECT_EQ(Terrain->Heights, Expected.Heights);
	EXPECT_EQ(Terrain->GridW, Expected.GridW);
	EXPECT_EQ(Terrain->GridH, Expected.GridH);
	EXPECT_EQ(Terrain->Origin, -6000.f);
	EXPECT_EQ(Terrain->Base, BaseHeight + 22.f);
	EXPECT_EQ(Terrain->Curb, 14.f);
}

TEST_F(YorlTerrainTest, SurfaceZAnswersOverTheGridOnlyOnceBuilt)
{
	UseCity(FixtureCity());
	AYorlTerrain* Terrain = World->SpawnActor<AYorlTerrain>();
	float Z = 0.f;
	EXPECT_FALSE(Terrain->SurfaceZ(0.f, 0.f, Z));

	Terrain->Build("terrainton", -1.f, BaseHeight);
	// A vertex on the road's edge, where the height slopes, and the grid's first vertex.
	const int32 Row = 120 + 4 * 2;
	for (const auto& [C, R] : {std::pair{124, Row}, std::pair{0, 0}})
	{
		const FVector At = VertexPosition(*Terrain, C, R);
		ASSERT_TRUE(Terrain->SurfaceZ(At.X, At.Y, Z));
		EXPECT_FLOAT_EQ(Z, VertexHeight(*Terrain, C, R));
	}
	// The range is half open: the first vertex above gets an answer, but the last row and the last
	// column do not. Column 130 is well inside the grid, so here only the row can cause the
	// refusal.
	const FVector LastRow = VertexPosition(*Terrain, 130, Terrain->GridH - 1);
	EXPECT_FALSE(Terrain->SurfaceZ(LastRow.X, LastRow.Y, Z));
	const FVector LastColumn = VertexPosition(*Terrain, Terrain->GridW - 1, 130);
	EXPECT_FALSE(Terrain->SurfaceZ(LastColumn.X, LastColumn.Y, Z));
}

TEST_F(YorlTerrainTest, OntoSurfaceLiftsOnlyWhatLiesLessThan60cmBelow)
{
	UseCity(FixtureCity());
	AYorlTerrain* Terrain = World->SpawnActor<AYorlTerrain>();
	const FVector At(150.0, 250.0, 0.0);
	FVector Unbuilt(At.X, At.Y, -10.0);
	// With no surface built yet the position must come back unchanged.
	AYorlTerrain::OntoSurface(Terrain, Unbuilt);
	EXPECT_EQ(Unbuilt.Z, -10.0);

	Terrain->Build("terrainton", 1.f, BaseHeight);
	float Surface = 0.f;
	ASSERT_TRUE(Terrain->SurfaceZ(At.X, At.Y, Surface));
	const struct
	{
		double Below;
		double Expected;
	} Cases[] = {{59.0, Surface}, {60.0, Surface - 60.0}, {-5.0, Surface + 5.0}};
	for (const auto& Case : Cases)
	{
		FVector Pos(At.X, At.Y, Surface - Case.Below);
		// The world is passed here and the actor itself above; both have to lead to the terrain.
		AYorlTerrain::OntoSurface(World, Pos);
		EXPECT_FLOAT_EQ(Pos.Z, Case.Expected) << Case.Below << " cm below";
	}
}

TEST_F(YorlTerrainTest, ATraceDownHitsTheBuiltSurface)
{
	UseCity(FixtureCity());
	const AYorlTerrain* Terrain = BuildTerrain(-1.f);
	// Vertices on the pavement, the kerb's slope and the road's middle.
	for (const int32 Row : {120 + 6, 120 + 4 * 2, 120 + 10})
	{
		const FVector At = VertexPosition(*Terrain, 132, Row);
		FHitResult Hit;
		// The trace runs from z = 1000 to z = -1000, because VertexPosition leaves Z at 0.
		ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, At + FVector(0.0, 0.0, 1000.0), At - FVector(0.0, 0.0, 1000.0),
		                                            ECC_WorldStatic))
		    << "row " << Row;
		EXPECT_EQ(Hit.GetActor(), Terrain);
		EXPECT_NEAR(Hit.ImpactPoint.Z, VertexHeight(*Terrain, 132, Row), 0.01) << "row " << Row;
	}
}
} // namespace
