#pragma once

#include "Color.h"
#include "CoreMinimal.h"
#include "Transform.h"
#include "Vector2D.h"

struct FYorlCity;

// The ground of a city, computed from its tile map: a grid of 50 cm sub-cells over the city and a margin of 30
// tiles on every side, the mesh sections that draw it, and the kerb stones along every edge between road and
// pavement, grass or sand. Plain data: the terrain actor hands the sections to its procedural mesh, the stones
// to an instanced mesh, and keeps the height grid for its height queries.
//
// Vertex (c, r) stands at world X = (c - 120) * 50 cm and world Y = Sy * (r - 120) * 50 cm, at the height
// SurfaceHeight gives for its road weight, so roads lie 14 cm below the pavement. Vertex colours carry the
// ground (red road, green pavement, blue grass, alpha sand); UV1 and UV3 carry the lanes (signed distance from
// the centre line or 99, distance to the kerb; distance along the road, direction) and UV2 the crossings.
//
// Cost: the biggest shipped city has about 0.9 million vertices; the build takes a fraction of a second and the
// sections about 100 bytes a vertex. It runs once per level.
struct FYorlTerrainMesh
{
	// At most 64 x 64 quads with their own (m + 1) x (k + 1) vertices, row by row, x fastest.
	struct FSection
	{
		TArray<FVector> Vertices;
		TArray<int32> Triangles;
		TArray<FVector> Normals;
		TArray<FVector2D> UV0;
		TArray<FVector2D> UV1;
		TArray<FVector2D> UV2;
		TArray<FVector2D> UV3;
		TArray<FColor> Colors;
	};

	// The sections that hold at least one triangle: rows of sections by increasing vertex row, each row by
	// increasing column. Quads whose four corners all lie in a hole are left out.
	TArray<FSection> Sections;
	// One world transform per kerb stone, for the engine's 100 cm cube: no rotation, scaled to a 218 cm by 18 cm
	// stone 30 cm high.
	TArray<FTransform> KerbStones;
	// The road weight (0 to 1) of every vertex, row-major, x fastest; GridW by GridH vertices.
	TArray<float> Heights;
	int32 GridW = 0;
	int32 GridH = 0;
	// World coordinate (cm) of vertex 0 along both axes.
	float Origin = 0.f;
	// The Y sign the grid was built with.
	float YScale = 1.f;
	// Road surface height and the pavement's height above it, cm.
	float Base = 0.f;
	float Curb = 0.f;

	// Builds the terrain of City for the Y sign Sy (1 or -1) on ground measured at BaseHeight cm. A city without
	// a full tile grid gives an empty result.
	static FYorlTerrainMesh Build(const FYorlCity& City, float Sy, float BaseHeight);

	// The surface height of a vertex whose road weight is RoadWeight.
	static float SurfaceHeight(float InBase, float InCurb, float RoadWeight);
};
