#pragma once

#include "Box.h"
#include "CoreMinimal.h"
#include "Function.h"
#include "Optional.h"
#include "Vector2D.h"

struct FYorlCity;

// One kit building of a city's infill: which mesh and tint, which way it faces, how large, and where it stands.
struct FYorlKitPlacement
{
	// The kit mesh's name; its asset is "/Game/Kit/kit_city/StaticMeshes/<Mesh>.<Mesh>".
	FString Mesh;
	// 0 keeps the mesh's colours; 1 to 7 tint its brick, plaster, siding, stone and concrete.
	int32 Paint = 0;
	// Degrees about the vertical axis; the mesh's front (+Y) turns toward the building's street.
	float Yaw = 0.f;
	// Uniform scale.
	float Scale = 1.f;
	// The point on the map the building stands on, world cm (the Y sign applied); its ground height comes from a
	// trace there.
	FVector2D Target;
	// The instance's translation from the ground point under Target: the mesh's box centred on the point with its
	// floor on the ground.
	FVector Offset;
};

// The buildings that fill a city's lots from the kit of its group of cities, by a weighted pick driven by a hash
// of each lot's cell and the map id; a city of the kit groups without lots is filled by a greedy scan over its
// free cells instead. The same city gets the same buildings on every run. Plain rules: the infill actor makes
// the mesh sets and puts each building on the ground.
namespace YorlInfillPlan
{
// The bounding box of a kit mesh, or nothing when the mesh does not load (its buildings are then left out).
using FMeshBounds = TFunction<TOptional<FBox>(const FString& Mesh)>;

// The kit buildings of City for the Y sign Sy, in the order the fills choose them. Nothing for a city outside
// the kit groups or without tiles.
TArray<FYorlKitPlacement> Plan(const FYorlCity& City, float Sy, const FMeshBounds& BoundsOf);

// The hashes that drive the picks: of the map id (case-insensitive), and of a cell with the map id's hash.
uint32 CityHash(const FString& MapId);
uint32 CellHash(int32 X, int32 Y, uint32 CityHashValue);
} // namespace YorlInfillPlan
