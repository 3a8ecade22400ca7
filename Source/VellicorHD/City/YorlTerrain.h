#pragma once

#include "Actor.h"
#include "CoreMinimal.h"

class UProceduralMeshComponent;
struct FYorlTerrainMesh;

// The ground of a city level: streets, pavements, lawns and beaches over the city and a margin of 30 tiles, built
// once at level start from the city's tile map, with kerb stones along every road edge. Roads lie 14 cm below the
// pavement; where the level's own water or ground shows through, the mesh has holes.
//
// It also answers height queries: SurfaceZ gives the built surface height at a world position, and OntoSurface
// lifts what other builders place onto the terrain when their traces found the level's flat ground below it.
// The actor never ticks.
class AYorlTerrain : public AActor
{
public:
	AYorlTerrain();

	// The root: the terrain's sections, each colliding ("BlockAll").
	UProceduralMeshComponent* Mesh = nullptr;
	// The road weight (0 to 1) of every vertex, row-major, x fastest; empty until Build.
	TArray<float> Heights;
	// Vertices per row and vertex rows.
	int32 GridW = 0;
	int32 GridH = 0;
	// World coordinate (cm) of vertex 0 along both axes.
	float Origin = 0.f;
	// The sign that turns map Y into world Y.
	float YScale = 1.f;
	// Road surface height and the pavement's height above it, cm.
	float Base = 0.f;
	float Curb = 0.f;

	// Builds the mesh, the kerb stones and the height grid of the city MapId of the game state, for the Y sign
	// Sy on level ground measured at BaseHeight cm. Does nothing without a game state or such a city. Runs once,
	// on a terrain standing at the identity transform.
	void Build(const FString& MapId, float Sy, float BaseHeight);

	// The built surface height at world (X, Y), cm; false before Build and off the grid (the last vertex row and
	// column included). Holes have the height the surface would have there.
	bool SurfaceZ(float X, float Y, float& OutZ) const;

	// Lifts Pos onto the terrain of the context's world when it lies less than 60 cm below the surface; leaves it
	// as it is otherwise, and where there is no built terrain.
	static void OntoSurface(const UObject* WorldContext, FVector& Pos);

private:
	void AddSections(const FYorlTerrainMesh& Terrain);
	void AddKerbStones(const TArray<FTransform>& Stones);
	float VertexHeight(int32 Column, int32 Row) const;
};
