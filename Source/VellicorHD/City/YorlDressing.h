#pragma once

#include "Actor.h"
#include "Optional.h"
#include "Set.h"
#include "Vector2D.h"

class UHierarchicalInstancedStaticMeshComponent;
struct FYorlCity;

// Furnishes a city with the props and woods YorlDressingPlan chooses: one instanced mesh per prop kind and variant,
// every prop standing on the ground traced under it at its real height, the places where people gather handed
// to the city's hangouts. The level setup spawns one at the origin and builds it once, after the terrain.
class AYorlDressing : public AActor
{
public:
	AYorlDressing();

	// The instanced mesh sets by key: the prop id, or the id followed by "@far" for the never culled woods variant.
	TMap<FString, UHierarchicalInstancedStaticMeshComponent*> Sets;
	// Prop ids whose mesh did not load; they are not tried again.
	TSet<FString> Missing;
	// Per prop id: its real height over its mesh's height, or 1.
	TMap<FString, float> Scales;
	// Per prop id: the lowest Z of its mesh, cm, unscaled.
	TMap<FString, float> Bottoms;
	// The level's player start, map units; (0, 0) until Build finds one.
	FVector2D Start{0.0, 0.0};
	// The map id being dressed.
	FString MapId;
	// The world's Y sign given to Build.
	float YScale = 1.f;

	// The set of prop Id, near or far (woods), made on first use; null when its mesh does not load.
	UHierarchicalInstancedStaticMeshComponent* Set(const FString& Id, bool bFar);
	// Places one prop at Pos (map units), turned Yaw degrees, at the scale its rule asks for; woodland trees stand
	// only on gentle, low ground. Nothing within the keep-out round the player start.
	void Put(const FString& Id, FVector2D Pos, float Yaw, float Scale, bool bWoods);
	// Plants the belt of woods round City.
	void Woods(const FYorlCity& City, uint32 Seed, bool bWild, bool bCoast);
	// Dresses the city MapId (any case) for the world's Y sign Sy. The switch -nowoods leaves the woods out.
	void Build(const FString& MapId, float Sy);

private:
	// Where a street prop's ground or a woodland tree's footing lies under the world point (X, Y); nothing where
	// the prop must not stand.
	TOptional<double> GroundUnder(double X, double Y, bool bWoods) const;
};
