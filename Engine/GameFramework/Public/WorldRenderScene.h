#pragma once

#include "Map.h"
#include "PrimitiveListener.h"
#include "RenderRecords.h"
#include "WeakObjectPtr.h"

#include <unordered_map>

class FRenderer;
class UMaterialInterface;
class UPrimitiveComponent;
class UStaticMesh;
class UWorld;

// Keeps the renderer's records in step with one world's primitive components: a static mesh component becomes one
// instance set of its mesh, an instanced one a set of all its instances (with its cull distance), a procedural
// mesh one mesh of its sections. Materials become render materials by their "BaseColorFactor", "Glow" and
// "Albedo" parameters (read through their parents); a material of the "M_YorlTerrain" family draws as the city
// ground, one whose path holds "M_Water" as water.
//
// Follow(World) is called each frame with the world being played: on a new world the records of the old one are
// dropped and every registered primitive of the new one is added; from then on the world's primitive listener
// keeps them in step. Static meshes are uploaded once and shared by every component that shows them.
class FWorldRenderScene : public IPrimitiveListener
{
public:
	explicit FWorldRenderScene(FRenderer& InRenderer) : Renderer(InRenderer) {}
	~FWorldRenderScene() override;
	FWorldRenderScene(const FWorldRenderScene&) = delete;
	FWorldRenderScene& operator=(const FWorldRenderScene&) = delete;

	void Follow(UWorld* World);
	void OnPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change) override;

	static FRenderMaterial ToRenderMaterial(const UMaterialInterface* Material);

private:
	struct FPrimitiveRecord
	{
		FRenderInstanceSet Set;
		FRenderInstanceSetHandle Handle;
		// A procedural mesh's own geometry, freed with the record.
		FRenderMeshHandle OwnedMesh;
	};

	void Add(UPrimitiveComponent& Primitive);
	void Remove(UPrimitiveComponent& Primitive);
	void RemoveAll();
	bool BuildSet(UPrimitiveComponent& Primitive, FPrimitiveRecord& Record);
	bool BuildStaticMeshSet(class UStaticMeshComponent& Component, FPrimitiveRecord& Record);
	bool BuildProceduralSet(class UProceduralMeshComponent& Component, FPrimitiveRecord& Record);
	FRenderMeshHandle FindOrAddMesh(const UStaticMesh& Mesh);
	static void PlaceSet(const UPrimitiveComponent& Primitive, FRenderInstanceSet& Set);

	FRenderer& Renderer;
	TWeakObjectPtr<UWorld> FollowedWorld;
	std::unordered_map<const UPrimitiveComponent*, FPrimitiveRecord> Records;
	TMap<const UStaticMesh*, FRenderMeshHandle> Meshes;
};
