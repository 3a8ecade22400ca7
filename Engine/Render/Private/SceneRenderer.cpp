/*
 * Turns registered meshes and instance sets into GPU buffers and draws a frame from them. AddMesh
 * interleaves the vertices and measures each section's bounds; Assign ties a set to its mesh, and
 * BindInstances computes a matrix and a world box for each instance. Draw then fills the scene
 * buffer: CollectDraws culls the sets, uploads the visible instances and sorts the draws, DrawSets
 * issues them, DrawSky fills what is left, and DrawPostProcess resolves the result into the
 * caller's frame. Init must have built the programs first, and a set is drawn only once its mesh
 * was present when the set was assigned.
 */
#include "SceneRenderer.h"

#include "ShaderSources.h"
#include "ViewProjection.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// The sky, and the fog that fades distant things into its horizon colour (linear colour).
constexpr float SkyZenith[3] = {0.12f, 0.32f, 0.78f};
constexpr float SkyHorizon[3] = {0.62f, 0.74f, 0.88f};
// At 600000 cm from the camera the fog share is 1 - exp(-1), about 0.63; at a tenth of that it is
// about 0.10.
constexpr float FogDensityPerCm = 1.f / 600000.f;
// Each draw is lit by at most this many point lights, those whose radius reaches its bounds.
constexpr int32 MaxPointLights = 16;

// The vertex as it lies in the GPU buffer. MeshLayout describes these fields by offset and AddMesh
// uses the struct's size as the stride, so a field added or retyped here needs its attribute and
// the shader input changed with it.
struct FMeshVertex
{
	float Position[3];
	float Normal[3];
	float UV[4][2];
	uint8 Color[4];
	uint8 Bones[4];
	float BoneWeights[4];
};

// The first number is the attribute location declared in the mesh vertex shader; 7 to 10 are left
// out because the instance matrix takes them. Colour bytes arrive as 0 to 1, bone indices as their
// plain values, which the shader rounds back to integers.
const TArray<FGlAttribute> MeshLayout = {
    {0, 3, FGlAttribute::EType::Float, offsetof(FMeshVertex, Position)},
    {1, 3, FGlAttribute::EType::Float, offsetof(FMeshVertex, Normal)},
    {2, 2, FGlAttribute::EType::Float, offsetof(FMeshVertex, UV[0])},
    {3, 2, FGlAttribute::EType::Float, offsetof(FMeshVertex, UV[1])},
    {4, 2, FGlAttribute::EType::Float, offsetof(FMeshVertex, UV[2])},
    {5, 2, FGlAttribute::EType::Float, offsetof(FMeshVertex, UV[3])},
    {6, 4, FGlAttribute::EType::UnsignedByteNormalized, offsetof(FMeshVertex, Color)},
    {11, 4, FGlAttribute::EType::UnsignedByte, offsetof(FMeshVertex, Bones)},
    {12, 4, FGlAttribute::EType::Float, offsetof(FMeshVertex, BoneWeights)},
};

// A matrix attribute takes four locations, one per column, so each entry starts four floats (16
// bytes) after the last.
const TArray<FGlAttribute> InstanceLayout = {
    {7, 4, FGlAttribute::EType::Float, 0},
    {8, 4, FGlAttribute::EType::Float, 16},
    {9, 4, FGlAttribute::EType::Float, 32},
    {10, 4, FGlAttribute::EType::Float, 48},
};

// The first three columns are the unit axes after the transform, the fourth is the translation.
// Storage is column-major: the translation's X lands in Model[12], and the last row is 0, 0, 0, 1,
// so that points are translated but directions are not.
FSceneRenderer::FInstanceData ModelMatrix(const FTransform& Transform)
{
	const FVector Columns[4] = {Transform.TransformVector(FVector::ForwardVector),
	                            Transform.TransformVector(FVector::RightVector),
	                            Transform.TransformVector(FVector::UpVector), Transform.Translation};
	FSceneRenderer::FInstanceData Data{};
	for (int32 Column = 0; Column < 4; ++Column)
	{
		Data.Model[Column * 4 + 0] = static_cast<float>(Columns[Column].X);
		Data.Model[Column * 4 + 1] = static_cast<float>(Columns[Column].Y);
		Data.Model[Column * 4 + 2] = static_cast<float>(Columns[Column].Z);
		Data.Model[Column * 4 + 3] = Column == 3 ? 1.f : 0.f;
	}
	return Data;
}

// Leaves Out untouched when the channel is absent or shorter than the positions, so the caller has
// to have filled it beforehand.
void CopyUV(const TArray<FVector2D>& Channel, int32 Vertex, float (&Out)[2])
{
	if (Channel.IsValidIndex(Vertex))
	{
		Out[0] = static_cast<float>(Channel[Vertex].X);
		Out[1] = static_cast<float>(Channel[Vertex].Y);
	}
}

TArray<FMeshVertex> Interleave(const FRenderMeshData& Mesh)
{
	TArray<FMeshVertex> Vertices;
	// Zeroing matters: CopyUV skips missing channels, and their coordinates then read as (0, 0).
	Vertices.SetNumZeroed(Mesh.Positions.Num());
	for (int32 Index = 0; Index < Mesh.Positions.Num(); ++Index)
	{
		FMeshVertex& Vertex = Vertices[Index];
		const FVector& Position = Mesh.Positions[Index];
		// The position count decides the vertex count; every other stream may be shorter, and its
		// missing entries get a default (an upward normal here, white for the colour below).
		const FVector Normal = Mesh.Normals.IsValidIndex(Index) ? Mesh.Normals[Index] : FVector::UpVector;
		Vertex.Position[0] = static_cast<float>(Position.X);
		Vertex.Position[1] = static_cast<float>(Position.Y);
		Vertex.Position[2] = static_cast<float>(Position.Z);
		Vertex.Normal[0] = static_cast<float>(Normal.X);
		Vertex.Normal[1] = static_cast<float>(Normal.Y);
		Vertex.Normal[2] = static_cast<float>(Normal.Z);
		CopyUV(Mesh.UV0, Index, Vertex.UV[0]);
		CopyUV(Mesh.UV1, Index, Vertex.UV[1]);
		CopyUV(Mesh.UV2, Index, Vertex.UV[2]);
		CopyUV(Mesh.UV3, Index, Vertex.UV[3]);
		const FColor Color = Mesh.Colors.IsValidIndex(Index) ? Mesh.Colors[Index] : FColor::White;
		Vertex.Color[0] = Color.R;
		Vertex.Color[1] = Color.G;
		Vertex.Color[2] = Color.B;
		Vertex.Color[3] = Color.A;
		const FRenderBoneInfluence Influence =
		    Mesh.Influences.IsValidIndex(Index) ? Mesh.Influences[Index] : FRenderBoneInfluence();
		std::copy(Influence.Bones, Influence.Bones + 4, Vertex.Bones);
		std::copy(Influence.Weights, Influence.Weights + 4, Vertex.BoneWeights);
	}
	return Vertices;
}

void Scaled(const FLinearColor& Color, float Scale, float (&Out)[3])
{
	Out[0] = Color.R * Scale;
	Out[1] = Color.G * Scale;
	Out[2] = Color.B * Scale;
}

// The distance from Point to the nearest point of Box (0 inside).
double DistanceToBox(const FVector& Point, const FBox& Box)
{
	// Clamping each axis on its own gives the nearest point: for a box from -1 to 1 on each axis,
	// the point (5, 0, 0) clamps to (1, 0, 0), at distance 4.
	const FVector Nearest(std::clamp(Point.X, Box.Min.X, Box.Max.X), std::clamp(Point.Y, Box.Min.Y, Box.Max.Y),
	                      std::clamp(Point.Z, Box.Min.Z, Box.Max.Z));
	return FVector::Dist(Point, Nearest);
}
} // namespace

// Compiles one mesh source into six programs, three material kinds without and with skinning, told
// apart only by the defines put in front. It stops at the first program that fails.
bool FSceneRenderer::Init()
{
	static const char* const KindNames[MaterialKinds] = {"the lit material", "the terrain material",
	                                                     "the water material"};
	for (int32 Skinned = 0; Skinned < 2; ++Skinned)
	{
		for (int32 Kind = 0; Kind < MaterialKinds; ++Kind)
		{
			// GLSL wants the version line before anything else, so it is written here ahead of the
			// defines, and the mesh sources themselves carry none.
			const std::string Defines = "#version 330 core\n#define MATERIAL_KIND " + std::to_string(Kind) + "\n" +
			                            (Skinned ? "#define MAX_BONES " + std::to_string(MaxRenderBones) + "\n" : "");
			const std::string Vertex = Defines + MeshShaders.Vertex;
			const std::string Fragment = Defines + MeshShaders.Fragment;
			if (!MeshPrograms[Skinned][Kind].Build(KindNames[Kind], Vertex.c_str(), Fragment.c_str()))
			{
				return false;
			}
		}
	}
	return SkyProgram.Build("the sky", SkyShaders.Vertex, SkyShaders.Fragment) &&
	       PostProgram.Build("the post-process", PostProcessShaders.Vertex, PostProcessShaders.Fragment);
}

void FSceneRenderer::AddMesh(uint32 Id, const FRenderMeshData& Data)
{
	auto Mesh = MakeUnique<FMesh>();
	Mesh->bSkinned = !Data.Influences.IsEmpty();
	const TArray<FMeshVertex> Vertices = Interleave(Data);
	Mesh->Geometry.SetVertices(Vertices.GetData(), Vertices.Num() * static_cast<int32>(sizeof(FMeshVertex)),
	                           sizeof(FMeshVertex), MeshLayout, false);
	Mesh->Geometry.SetIndices(Data.Indices.GetData(), Data.Indices.Num());
	TArray<FRenderMeshSection> Sections = Data.Sections;
	// A mesh without sections becomes one section over all its indices with a default material, so
	// that the drawing code only has to deal with sections.
	if (Sections.IsEmpty())
	{
		Sections.Add(FRenderMeshSection{0, Data.Indices.Num(), FRenderMaterial()});
	}
	for (const FRenderMeshSection& Source : Sections)
	{
		FSection Section{Source.FirstIndex, Source.NumIndices, Source.Material, FBox()};
		// Only vertices the section's indices refer to count towards its bounds. The range and the
		// indices are used unchecked here and must lie within the mesh's arrays.
		for (int32 Index = Source.FirstIndex; Index < Source.FirstIndex + Source.NumIndices; ++Index)
		{
			Section.Bounds += Data.Positions[static_cast<int32>(Data.Indices[Index])];
		}
		Mesh->Bounds += Section.Bounds;
		Mesh->Sections.Add(Section);
	}
	Meshes.Add(Id, std::move(Mesh));
}

void FSceneRenderer::RemoveMesh(uint32 Id)
{
	// The sets' vertex arrays share this mesh's geometry, so they are dropped before the mesh is.
	// The sets stay registered and are skipped in CollectDraws until they are assigned again with
	// a mesh that exists.
	for (auto& Pair : Sets)
	{
		if (Pair.Value.MeshId == Id)
		{
			Pair.Value.Draws.reset();
		}
	}
	Meshes.Remove(Id);
}

void FSceneRenderer::AddInstanceSet(uint32 Id, const FRenderInstanceSet& Source)
{
	// An Id already in use is overwritten in place, and its vertex array is kept if the mesh is
	// the same.
	Assign(Sets.FindOrAdd(Id), Source);
}

void FSceneRenderer::UpdateInstanceSet(uint32 Id, const FRenderInstanceSet& Source)
{
	if (FInstanceSet* Set = Sets.Find(Id))
	{
		Assign(*Set, Source);
	}
}

// Copies the record into the set and derives its matrices and bounds. When the mesh is not
// registered the set keeps empty bounds and no vertex array; AddMesh does not come back to such
// sets, so a later update has to bind them.
void FSceneRenderer::Assign(FInstanceSet& Set, const FRenderInstanceSet& Source)
{
	if (Set.MeshId != Source.Mesh.Id)
	{
		// The old vertex array refers to the previous mesh's geometry; BindInstances makes a new
		// one when it finds none.
		Set.Draws.reset();
	}
	Set.MeshId = Source.Mesh.Id;
	Set.Transforms = Source.Transforms;
	Set.Materials = Source.Materials;
	Set.CullEndDistance = Source.CullEndDistance;
	Set.BoneMatrices.Reset();
	// Bones past MaxRenderBones are dropped, which SetPose relies on when it copies them into an
	// array of that size.
	for (int32 Bone = 0; Bone < std::min(Source.BonePose.Num(), MaxRenderBones); ++Bone)
	{
		Set.BoneMatrices.Add(ModelMatrix(Source.BonePose[Bone]));
	}
	Set.bHidden = Source.bHidden;
	// BindInstances only grows these bounds, so they have to start empty on every assignment.
	Set.Bounds = FBox();
	if (const TUniquePtr<FMesh>* Mesh = Meshes.Find(Set.MeshId))
	{
		BindInstances(Set, **Mesh, PosedBounds(**Mesh, Source.BonePose));
	}
}

FBox FSceneRenderer::PosedBounds(const FMesh& Mesh, const TArray<FTransform>& BonePose)
{
	if (!Mesh.bSkinned)
	{
		return Mesh.Bounds;
	}
	// A skinned vertex is a weighted mean of its bones' moves of it, so it stays inside the union of the bind
	// bounds moved by every bone (and by none, for the bones the pose lacks). Each moved box is bounded by its
	// moved centre and the extent its turned and scaled axes reach (three rotations instead of eight corners').
	if (!Mesh.Bounds.IsValid)
	{
		return Mesh.Bounds;
	}
	const FVector Centre = Mesh.Bounds.GetCenter();
	const FVector Extent = Mesh.Bounds.GetExtent();
	const auto Abs = [](const FVector& V) { return FVector(std::abs(V.X), std::abs(V.Y), std::abs(V.Z)); };
	FBox Bounds = Mesh.Bounds;
	for (int32 Bone = 0; Bone < std::min(BonePose.Num(), MaxRenderBones); ++Bone)
	{
		const FTransform& Pose = BonePose[Bone];
		const FVector Scaled = Extent * Pose.Scale3D;
		// For an extent of (100, 50, 20) turned 90 degrees about Z, the axes become (0, 100, 0),
		// (-50, 0, 0) and (0, 0, 20); their absolute sum (50, 100, 20) is the half size of the box
		// around the turned one.
		const FVector Reach = Abs(Pose.Rotation.RotateVector(FVector(Scaled.X, 0, 0))) +
		                      Abs(Pose.Rotation.RotateVector(FVector(0, Scaled.Y, 0))) +
		                      Abs(Pose.Rotation.RotateVector(FVector(0, 0, Scaled.Z)));
		const FVector Moved = Pose.TransformPosition(Centre);
		Bounds += FBox(Moved - Reach, Moved + Reach);
	}
	return Bounds;
}

// Instances and InstanceBounds run parallel to Transforms, index for index. Nothing goes to the
// GPU here; that waits for UploadVisibleInstances, which knows the camera.
void FSceneRenderer::BindInstances(FInstanceSet& Set, const FMesh& Mesh, const FBox& LocalBounds)
{
	if (!Set.Draws)
	{
		Set.Draws = MakeUnique<FGlVertexArray>();
		Set.Draws->ShareGeometry(Mesh.Geometry, sizeof(FMeshVertex), MeshLayout);
	}
	Set.Instances.SetNum(Set.Transforms.Num());
	Set.InstanceBounds.SetNum(Set.Transforms.Num());
	for (int32 Index = 0; Index < Set.Transforms.Num(); ++Index)
	{
		Set.Instances[Index] = ModelMatrix(Set.Transforms[Index]);
		Set.InstanceBounds[Index] = LocalBounds.TransformBy(Set.Transforms[Index]);
		Set.Bounds += Set.InstanceBounds[Index];
	}
	Set.UploadedInstances.Reset();
	// Comparing visible indices alone would miss a moved instance: a set of one has the list [0]
	// before and after the move, and its old matrix would stay in the buffer without this flag.
	Set.bUploaded = false;
}

// Packs the matrices of the visible instances at the front of the GPU buffer, since an instanced
// draw reads them in a row. If 0 and 2 of four instances are visible, they fill slots 0 and 1 and
// the result is 2.
int32 FSceneRenderer::UploadVisibleInstances(FInstanceSet& Set, const FViewProjection& Camera)
{
	// Both sides of the test stay squared, which saves a root per instance: 5000 is compared as
	// 25000000. A distance of 0 switches the limit off.
	const double CullSquared = Set.CullEndDistance * Set.CullEndDistance;
	TArray<int32> Visible;
	for (int32 Index = 0; Index < Set.Instances.Num(); ++Index)
	{
		const bool bNear = CullSquared <= 0.0 ||
		                   FVector::DistSquared(Set.Transforms[Index].Translation, Camera.GetLocation()) <= CullSquared;
		if (bNear && Camera.IsVisible(Set.InstanceBounds[Index]))
		{
			Visible.Add(Index);
		}
	}
	// A still camera over unchanged instances finds the same list each frame and skips the upload.
	if (!Set.bUploaded || Visible != Set.UploadedInstances)
	{
		TArray<FInstanceData> Data;
		Data.SetNum(Visible.Num());
		for (int32 Slot = 0; Slot < Visible.Num(); ++Slot)
		{
			Data[Slot] = Set.Instances[Visible[Slot]];
		}
		Set.Draws->SetInstances(Data.GetData(), Data.Num() * static_cast<int32>(sizeof(FInstanceData)),
		                        sizeof(FInstanceData), InstanceLayout);
		Set.UploadedInstances = std::move(Visible);
		Set.bUploaded = true;
	}
	return Set.UploadedInstances.Num();
}

void FSceneRenderer::RemoveInstanceSet(uint32 Id)
{
	Sets.Remove(Id);
}

void FSceneRenderer::EnsureSceneBuffer(FIntPoint Size)
{
	if (SceneBuffer.GetSize() != Size)
	{
		// Half-float channels hold light brighter than 1, which the post-process needs for its
		// exposure and tone curve.
		SceneBuffer.Create(Size, EGlTextureFormat::Rgba16F, true);
	}
}

void FSceneRenderer::Draw(const FSceneFrameState& State, const FGlFramebuffer& Frame)
{
	// At 75 percent a 1920x1080 frame is drawn at 1440x810 and scaled up by the post-process. The
	// lower limit of 1 keeps the buffer from having a zero side.
	const float Scale = State.ScreenPercentage / 100.f;
	const FIntPoint FrameSize = Frame.GetSize();
	EnsureSceneBuffer(FIntPoint(std::max(1, static_cast<int32>(std::lround(FrameSize.X * Scale))),
	                            std::max(1, static_cast<int32>(std::lround(FrameSize.Y * Scale)))));
	SceneBuffer.BindForDrawing();
	// The scene buffer holds linear colours, so nothing is encoded until DrawPostProcess writes
	// the frame.
	FGlState::SetSrgbWrites(false);
	FGlState::SetBlend(FGlState::EBlend::Opaque);
	FGlState::Clear(SkyHorizon[0], SkyHorizon[1], SkyHorizon[2], 1.f, true);
	DrawSets(State);
	DrawSky(State);
	DrawPostProcess(State, Frame);
}

// Sets what the mesh programs and the sky have in common, so that the sky, the fog and the water's
// reflection agree. Both callers make the program current first.
void FSceneRenderer::SetLighting(FGlProgram& Program, const FSceneFrameState& State)
{
	// The shaders want the way to the sun, not the way its light travels: light going straight
	// down, (0, 0, -1), becomes (0, 0, 1) and lights upward faces fully.
	const FVector TowardsSun = (-State.Sun.Direction).GetSafeNormal();
	const float Towards[3] = {static_cast<float>(TowardsSun.X), static_cast<float>(TowardsSun.Y),
	                          static_cast<float>(TowardsSun.Z)};
	float SunColor[3];
	Scaled(State.Sun.Color, State.Sun.Intensity * SunRadiancePerIntensity, SunColor);
	float SkyColor[3];
	Scaled(State.Sky.Color, State.Sky.Intensity * SkyRadiancePerIntensity, SkyColor);
	const FVector& Eye = State.Camera->GetLocation();
	const float Camera[3] = {static_cast<float>(Eye.X), static_cast<float>(Eye.Y), static_cast<float>(Eye.Z)};
	Program.SetVec3("TowardsSun", Towards);
	Program.SetVec3("SunColor", SunColor);
	Program.SetVec3("SkyColor", SkyColor);
	Program.SetVec3("SkyHorizon", SkyHorizon);
	Program.SetVec3("SkyZenith", SkyZenith);
	Program.SetVec3("CameraPosition", Camera);
}

void FSceneRenderer::DrawSky(const FSceneFrameState& State)
{
	// Drawn at the far plane after everything else, so that it is shaded only where nothing covers it.
	FGlState::SetDepthTest(true, false);
	FGlState::SetCullBackFaces(false);
	SkyProgram.Use();
	SkyProgram.SetMat4("InverseViewProjection", &State.Camera->GetInverse()[0][0]);
	SetLighting(SkyProgram, State);
	FullScreen.DrawArrays(0, 3);
}

// Returns the frame's draws, one per section with something to show. They point into Sets and into
// the meshes' section arrays, so neither may change until the draws have been issued.
TArray<FSceneRenderer::FDraw> FSceneRenderer::CollectDraws(const FViewProjection& Camera)
{
	TArray<FDraw> Draws;
	const FVector& Eye = Camera.GetLocation();
	for (auto& Pair : Sets)
	{
		FInstanceSet& Set = Pair.Value;
		const TUniquePtr<FMesh>* Mesh = Meshes.Find(Set.MeshId);
		if (Set.bHidden || !Set.Draws || !Mesh || !Camera.IsVisible(Set.Bounds))
		{
			continue;
		}
		// Runs only after the set as a whole passed the view test, so hidden or distant sets cost
		// no pass over their instances.
		const int32 Instances = UploadVisibleInstances(Set, Camera);
		// Sections of one static instance are culled one by one; a skinned mesh moves them, so only as a whole.
		const bool bSingle = Set.Transforms.Num() == 1 && !(*Mesh)->bSkinned;
		for (int32 Index = 0; Index < (*Mesh)->Sections.Num() && Instances > 0; ++Index)
		{
			const FSection& Section = (*Mesh)->Sections[Index];
			// With several instances the whole set's box stands for each section. It then also
			// decides the sorting distance and which point lights reach the draw; a camera inside
			// it gives distance 0.
			const FBox Bounds = bSingle ? Section.Bounds.TransformBy(Set.Transforms[0]) : Set.Bounds;
			if (Section.NumIndices > 0 && (!bSingle || Camera.IsVisible(Bounds)))
			{
				Draws.Add(
				    FDraw{&Set, &Section, Index, Instances, (*Mesh)->bSkinned, Bounds, DistanceToBox(Eye, Bounds)});
			}
		}
	}
	// Nearest first, so that the depth test rejects most hidden pixels before they are shaded.
	std::sort(Draws.begin(), Draws.end(), [](const FDraw& A, const FDraw& B) { return A.Distance < B.Distance; });
	return Draws;
}

void FSceneRenderer::DrawSets(const FSceneFrameState& State)
{
	FGlState::SetDepthTest(true, true);
	FGlState::SetCullBackFaces(true);
	// Camera, lighting and fog are the same for the whole frame, so each program gets them once
	// here and the loop below sets only what differs per draw.
	for (FGlProgram(&Programs)[MaterialKinds] : MeshPrograms)
	{
		for (FGlProgram& Program : Programs)
		{
			Program.Use();
			Program.SetMat4("ViewProjection", &State.Camera->GetMatrix()[0][0]);
			SetLighting(Program, State);
			Program.SetVec3("FogColor", SkyHorizon);
			Program.SetFloat("FogDensity", FogDensityPerCm);
		}
	}
	for (const FDraw& Draw : CollectDraws(*State.Camera))
	{
		const FInstanceSet& Set = *Draw.Set;
		// A set can override materials by section index; sections beyond its list keep the mesh's
		// own.
		const FRenderMaterial& Material =
		    Set.Materials.IsValidIndex(Draw.SectionIndex) ? Set.Materials[Draw.SectionIndex] : Draw.Section->Material;
		// The kind is used directly as an index, so a new kind needs MaterialKinds, KindNames in
		// Init and the shader's MATERIAL_KIND branches extended together.
		FGlProgram& Program = MeshPrograms[Draw.bSkinned ? 1 : 0][static_cast<int32>(Material.Kind)];
		Program.Use();
		if (Draw.bSkinned)
		{
			SetPose(Program, Set.BoneMatrices);
		}
		SetPointLights(Program, *State.PointLights, Draw.Bounds);
		SetMaterial(Program, Material);
		Set.Draws->DrawTriangles(Draw.Section->FirstIndex, Draw.Section->NumIndices, Draw.Instances);
	}
}

// Takes the first lights in list order that reach the bounds, not the nearest or brightest, and
// ignores the rest once the arrays are full. The limit must match MaxPointLights in the mesh
// fragment shader.
void FSceneRenderer::SetPointLights(FGlProgram& Program, const TArray<FRenderPointLight>& Lights, const FBox& Bounds)
{
	float Spheres[MaxPointLights * 4] = {};
	float Colors[MaxPointLights * 4] = {};
	int32 Count = 0;
	for (const FRenderPointLight& Light : Lights)
	{
		// The shader divides by the squared radius, so it is kept at 1 or more. Its falloff
		// reaches 0 at the radius, so lights that far from the box add nothing and can be left
		// out.
		const float Radius = std::max(Light.AttenuationRadius, 1.f);
		if (Count == MaxPointLights || Light.Intensity <= 0.f || DistanceToBox(Light.Location, Bounds) >= Radius)
		{
			continue;
		}
		const float Radiance = Light.Intensity * PointRadiancePerIntensity;
		const float Sphere[4] = {static_cast<float>(Light.Location.X), static_cast<float>(Light.Location.Y),
		                         static_cast<float>(Light.Location.Z), Radius};
		const float Color[4] = {Light.Color.R * Radiance, Light.Color.G * Radiance, Light.Color.B * Radiance, 0.f};
		std::copy(Sphere, Sphere + 4, Spheres + Count * 4);
		std::copy(Color, Color + 4, Colors + Count * 4);
		++Count;
	}
	Program.SetInt("PointLightCount", Count);
	// With a count of 0 the shader's loop does not run, so whatever an earlier draw left in the
	// arrays is not read.
	if (Count > 0)
	{
		Program.SetVec4Array("PointLightSpheres", Spheres, Count);
		Program.SetVec4Array("PointLightColors", Colors, Count);
	}
}

void FSceneRenderer::SetPose(FGlProgram& Program, const TArray<FInstanceData>& BoneMatrices)
{
	// Bones the pose does not give stay where the bind pose has them.
	static const TArray<FInstanceData> BindPose = []
	{
		TArray<FInstanceData> Identity;
		Identity.SetNum(MaxRenderBones);
		for (FInstanceData& Bone : Identity)
		{
			Bone = ModelMatrix(FTransform::Identity);
		}
		return Identity;
	}();
	// A pose of three bones replaces entries 0 to 2 and leaves identity in the others. The whole
	// array is sent each time, so no bone keeps a matrix from the mesh drawn before.
	TArray<FInstanceData> Pose = BindPose;
	std::copy(BoneMatrices.begin(), BoneMatrices.end(), Pose.begin());
	Program.SetMat4Array("Bones", Pose[0].Model, MaxRenderBones);
}

// Only the lit material reads these two values; the terrain and water branches compute their own
// colours. Negative factors are raised to 0.
void FSceneRenderer::SetMaterial(FGlProgram& Program, const FRenderMaterial& Material)
{
	const float Albedo = std::max(Material.Albedo, 0.f);
	const float Base[3] = {Material.BaseColorFactor.R * Albedo, Material.BaseColorFactor.G * Albedo,
	                       Material.BaseColorFactor.B * Albedo};
	Program.SetVec3("BaseColor", Base);
	Program.SetFloat("Glow", std::max(Material.Glow, 0.f));
}

void FSceneRenderer::DrawPostProcess(const FSceneFrameState& State, const FGlFramebuffer& Frame)
{
	Frame.BindForDrawing();
	FGlState::SetDepthTest(false, false);
	FGlState::SetCullBackFaces(false);
	// The shader's output is linear, and the frame is where it gets its sRGB encoding.
	FGlState::SetSrgbWrites(true);
	PostProgram.Use();
	SceneBuffer.GetColor().Bind(0);
	PostProgram.SetInt("SceneColor", 0);
	// The bias counts in stops: 1 doubles the light, -1 halves it, 0 leaves it alone.
	PostProgram.SetFloat("Exposure", std::exp2(State.PostProcess.ExposureBias));
	PostProgram.SetFloat("Saturation", std::max(State.PostProcess.Saturation, 0.f));
	PostProgram.SetFloat("Vignette", std::clamp(State.PostProcess.VignetteIntensity, 0.f, 1.f));
	FullScreen.DrawArrays(0, 3);
}
