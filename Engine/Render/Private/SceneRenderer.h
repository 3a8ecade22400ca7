#pragma once

// The 3-D half of the renderer: the meshes and instance sets the world registered, drawn with the sky, the
// lights and the fog into a scene buffer, then brought into the frame through the post-process. Owned by
// FRenderer, which checks the records' shapes before they come here.

#include "Box.h"
#include "GlLayer.h"
#include "Map.h"
#include "RenderRecords.h"
#include "SharedPointer.h"

class FViewProjection;

// Everything of the frame's state the 3-D pass reads.
struct FSceneFrameState
{
	const FViewProjection* Camera = nullptr;
	FRenderDirectionalLight Sun;
	FRenderSkyLight Sky;
	const TArray<FRenderPointLight>* PointLights = nullptr;
	FRenderPostProcess PostProcess;
	float ScreenPercentage = 100.f;
};

class FSceneRenderer
{
public:
	// One instance as the GPU reads it: its model matrix, column by column.
	struct FInstanceData
	{
		float Model[16];
	};

	// False (and logged) when a shader does not build.
	bool Init();

	void AddMesh(uint32 Id, const FRenderMeshData& Mesh);
	void RemoveMesh(uint32 Id);
	void AddInstanceSet(uint32 Id, const FRenderInstanceSet& Set);
	// Does nothing when no set has Id.
	void UpdateInstanceSet(uint32 Id, const FRenderInstanceSet& Set);
	void RemoveInstanceSet(uint32 Id);

	// Draws the scene and its post-process into Frame (which must be bound afterwards by the caller's next pass).
	void Draw(const FSceneFrameState& State, const FGlFramebuffer& Frame);

private:
	struct FSection
	{
		int32 FirstIndex = 0;
		int32 NumIndices = 0;
		FRenderMaterial Material;
		FBox Bounds;
	};
	struct FMesh
	{
		FGlVertexArray Geometry;
		TArray<FSection> Sections;
		FBox Bounds;
		bool bSkinned = false;
	};
	struct FInstanceSet
	{
		uint32 MeshId = 0;
		TUniquePtr<FGlVertexArray> Draws;
		TArray<FTransform> Transforms;
		// Per instance: its model matrix and its bounds in the world.
		TArray<FInstanceData> Instances;
		TArray<FBox> InstanceBounds;
		// The instances in the GPU's buffer, as the last frame found them near enough and in view.
		TArray<int32> UploadedInstances;
		bool bUploaded = false;
		TArray<FRenderMaterial> Materials;
		// The pose of a skinned mesh, bone by bone.
		TArray<FInstanceData> BoneMatrices;
		FBox Bounds;
		double CullEndDistance = 0.0;
		bool bHidden = false;
	};
	// One instanced draw of one section of a set.
	struct FDraw
	{
		const FInstanceSet* Set;
		const FSection* Section;
		int32 SectionIndex;
		int32 Instances;
		bool bSkinned;
		FBox Bounds;
		double Distance;
	};

	void Assign(FInstanceSet& Set, const FRenderInstanceSet& Source);
	// The mesh's bounds in its own space, as the pose may move its vertices.
	static FBox PosedBounds(const FMesh& Mesh, const TArray<FTransform>& BonePose);
	void BindInstances(FInstanceSet& Set, const FMesh& Mesh, const FBox& LocalBounds);
	void EnsureSceneBuffer(FIntPoint Size);
	void SetLighting(FGlProgram& Program, const FSceneFrameState& State);
	void DrawSky(const FSceneFrameState& State);
	TArray<FDraw> CollectDraws(const FViewProjection& Camera);
	// Uploads the instances near enough (cull distance, from each origin) and in view; returns how many.
	int32 UploadVisibleInstances(FInstanceSet& Set, const FViewProjection& Camera);
	void DrawSets(const FSceneFrameState& State);
	void SetPointLights(FGlProgram& Program, const TArray<FRenderPointLight>& Lights, const FBox& Bounds);
	void SetMaterial(FGlProgram& Program, const FRenderMaterial& Material);
	void SetPose(FGlProgram& Program, const TArray<FInstanceData>& BoneMatrices);
	void DrawPostProcess(const FSceneFrameState& State, const FGlFramebuffer& Frame);

	static constexpr int32 MaterialKinds = 3;
	// Per skinning (static, skinned), one program per ERenderMaterialKind in its order.
	FGlProgram MeshPrograms[2][MaterialKinds];
	FGlProgram SkyProgram;
	FGlProgram PostProgram;
	FGlVertexArray FullScreen;
	FGlFramebuffer SceneBuffer;
	TMap<uint32, TUniquePtr<FMesh>> Meshes;
	TMap<uint32, FInstanceSet> Sets;
};
