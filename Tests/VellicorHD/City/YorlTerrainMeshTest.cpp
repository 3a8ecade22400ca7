/*
 * Checks the terrain mesh computed from a city's tiles: grid size, heights, colours, holes, kerb
 * stones, winding and lane values. Each test makes a small city, builds the mesh without a world,
 * and looks up single vertices by tile coordinates. The lookups share one layout: a margin of 30
 * tiles on each side, four quads per tile, and sections of up to 64 by 64 quads. Heights are kept
 * once for the whole grid, while positions, colours and UVs are kept per section.
 */
#include "City/YorlTerrainMesh.h"
#include "City/YorlCity.h"
#include "City/YorlRoads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr float BaseHeight = 100.f;
constexpr int32 Margin = 30;

// A city of Width x Height tiles of Fill, with the given rows of tiles set to other codes.
FYorlCity MakeCity(const char* Id, int32 Width, int32 Height, uint8 Fill,
                   std::vector<std::pair<int32, uint8>> Rows = {})
{
	FYorlCity City;
	City.Id = Id;
	City.W = Width;
	City.H = Height;
	// The three per-tile arrays must each have Width * Height entries. Zero in the diagonal mask
	// means no diagonal piece, and -1 means the tile belongs to no junction.
	City.Tiles.Init(Fill, Width * Height);
	for (const auto& [Row, Code] : Rows)
	{
		for (int32 X = 0; X < Width; ++X)
		{
			City.Tiles[Row * Width + X] = Code;
		}
	}
	City.DiagonalMask.SetNumZeroed(Width * Height);
	City.JunctionOf.Init(-1, Width * Height);
	return City;
}

// The vertex at tile coordinates (TX, TY) of the city (fractions allowed in quarters).
struct FVertexAt
{
	int32 C;
	int32 R;
};
FVertexAt VertexAt(double TX, double TY)
{
	// Tile (0, 0) begins at vertex (120, 120), because the margin comes first. Rounding to the
	// nearest vertex is exact for quarter tiles.
	return {static_cast<int32>(std::lround((TX + Margin) * 4)), static_cast<int32>(std::lround((TY + Margin) * 4))};
}

// The index of vertex V inside its section, with the section: sections are 64 x 64 quads, row by row.
struct FSectionVertex
{
	const FYorlTerrainMesh::FSection* Section = nullptr;
	int32 Index = 0;
};
FSectionVertex Find(const FYorlTerrainMesh& Mesh, FVertexAt V)
{
	const int32 QuadColumns = Mesh.GridW - 1;
	const int32 SectionsPerRow = (QuadColumns + 63) / 64;
	// When the quad count is a multiple of 64, the last vertex column would give a section one
	// past the end: 256 / 64 = 4 with sections 0 to 3. The clamp keeps it on the right edge of the
	// last section.
	const int32 SX = std::min(V.C / 64, SectionsPerRow - 1);
	const int32 SY = V.R / 64;
	// The last section of a row may be narrower, and the row stride inside a section is its own
	// column count plus one. With 272 quad columns, vertex (120, 120) is in section 1 * 5 + 1 = 6
	// at index 56 * 65 + 56 = 3696.
	const int32 Columns = std::min(64, QuadColumns - SX * 64);
	// Every section of these fixtures has triangles, so none was dropped.
	return {&Mesh.Sections[SY * SectionsPerRow + SX], (V.R - SY * 64) * (Columns + 1) + (V.C - SX * 64)};
}

float HeightAt(const FYorlTerrainMesh& Mesh, FVertexAt V)
{
	// Heights holds a road weight rather than a height: near 1 on the road, which gives Base, and
	// 0 away from it, which gives Base + Curb.
	return FYorlTerrainMesh::SurfaceHeight(Mesh.Base, Mesh.Curb, Mesh.Heights[V.R * Mesh.GridW + V.C]);
}

int32 TriangleCount(const FYorlTerrainMesh& Mesh)
{
	int32 Count = 0;
	for (const FYorlTerrainMesh::FSection& Section : Mesh.Sections)
	{
		Count += Section.Triangles.Num() / 3;
	}
	return Count;
}
} // namespace

TEST(YorlTerrainMeshTest, GridCoversTheCityAndMarginWithRoadsBelowThePavement)
{
	const FYorlCity City = MakeCity("zaziroradoz", 8, 6, YorlTile::Grass,
	                                {{2, YorlTile::Road}, {3, YorlTile::Road}, {4, YorlTile::Sidewalk}});
	const FYorlTerrainMesh Mesh = FYorlTerrainMesh::Build(City, 1.f, BaseHeight);

	EXPECT_EQ(4 * (8 + 60) + 1, Mesh.GridW);
	EXPECT_EQ(4 * (6 + 60) + 1, Mesh.GridH);
	// The margin is 30 tiles of 200 units, so the grid starts at -6000 and tile (0, 0) lands on
	// the world origin.
	EXPECT_EQ(-6000.f, Mesh.Origin);
	EXPECT_EQ(BaseHeight + 22.f, Mesh.Base);
	EXPECT_EQ(14.f, Mesh.Curb);

	// Mid-road lies at the base, grass at the pavement height, and the vertex of the corner tile at the origin.
	EXPECT_NEAR(Mesh.Base, HeightAt(Mesh, VertexAt(4, 3)), 0.01f);
	EXPECT_NEAR(Mesh.Base + 14.f, HeightAt(Mesh, VertexAt(4, 0.5)), 0.01f);
	const FSectionVertex Corner = Find(Mesh, VertexAt(0, 0));
	EXPECT_DOUBLE_EQ(0.0, Corner.Section->Vertices[Corner.Index].X);
	EXPECT_DOUBLE_EQ(0.0, Corner.Section->Vertices[Corner.Index].Y);
}

TEST(YorlTerrainMeshTest, VertexColoursCarryTheGroundClass)
{
	const FYorlCity City = MakeCity("zaziroradoz", 12, 12, YorlTile::Grass,
	                                {{4, YorlTile::Road}, {5, YorlTile::Road}, {6, YorlTile::Road}});
	FYorlCity Paved = City;
	for (int32 X = 0; X < 12; ++X)
	{
		Paved.Tiles[9 * 12 + X] = Paved.Tiles[10 * 12 + X] = Paved.Tiles[11 * 12 + X] = YorlTile::Sidewalk;
	}
	const FYorlTerrainMesh Mesh = FYorlTerrainMesh::Build(Paved, 1.f, BaseHeight);
	struct FCase
	{
		double TX, TY;
		uint8 FColor::*Channel;
	};
	// Each sample lies at least 1.5 tiles from the nearest change of ground, where one class
	// should dominate: red for road, blue for grass, green for sidewalk.
	const FCase Cases[] = {{6, 5.5, &FColor::R}, {6, 1, &FColor::B}, {6, 10.5, &FColor::G}};
	for (const FCase& Case : Cases)
	{
		const FSectionVertex V = Find(Mesh, VertexAt(Case.TX, Case.TY));
		EXPECT_GE(V.Section->Colors[V.Index].*Case.Channel, 250) << Case.TX << ", " << Case.TY;
	}
}

TEST(YorlTerrainMeshTest, WaterIsAHoleExceptInDryCitiesWhereItIsSand)
{
	const FYorlCity Wet = MakeCity("zaziroradoz", 8, 9, YorlTile::Grass,
	                               {{3, YorlTile::Water}, {4, YorlTile::Water}, {5, YorlTile::Water}});
	FYorlCity Dry = Wet;
	// Only the id differs between the two cities, so any difference in the meshes comes from it.
	Dry.Id = "vegas";
	const FYorlTerrainMesh WetMesh = FYorlTerrainMesh::Build(Wet, 1.f, BaseHeight);
	const FYorlTerrainMesh DryMesh = FYorlTerrainMesh::Build(Dry, 1.f, BaseHeight);

	const int32 AllQuads = (WetMesh.GridW - 1) * (WetMesh.GridH - 1);
	EXPECT_EQ(2 * AllQuads, TriangleCount(DryMesh));
	EXPECT_LT(TriangleCount(WetMesh), 2 * AllQuads);
	// The water covers 3 * 8 tiles of 4 * 4 quads, or 768 triangles. Fewer than that may be
	// missing, so some quads at the water's edge must remain.
	EXPECT_GT(TriangleCount(WetMesh), 2 * AllQuads - 2 * 3 * 8 * 4 * 4);
	const FSectionVertex Beach = Find(DryMesh, VertexAt(4, 4.5));
	EXPECT_GE(Beach.Section->Colors[Beach.Index].A, 250);
}

TEST(YorlTerrainMeshTest, BuildingOverRoadPavesItAndTheRoadGetsKerbsAlongIt)
{
	FYorlCity City = MakeCity("zaziroradoz", 6, 3, YorlTile::Grass, {{1, YorlTile::Road}});
	FYorlBuilding OnRoad;
	// Building positions use 32 units per tile, so this one covers exactly tile (2, 1).
	OnRoad.X = 2 * 32.f;
	OnRoad.Y = 32.f;
	OnRoad.W = 32.f;
	OnRoad.H = 32.f;
	City.Buildings.Add(OnRoad);
	const FYorlTerrainMesh Mesh = FYorlTerrainMesh::Build(City, 1.f, BaseHeight);

	EXPECT_NEAR(Mesh.Base + 14.f, HeightAt(Mesh, VertexAt(2.5, 1.5)), 0.01f);
	// Road tiles 0, 1, 3, 4, 5 of row 1: two sides each on grass, plus the ends at the building and at the margin.
	EXPECT_EQ(5 * 2 + 2 + 2, Mesh.KerbStones.Num());
	// The building's tile ends at x = 600, and the stone's centre lies 9 units inside it at 591,
	// halfway along the tile's side at y = 300.
	const FVector StoneAtBuilding(3 * 200.f - 9.f, 300.f, Mesh.Base + 1.f);
	bool bFound = false;
	for (const FTransform& Stone : Mesh.KerbStones)
	{
		if (Stone.GetLocation().Equals(StoneAtBuilding, 0.01))
		{
			bFound = true;
			EXPECT_TRUE(Stone.GetScale3D().Equals(FVector(0.18, 2.18, 0.3), 1e-6));
		}
	}
	EXPECT_TRUE(bFound);
}

TEST(YorlTerrainMeshTest, MirroredGridKeepsItsFacesTheSameWay)
{
	const FYorlCity City = MakeCity("zaziroradoz", 4, 4, YorlTile::Grass, {{1, YorlTile::Road}});
	// Gives the Z of the triangle's cross product, whose sign tells which way the face points.
	const auto FacingOf = [](const FYorlTerrainMesh::FSection& Section, int32 Triangle)
	{
		const FVector& A = Section.Vertices[Section.Triangles[3 * Triangle]];
		const FVector& B = Section.Vertices[Section.Triangles[3 * Triangle + 1]];
		const FVector& C = Section.Vertices[Section.Triangles[3 * Triangle + 2]];
		return ((B - A) ^ (C - A)).Z;
	};
	const FYorlTerrainMesh Plain = FYorlTerrainMesh::Build(City, 1.f, BaseHeight);
	const FYorlTerrainMesh Mirrored = FYorlTerrainMesh::Build(City, -1.f, BaseHeight);
	ASSERT_EQ(Plain.Sections.Num(), Mirrored.Sections.Num());
	const FYorlTerrainMesh::FSection& P = Plain.Sections[0];
	const FYorlTerrainMesh::FSection& M = Mirrored.Sections[0];
	EXPECT_DOUBLE_EQ(P.Vertices[100].Y, -M.Vertices[100].Y);
	EXPECT_EQ(P.UV0[100], M.UV0[100]);
	for (int32 Triangle = 0; Triangle < P.Triangles.Num() / 3; Triangle += 97)
	{
		// Negating Y alone would reverse every face, so the mirrored mesh needs the opposite
		// vertex order. A positive product means both faces point to the same side; every 97th
		// triangle is sampled.
		EXPECT_GT(FacingOf(P, Triangle) * FacingOf(M, Triangle), 0.0) << Triangle;
	}
}

TEST(YorlTerrainMeshTest, LaneValuesMarkCentreLinesOfStraightRoadsUpToSixTilesWide)
{
	FYorlCity City = MakeCity("zaziroradoz", 12, 16, YorlTile::Grass,
	                          {{1, YorlTile::Road}, {3, YorlTile::Road}, {4, YorlTile::Road}});
	// Rows 6 to 12 make a road seven tiles wide, one more than the widest that gets marks. Rows 2
	// and 5 stay grass and keep the three roads apart.
	for (int32 Row = 6; Row <= 12; ++Row)
	{
		for (int32 X = 0; X < 12; ++X)
		{
			City.Tiles[Row * 12 + X] = YorlTile::Road;
		}
	}
	const FYorlTerrainMesh Mesh = FYorlTerrainMesh::Build(City, 1.f, BaseHeight);
	struct FCase
	{
		double TX, TY;
		FVector2D UV1, UV3;
	};
	// UV1 holds the signed offset from the centre line and the distance to the nearest kerb, both
	// in metres, with 99 for no value. At y = 3.5 on the road from 3 to 5, half a tile is 1 m,
	// which gives -1 and 1.
	const FCase Cases[] = {
	    {5, 1.5, {99, 1}, {10, 1}}, // one tile wide: no centre line, 0.5 tile from either kerb
	    {5, 4, {0, 2}, {10, 1}},    // on the centre line of a two-tile road
	    {5, 3.5, {-1, 1}, {10, 1}}, // half a tile off it
	    {5, 9, {99, 99}, {0, 0}},   // seven tiles wide: no marks
	    {5, 14, {99, 99}, {0, 0}},  // grass
	};
	for (const FCase& Case : Cases)
	{
		const FSectionVertex V = Find(Mesh, VertexAt(Case.TX, Case.TY));
		EXPECT_EQ(Case.UV1, V.Section->UV1[V.Index]) << Case.TX << ", " << Case.TY;
		EXPECT_EQ(Case.UV3, V.Section->UV3[V.Index]) << Case.TX << ", " << Case.TY;
	}
}

TEST(YorlTerrainMeshTest, DiagonalPieceBecomesAStraightRoadBand)
{
	FYorlCity City = MakeCity("zaziroradoz", 8, 8, YorlTile::Grass);
	for (int32 Step = 2; Step <= 4; ++Step)
	{
		// The tiles themselves stay grass, so the road found below comes from the mask alone.
		City.DiagonalMask[Step * 8 + Step] = 1;
	}
	const FYorlTerrainMesh Mesh = FYorlTerrainMesh::Build(City, 1.f, BaseHeight);
	const auto RoadWeight = [&](double TX, double TY)
	{
		const FVertexAt V = VertexAt(TX, TY);
		return Mesh.Heights[V.R * Mesh.GridW + V.C];
	};
	EXPECT_GT(RoadWeight(3.5, 3.5), 0.9f);
	// This point is one tile past the last masked tile, (4, 4), so the band must run on beyond its
	// ends. The next point lies about 1.4 tiles to the side of the band and must not be road.
	EXPECT_GT(RoadWeight(5.5, 5.5), 0.5f);
	EXPECT_LT(RoadWeight(2.5, 4.5), 0.5f);
}

TEST(YorlTerrainMeshTest, CityWithoutAFullGridBuildsNothing)
{
	FYorlCity City = MakeCity("zaziroradoz", 4, 4, YorlTile::Grass);
	// Ten tiles are fewer than the 4 * 4 that W and H promise, so Build has to return an empty
	// mesh instead of indexing past the array.
	City.Tiles.SetNum(10);
	const FYorlTerrainMesh Mesh = FYorlTerrainMesh::Build(City, 1.f, BaseHeight);
	EXPECT_TRUE(Mesh.Sections.IsEmpty());
	EXPECT_TRUE(Mesh.Heights.IsEmpty());
	EXPECT_EQ(0, Mesh.GridW);
}
