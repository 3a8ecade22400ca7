#pragma once

#include "Actor.h"

class UHierarchicalInstancedStaticMeshComponent;

// Fills a city's building lots with buildings from the city kit, as YorlInfillPlan chooses them: one instanced
// mesh set per kit mesh, collision and tint, every building standing on the ground traced under it. The level
// setup spawns one at the origin and builds it once, before the terrain.
class AYorlInfill : public AActor
{
public:
	AYorlInfill();

	// The instanced mesh sets by key (see Set), made on first use and kept for the actor's life.
	TMap<FString, UHierarchicalInstancedStaticMeshComponent*> Sets;

	// The set of the kit mesh Mesh, colliding or not, in tint Paint (0 keeps the mesh's colours; 1 to 7 tint its
	// wall materials). Its key is "<Mesh>[#c]#<Paint>". Null when the mesh does not load; a later call tries again.
	UHierarchicalInstancedStaticMeshComponent* Set(const FString& Mesh, bool bCollide, int32 Paint);

	// Puts up the kit buildings of the city MapId (any case) for the world's Y sign Sy.
	void Build(const FString& MapId, float Sy);

private:
	// The height of the ground under the world point (X, Y), or 0 where a trace down finds nothing.
	FVector GroundUnder(double X, double Y) const;
	// Gives every wall material of Set's mesh the colour of Paint.
	void Tint(UHierarchicalInstancedStaticMeshComponent& Set, int32 Paint);
};
