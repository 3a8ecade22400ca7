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
	};
	struct FInstanceSet
	{
		uint32 MeshId = 0;
		TUniquePtr<FGlVertexArray> Draws;
		TArray<FTransform> Transforms;
		TArray<FRenderMaterial> Materials;
		FBox Bounds;
		double CullEndDistance = 0.0;
		bool bHidden = false;
	};

	void Assign(FInstanceSet& Set, const FRenderInstanceSet& Source);
	void BindInstances(FInstanceSet& Set, const FMesh& Mesh);
	void EnsureSceneBuffer(FIntPoint Size);
	void SetLighting(FGlProgram& Program, const FSceneFrameState& State);
	void DrawSky(const FSceneFrameState& State);
	void DrawSets(const FSceneFrameState& State);
	void DrawSet(const FInstanceSet& Set, const FMesh& Mesh, const FViewProjection& Camera);
	void SetMaterial(const FRenderMaterial& Material);
	void DrawPostProcess(const FSceneFrameState& State, const FGlFramebuffer& Frame);

	FGlProgram MeshProgram;
	FGlProgram SkyProgram;
	FGlProgram PostProgram;
	FGlVertexArray FullScreen;
	FGlFramebuffer SceneBuffer;
	TMap<uint32, TUniquePtr<FMesh>> Meshes;
	TMap<uint32, FInstanceSet> Sets;
};
