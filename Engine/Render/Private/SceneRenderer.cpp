#include "SceneRenderer.h"

#include "ShaderSources.h"
#include "ViewProjection.h"

#include <algorithm>
#include <cmath>

namespace
{
// The sky, and the fog that fades distant things into its horizon colour (linear colour).
constexpr float SkyZenith[3] = {0.12f, 0.32f, 0.78f};
constexpr float SkyHorizon[3] = {0.62f, 0.74f, 0.88f};
constexpr float FogDensityPerCm = 1.f / 250000.f;
// Only the point lights nearest the camera light the scene; the shader has room for this many.
constexpr int32 MaxPointLights = 16;

struct FMeshVertex
{
	float Position[3];
	float Normal[3];
	float UV[4][2];
	uint8 Color[4];
};

const TArray<FGlAttribute> MeshLayout = {
    {0, 3, FGlAttribute::EType::Float, offsetof(FMeshVertex, Position)},
    {1, 3, FGlAttribute::EType::Float, offsetof(FMeshVertex, Normal)},
    {2, 2, FGlAttribute::EType::Float, offsetof(FMeshVertex, UV[0])},
    {3, 2, FGlAttribute::EType::Float, offsetof(FMeshVertex, UV[1])},
    {4, 2, FGlAttribute::EType::Float, offsetof(FMeshVertex, UV[2])},
    {5, 2, FGlAttribute::EType::Float, offsetof(FMeshVertex, UV[3])},
    {6, 4, FGlAttribute::EType::UnsignedByteNormalized, offsetof(FMeshVertex, Color)},
};

struct FInstanceData
{
	float Model[16];
};

const TArray<FGlAttribute> InstanceLayout = {
    {7, 4, FGlAttribute::EType::Float, 0},
    {8, 4, FGlAttribute::EType::Float, 16},
    {9, 4, FGlAttribute::EType::Float, 32},
    {10, 4, FGlAttribute::EType::Float, 48},
};

FInstanceData ModelMatrix(const FTransform& Transform)
{
	const FVector Columns[4] = {Transform.TransformVector(FVector::ForwardVector),
	                            Transform.TransformVector(FVector::RightVector),
	                            Transform.TransformVector(FVector::UpVector), Transform.Translation};
	FInstanceData Data{};
	for (int32 Column = 0; Column < 4; ++Column)
	{
		Data.Model[Column * 4 + 0] = static_cast<float>(Columns[Column].X);
		Data.Model[Column * 4 + 1] = static_cast<float>(Columns[Column].Y);
		Data.Model[Column * 4 + 2] = static_cast<float>(Columns[Column].Z);
		Data.Model[Column * 4 + 3] = Column == 3 ? 1.f : 0.f;
	}
	return Data;
}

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
	Vertices.SetNumZeroed(Mesh.Positions.Num());
	for (int32 Index = 0; Index < Mesh.Positions.Num(); ++Index)
	{
		FMeshVertex& Vertex = Vertices[Index];
		const FVector& Position = Mesh.Positions[Index];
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
	const FVector Nearest(std::clamp(Point.X, Box.Min.X, Box.Max.X), std::clamp(Point.Y, Box.Min.Y, Box.Max.Y),
	                      std::clamp(Point.Z, Box.Min.Z, Box.Max.Z));
	return FVector::Dist(Point, Nearest);
}
} // namespace

bool FSceneRenderer::Init()
{
	return MeshProgram.Build("the mesh pass", MeshShaders.Vertex, MeshShaders.Fragment) &&
	       SkyProgram.Build("the sky", SkyShaders.Vertex, SkyShaders.Fragment) &&
	       PostProgram.Build("the post-process", PostProcessShaders.Vertex, PostProcessShaders.Fragment);
}

void FSceneRenderer::AddMesh(uint32 Id, const FRenderMeshData& Data)
{
	auto Mesh = MakeUnique<FMesh>();
	const TArray<FMeshVertex> Vertices = Interleave(Data);
	Mesh->Geometry.SetVertices(Vertices.GetData(), Vertices.Num() * static_cast<int32>(sizeof(FMeshVertex)),
	                           sizeof(FMeshVertex), MeshLayout, false);
	Mesh->Geometry.SetIndices(Data.Indices.GetData(), Data.Indices.Num());
	TArray<FRenderMeshSection> Sections = Data.Sections;
	if (Sections.IsEmpty())
	{
		Sections.Add(FRenderMeshSection{0, Data.Indices.Num(), FRenderMaterial()});
	}
	for (const FRenderMeshSection& Source : Sections)
	{
		FSection Section{Source.FirstIndex, Source.NumIndices, Source.Material, FBox()};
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
	Assign(Sets.FindOrAdd(Id), Source);
}

void FSceneRenderer::UpdateInstanceSet(uint32 Id, const FRenderInstanceSet& Source)
{
	if (FInstanceSet* Set = Sets.Find(Id))
	{
		Assign(*Set, Source);
	}
}

void FSceneRenderer::Assign(FInstanceSet& Set, const FRenderInstanceSet& Source)
{
	if (Set.MeshId != Source.Mesh.Id)
	{
		Set.Draws.reset();
	}
	Set.MeshId = Source.Mesh.Id;
	Set.Transforms = Source.Transforms;
	Set.Materials = Source.Materials;
	Set.CullEndDistance = Source.CullEndDistance;
	Set.bHidden = Source.bHidden;
	Set.Bounds = FBox();
	if (const TUniquePtr<FMesh>* Mesh = Meshes.Find(Set.MeshId))
	{
		BindInstances(Set, **Mesh);
	}
}

void FSceneRenderer::BindInstances(FInstanceSet& Set, const FMesh& Mesh)
{
	if (!Set.Draws)
	{
		Set.Draws = MakeUnique<FGlVertexArray>();
		Set.Draws->ShareGeometry(Mesh.Geometry, sizeof(FMeshVertex), MeshLayout);
	}
	TArray<FInstanceData> Instances;
	Instances.SetNum(Set.Transforms.Num());
	for (int32 Index = 0; Index < Set.Transforms.Num(); ++Index)
	{
		Instances[Index] = ModelMatrix(Set.Transforms[Index]);
		Set.Bounds += Mesh.Bounds.TransformBy(Set.Transforms[Index]);
	}
	Set.Draws->SetInstances(Instances.GetData(), Instances.Num() * static_cast<int32>(sizeof(FInstanceData)),
	                        sizeof(FInstanceData), InstanceLayout);
}

void FSceneRenderer::RemoveInstanceSet(uint32 Id)
{
	Sets.Remove(Id);
}

void FSceneRenderer::EnsureSceneBuffer(FIntPoint Size)
{
	if (SceneBuffer.GetSize() != Size)
	{
		SceneBuffer.Create(Size, EGlTextureFormat::Rgba16F, true);
	}
}

void FSceneRenderer::Draw(const FSceneFrameState& State, const FGlFramebuffer& Frame)
{
	const float Scale = State.ScreenPercentage / 100.f;
	const FIntPoint FrameSize = Frame.GetSize();
	EnsureSceneBuffer(FIntPoint(std::max(1, static_cast<int32>(std::lround(FrameSize.X * Scale))),
	                            std::max(1, static_cast<int32>(std::lround(FrameSize.Y * Scale)))));
	SceneBuffer.BindForDrawing();
	FGlState::SetSrgbWrites(false);
	FGlState::SetBlend(FGlState::EBlend::Opaque);
	FGlState::Clear(SkyHorizon[0], SkyHorizon[1], SkyHorizon[2], 1.f, true);
	DrawSky(State);
	DrawSets(State);
	DrawPostProcess(State, Frame);
}

void FSceneRenderer::SetLighting(FGlProgram& Program, const FSceneFrameState& State)
{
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
	FGlState::SetDepthTest(false, false);
	FGlState::SetCullBackFaces(false);
	SkyProgram.Use();
	SkyProgram.SetMat4("InverseViewProjection", &State.Camera->GetInverse()[0][0]);
	SetLighting(SkyProgram, State);
	FullScreen.DrawArrays(0, 3);
}

void FSceneRenderer::DrawSets(const FSceneFrameState& State)
{
	FGlState::SetDepthTest(true, true);
	FGlState::SetCullBackFaces(true);
	MeshProgram.Use();
	MeshProgram.SetMat4("ViewProjection", &State.Camera->GetMatrix()[0][0]);
	SetLighting(MeshProgram, State);
	MeshProgram.SetVec3("FogColor", SkyHorizon);
	MeshProgram.SetFloat("FogDensity", FogDensityPerCm);

	TArray<FRenderPointLight> Nearest = *State.PointLights;
	const FVector& Eye = State.Camera->GetLocation();
	const auto Nearness = [&Eye](const FRenderPointLight& Light)
	{ return FVector::Dist(Light.Location, Eye) - Light.AttenuationRadius; };
	std::sort(Nearest.begin(), Nearest.end(),
	          [&](const FRenderPointLight& A, const FRenderPointLight& B) { return Nearness(A) < Nearness(B); });
	const int32 Count = std::min(Nearest.Num(), MaxPointLights);
	float Spheres[MaxPointLights * 4] = {};
	float Colors[MaxPointLights * 4] = {};
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FRenderPointLight& Light = Nearest[Index];
		const float Radiance = Light.Intensity * PointRadiancePerIntensity;
		const float Sphere[4] = {static_cast<float>(Light.Location.X), static_cast<float>(Light.Location.Y),
		                         static_cast<float>(Light.Location.Z), std::max(Light.AttenuationRadius, 1.f)};
		const float Color[4] = {Light.Color.R * Radiance, Light.Color.G * Radiance, Light.Color.B * Radiance, 0.f};
		std::copy(Sphere, Sphere + 4, Spheres + Index * 4);
		std::copy(Color, Color + 4, Colors + Index * 4);
	}
	MeshProgram.SetInt("PointLightCount", Count);
	MeshProgram.SetVec4Array("PointLightSpheres", Spheres, MaxPointLights);
	MeshProgram.SetVec4Array("PointLightColors", Colors, MaxPointLights);

	for (const auto& Pair : Sets)
	{
		const FInstanceSet& Set = Pair.Value;
		const TUniquePtr<FMesh>* Mesh = Meshes.Find(Set.MeshId);
		if (Set.bHidden || !Set.Draws || !Mesh || Set.Transforms.IsEmpty() || !State.Camera->IsVisible(Set.Bounds))
		{
			continue;
		}
		if (Set.CullEndDistance > 0.0 && DistanceToBox(Eye, Set.Bounds) > Set.CullEndDistance)
		{
			continue;
		}
		DrawSet(Set, **Mesh, *State.Camera);
	}
}

void FSceneRenderer::DrawSet(const FInstanceSet& Set, const FMesh& Mesh, const FViewProjection& Camera)
{
	const float CullSquared = static_cast<float>(Set.CullEndDistance * Set.CullEndDistance);
	MeshProgram.SetFloat("CullEndDistanceSquared", CullSquared);
	const bool bSingle = Set.Transforms.Num() == 1;
	for (int32 Index = 0; Index < Mesh.Sections.Num(); ++Index)
	{
		const FSection& Section = Mesh.Sections[Index];
		if (Section.NumIndices == 0 || (bSingle && !Camera.IsVisible(Section.Bounds.TransformBy(Set.Transforms[0]))))
		{
			continue;
		}
		SetMaterial(Set.Materials.IsValidIndex(Index) ? Set.Materials[Index] : Section.Material);
		Set.Draws->DrawTriangles(Section.FirstIndex, Section.NumIndices, Set.Transforms.Num());
	}
}

void FSceneRenderer::SetMaterial(const FRenderMaterial& Material)
{
	const float Albedo = std::max(Material.Albedo, 0.f);
	const float Base[3] = {Material.BaseColorFactor.R * Albedo, Material.BaseColorFactor.G * Albedo,
	                       Material.BaseColorFactor.B * Albedo};
	MeshProgram.SetInt("MaterialKind", static_cast<int32>(Material.Kind));
	MeshProgram.SetVec3("BaseColor", Base);
	MeshProgram.SetFloat("Glow", std::max(Material.Glow, 0.f));
}

void FSceneRenderer::DrawPostProcess(const FSceneFrameState& State, const FGlFramebuffer& Frame)
{
	Frame.BindForDrawing();
	FGlState::SetDepthTest(false, false);
	FGlState::SetCullBackFaces(false);
	FGlState::SetSrgbWrites(true);
	PostProgram.Use();
	SceneBuffer.GetColor().Bind(0);
	PostProgram.SetInt("SceneColor", 0);
	PostProgram.SetFloat("Exposure", std::exp2(State.PostProcess.ExposureBias));
	PostProgram.SetFloat("Saturation", std::max(State.PostProcess.Saturation, 0.f));
	PostProgram.SetFloat("Vignette", std::clamp(State.PostProcess.VignetteIntensity, 0.f, 1.f));
	FullScreen.DrawArrays(0, 3);
}
