#pragma once

#include "Map.h"
#include "PrimitiveListener.h"
#include "RenderRecords.h"
#include "WeakObjectPtr.h"

#include <unordered_map>
#include <unordered_set>

class FRenderer;
class UAssetObject;
class UMaterialInterface;
class UPrimitiveComponent;
class USkeletalMesh;
class USkeletalMeshComponent;
class UStaticMesh;
class UWorld;
struct FMeshGeometry;

// Keeps the renderer's records in step with one world's primitive components: a static mesh component becomes one
// instance set of its mesh, an instanced one a set of all its instances (with its cull distance), a procedural
// mesh one mesh of its sections, a skeletal mesh component one skinned set of its mesh in its pose. Materials become
// render materials by their "BaseColorFactor", "Glow" and "Albedo" parameters (read through their parents); a
// material of the "M_YorlTerrain" family draws as the city ground, one whose path holds "M_Water" as water.
//
// Follow(World) is called each frame with the world being played: on a new world the records of the old one are
// dropped and every registered primitive of the new one is added; from then on the world's primitive listener
// keeps them in step. Static and skeletal meshes are uploaded once and shared by every component that shows them.
//
// Skinned sets are brought up to date by Follow, once a frame, so that the many moves and pose changes of a frame
// cost one update: a set whose component moved or was shown or hidden since, and a drawn one whose pose changed.
// The pose of a component that is not drawn is not read.
class FWorldRenderScene : public IPrimitiveListener
{
public:
	explicit FWorldRenderScene(FRenderer& InRenderer) : Renderer(InRenderer) {}
	~FWorldRenderScene() override;
	FWorldRenderScene(const FWorldRenderScene&) = delete;
	FWorldRenderScene& operator=(const FWorldRenderScene&) = delete;

	void Follow(UWorld* World);
	// Hands the renderer the world's sun, sky, shining point lights (registered, visible, not hidden, their actor
	// not hidden) and the last post-process volume's settings.
	void ReadLights(const UWorld& World);
	void OnPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change) override;

	static FRenderMaterial ToRenderMaterial(const UMaterialInterface* Material);

private:
	struct FPrimitiveRecord
	{
		FRenderInstanceSet Set;
		FRenderInstanceSetHandle Handle;
		// A procedural mesh's own geometry, freed with the record.
		FRenderMeshHandle OwnedMesh;
		// A skeletal mesh component's record: its component, the pose revision its BonePose shows, and whether
		// its placement changed since the last update.
		const USkeletalMeshComponent* Posed = nullptr;
		uint32 PoseRevision = 0;
		bool bPlacementStale = false;
	};

	void Add(UPrimitiveComponent& Primitive);
	void Remove(UPrimitiveComponent& Primitive);
	void RemoveAll();
	bool BuildSet(UPrimitiveComponent& Primitive, FPrimitiveRecord& Record);
	bool BuildStaticMeshSet(class UStaticMeshComponent& Component, FPrimitiveRecord& Record);
	bool BuildProceduralSet(class UProceduralMeshComponent& Component, FPrimitiveRecord& Record);
	bool BuildSkinnedSet(USkeletalMeshComponent& Component, FPrimitiveRecord& Record);
	static void AddSectionMaterials(const UPrimitiveComponent& Primitive, const FMeshGeometry& Geometry,
	                                FRenderInstanceSet& Set);
	FRenderMeshHandle FindOrAddMesh(const UStaticMesh& Mesh);
	FRenderMeshHandle FindOrAddMesh(const USkeletalMesh& Mesh);
	static void PlaceSet(const UPrimitiveComponent& Primitive, FRenderInstanceSet& Set);
	static void TakePose(const USkeletalMeshComponent& Component, FPrimitiveRecord& Record);
	// Updates the skinned sets whose placement or drawn pose changed.
	void SyncPosedSets();

	FRenderer& Renderer;
	TWeakObjectPtr<UWorld> FollowedWorld;
	// Node-based, so the skinned records can be pointed at.
	std::unordered_map<const UPrimitiveComponent*, FPrimitiveRecord> Records;
	std::unordered_set<FPrimitiveRecord*> PosedRecords;
	TMap<const UAssetObject*, FRenderMeshHandle> Meshes;
};
