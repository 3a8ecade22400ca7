#pragma once

#include "CoreMinimal.h"
#include "Vector2D.h"

struct FYorlCity;

// One prop of a city's dressing: which mesh, where on the map, which way it faces and how large it is.
struct FYorlPropPlacement
{
	// The prop id; its mesh is "/Game/Props/<Id>/StaticMeshes/<Id>.<Id>".
	FString Id;
	// Map units.
	FVector2D Pos;
	// Degrees about the vertical axis.
	float Yaw = 0.f;
	// The scale the rule asks for; the dressing turns it into the mesh's scale from the prop's real height.
	float Scale = 1.f;
	// A woodland tree: a far, never culled set that stands where the ground trace says.
	bool bWoods = false;

	bool operator==(const FYorlPropPlacement& Other) const = default;
};

// What furnishes a city: lawn hedges and park trees, street furniture and trees along the sidewalks, lamps,
// benches and trees on the plazas, beach props on the sand, and a belt of woods round the city. Every choice
// follows from the tile map, the buildings, the lots, the map id and fixed integer hashes, so the same city is
// dressed the same way on every run. Plain rules: the dressing actor places what they choose.
namespace YorlDressingPlan
{
// The style of a city, from its map id: desert, coast, wild, outskirts, or none of them (a town).
struct FStyle
{
	bool bDesert = false;
	bool bCoast = false;
	bool bWild = false;
	bool bOutskirts = false;
};
FStyle StyleOf(const FString& MapId);

// The city's seed: the case-insensitive string hash of its map id.
uint32 SeedOf(const FString& MapId);

// The props of the city's inner cells (rows 1 to H - 2, columns 1 to W - 2), in that order. No prop stands on
// a cell that a building or a building lot covers. Sy, the world's Y sign, turns the facing of props that look
// toward a road or a shop.
TArray<FYorlPropPlacement> Cells(const FYorlCity& City, float Sy);

// The woodland trees on the grid points every third tile round the city, clear of its road exits and of the
// water at its edge.
TArray<FYorlPropPlacement> Woods(const FYorlCity& City, uint32 Seed, bool bWild, bool bCoast);

// Props whose places are where idle people gather.
bool IsHangout(const FString& Id);

// The real height of a prop in cm, or 0 when it has none.
float RealHeight(const FString& Id);
} // namespace YorlDressingPlan
