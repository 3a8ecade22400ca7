/*
 * Mirrors a world's primitive components into the renderer as instance sets. Follow attaches to a
 * world and scans its actors; after that, change events add, rebuild, move or remove the records.
 * Skinned components differ: their moves are only marked, and calling Follow again with the same
 * world sends pose and placement together, so it has to be called regularly. Meshes made from
 * assets are shared and kept until destruction, while a procedural mesh belongs to its record.
 * Lights and post-processing are read separately, from all actors at once.
 */
#include "WorldRenderScene.h"

#include "Actor.h"
#include "AssetLoader.h"
#include "InstancedStaticMeshComponent.h"
#include "Logging.h"
#include "MaterialInterface.h"
#include "ProceduralMeshComponent.h"
#include "SkyLightComponent.h"
#include "PostProcessVolume.h"
#include "PointLightComponent.h"
#include "DirectionalLightComponent.h"
#include "Renderer.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"
#include "World.h"

DEFINE_LOG_CATEGORY_STATIC(LogWorldRenderScene)

namespace
{
// A setting whose override flag is off keeps the default of FRenderPostProcess.
FRenderPostProcess ToRenderPostProcess(const FPostProcessSettings& Settings)
{
	FRenderPostProcess Result;
	if (Settings.bOverride_AutoExposureBias)
	{
		Result.ExposureBias = Settings.AutoExposureBias;
	}
	if (Settings.bOverride_ColorSaturation)
	{
		const FVector4& Saturation = Settings.ColorSaturation;
		// Folds four channels into one factor, the mean of X, Y and Z times W: (1, 0.5, 0) with a
		// W of 2 gives 1.
		Result.Saturation = static_cast<float>(Saturation.W * (Saturation.X + Saturation.Y + Saturation.Z) / 3.0);
	}
	if (Settings.bOverride_VignetteIntensity)
	{
		Result.VignetteIntensity = Settings.VignetteIntensity;
	}
	return Result;
}

// Walks up the parents, so an instance counts as part of its base material's family. The match is
// on any part of the path, so a longer name that contains PathPart matches as well.
bool IsInFamily(const UMaterialInterface* Material, const char* PathPart)
{
	for (const UMaterialInterface* Current = Material; Current; Current = Current->GetParent())
	{
		if (Current->GetPathName().Contains(PathPart))
		{
			return true;
		}
	}
	return false;
}

// The geometry's vertices and sections as the renderer takes them.
FRenderMeshData ToRenderMeshData(const FMeshGeometry& Geometry)
{
	FRenderMeshData Data;
	for (const FMeshVertex& Vertex : Geometry.Vertices)
	{
		Data.Positions.Add(Vertex.Position);
		Data.Normals.Add(Vertex.Normal);
		Data.UV0.Add(Vertex.UV0);
		Data.Colors.Add(Vertex.Color.ToFColor(true));
	}
	// The asset's triangles face where (B - A) ^ (C - A) points; the renderer's fronts wind the other way round.
	for (int32 Index = 0; Index + 2 < Geometry.Indices.Num(); Index += 3)
	{
		// Swapping the last two corners turns 0, 1, 2 into 0, 2, 1. Triangles keep their places,
		// so the sections' index ranges below still hold.
		Data.Indices.Add(Geometry.Indices[Index]);
		Data.Indices.Add(Geometry.Indices[Index + 2]);
		Data.Indices.Add(Geometry.Indices[Index + 1]);
	}
	for (const FMeshSection& Section : Geometry.Sections)
	{
		FRenderMeshSection RenderSection;
		RenderSection.FirstIndex = Section.FirstIndex;
		// Sections count triangles and the renderer counts indices: 12 triangles become 36.
		RenderSection.NumIndices = Section.NumTriangles * 3;
		Data.Sections.Add(RenderSection);
	}
	return Data;
}

// The bone a vertex follows in the draw: Bone, or its nearest ancestor within the bones the draw's pose holds
// (a parent always comes before its children); the root for a bone the skeleton does not have.
uint8 DrawnBone(const FReferenceSkeleton& Skeleton, int32 Bone)
{
	if (Bone < 0 || Bone >= Skeleton.GetNum())
	{
		return 0;
	}
	// Ends because a parent's index is lower than its child's. If the limit were 100, bone 130
	// with parent 98 would be drawn with bone 98.
	while (Bone >= MaxRenderBones)
	{
		Bone = Skeleton.GetParentIndex(Bone);
	}
	return static_cast<uint8>(FMath::Max(Bone, 0));
}

// Each vertex's bones and weights; a vertex without a skin weight follows the first bone.
TArray<FRenderBoneInfluence> ToRenderInfluences(const USkeletalMesh& Mesh)
{
	const FReferenceSkeleton& Skeleton = Mesh.GetRefSkeleton();
	const TArray<FSkinWeight>& Weights = Mesh.GetSkinWeights();
	if (Skeleton.GetNum() > MaxRenderBones)
	{
		UE_LOG(LogWorldRenderScene, Warning,
		       "%s has %d bones; vertices of bones past the first %d follow their nearest ancestor",
		       *Mesh.GetPathName(), Skeleton.GetNum(), MaxRenderBones);
	}
	TArray<FRenderBoneInfluence> Influences;
	// Sized by the vertices, not the weights, so that influences line up one to one with the
	// positions. The loop stops at the shorter of the two arrays.
	Influences.SetNum(Mesh.GetGeometry().Vertices.Num());
	for (int32 Vertex = 0; Vertex < FMath::Min(Influences.Num(), Weights.Num()); ++Vertex)
	{
		for (int32 Slot = 0; Slot < 4; ++Slot)
		{
			Influences[Vertex].Bones[Slot] = DrawnBone(Skeleton, Weights[Vertex].BoneIndices[Slot]);
			Influences[Vertex].Weights[Slot] = Weights[Vertex].BoneWeights[Slot];
		}
	}
	return Influences;
}
} // namespace

FWorldRenderScene::~FWorldRenderScene()
{
	// Instance sets go before the shared meshes they refer to. This also takes the listener off a
	// world that is still alive.
	RemoveAll();
	for (const auto& [Mesh, Handle] : Meshes)
	{
		Renderer.RemoveMesh(Handle);
	}
}

void FWorldRenderScene::Follow(UWorld* World)
{
	// If the followed world has been freed, Get gives null and a call with null would look like no
	// change. The test for leftover records makes such a call clean up instead.
	if (FollowedWorld.Get() == World && (World || Records.empty()))
	{
		SyncPosedSets();
		return;
	}
	RemoveAll();
	FollowedWorld = World;
	if (!World)
	{
		return;
	}
	World->AddPrimitiveListener(this);
	for (AActor* Actor : World->GetActors())
	{
		for (UActorComponent* Component : Actor->GetComponents())
		{
			UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
			// Components not yet registered are passed over here; the Registered event brings them
			// in later.
			if (Primitive && Primitive->IsRegistered())
			{
				Add(*Primitive);
			}
		}
	}
}

void FWorldRenderScene::OnPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change)
{
	// Used by the transform and visibility cases only, because Remove erases the record and leaves
	// this iterator invalid.
	auto Found = Records.find(&Primitive);
	switch (Change)
	{
	case EPrimitiveChange::Registered:
	case EPrimitiveChange::RenderState:
	case EPrimitiveChange::Geometry:
		// Rebuilds from nothing. Remove ignores an unknown primitive, so this serves first
		// registrations as well, and a repeated one does not leave two sets behind.
		Remove(Primitive);
		Add(Primitive);
		break;
	case EPrimitiveChange::Unregistered:
		Remove(Primitive);
		break;
	case EPrimitiveChange::Transform:
	case EPrimitiveChange::Visibility:
		if (Found != Records.end() && Found->second.Posed)
		{
			// The update waits for SyncPosedSets, so several moves between two syncs cost one
			// update, sent together with the pose.
			Found->second.bPlacementStale = true;
		}
		else if (Found != Records.end())
		{
			PlaceSet(Primitive, Found->second.Set);
			Renderer.UpdateInstanceSet(Found->second.Handle, Found->second.Set);
		}
		break;
	case EPrimitiveChange::Collision:
		break;
	}
}

FRenderMaterial FWorldRenderScene::ToRenderMaterial(const UMaterialInterface* Material)
{
	FRenderMaterial Result;
	if (!Material)
	{
		return Result;
	}
	// Terrain is tested first, so a material whose chain matches both names is drawn as terrain.
	if (IsInFamily(Material, "M_YorlTerrain"))
	{
		Result.Kind = ERenderMaterialKind::Terrain;
	}
	else if (IsInFamily(Material, "M_Water"))
	{
		Result.Kind = ERenderMaterialKind::Water;
	}
	Material->GetVectorParameterValue("BaseColorFactor", Result.BaseColorFactor);
	Material->GetScalarParameterValue("Glow", Result.Glow);
	Material->GetScalarParameterValue("Albedo", Result.Albedo);
	return Result;
}

void FWorldRenderScene::Add(UPrimitiveComponent& Primitive)
{
	FPrimitiveRecord Record;
	// A primitive that yields nothing to draw gets no record, so its later moves are ignored until
	// an event that rebuilds it.
	if (!BuildSet(Primitive, Record))
	{
		return;
	}
	PlaceSet(Primitive, Record.Set);
	Record.Handle = Renderer.AddInstanceSet(Record.Set);
	// PosedRecords keeps pointers into Records, so the address must be that of the stored record,
	// not of the local one just moved from. Records must therefore not relocate its elements.
	FPrimitiveRecord& Added = Records.emplace(&Primitive, std::move(Record)).first->second;
	if (Added.Posed)
	{
		PosedRecords.insert(&Added);
	}
}

void FWorldRenderScene::Remove(UPrimitiveComponent& Primitive)
{
	const auto Found = Records.find(&Primitive);
	if (Found == Records.end())
	{
		return;
	}
	Renderer.RemoveInstanceSet(Found->second.Handle);
	// OwnedMesh is set for procedural components only; meshes shared through Meshes stay for other
	// users.
	if (Found->second.OwnedMesh.IsValid())
	{
		Renderer.RemoveMesh(Found->second.OwnedMesh);
	}
	// Has to happen before the record is erased, or SyncPosedSets would follow a dangling pointer.
	PosedRecords.erase(&Found->second);
	Records.erase(Found);
}

void FWorldRenderScene::RemoveAll()
{
	for (const auto& [Primitive, Record] : Records)
	{
		Renderer.RemoveInstanceSet(Record.Handle);
		if (Record.OwnedMesh.IsValid())
		{
			Renderer.RemoveMesh(Record.OwnedMesh);
		}
	}
	Records.clear();
	PosedRecords.clear();
	// A world that has already been freed gives null here and has no listener left to remove.
	if (UWorld* World = FollowedWorld.Get())
	{
		World->RemovePrimitiveListener(this);
	}
	FollowedWorld = nullptr;
}

bool FWorldRenderScene::BuildSet(UPrimitiveComponent& Primitive, FPrimitiveRecord& Record)
{
	// Instanced components take this branch too, being static mesh components. A primitive of none
	// of the three kinds is not drawn.
	if (UStaticMeshComponent* MeshComponent = Cast<UStaticMeshComponent>(&Primitive))
	{
		return BuildStaticMeshSet(*MeshComponent, Record);
	}
	if (UProceduralMeshComponent* Procedural = Cast<UProceduralMeshComponent>(&Primitive))
	{
		return BuildProceduralSet(*Procedural, Record);
	}
	if (USkeletalMeshComponent* Skinned = Cast<USkeletalMeshComponent>(&Primitive))
	{
		return BuildSkinnedSet(*Skinned, Record);
	}
	return false;
}

bool FWorldRenderScene::BuildStaticMeshSet(UStaticMeshComponent& Component, FPrimitiveRecord& Record)
{
	const UStaticMesh* Mesh = Component.GetStaticMesh();
	if (!Mesh)
	{
		return false;
	}
	Record.Set.Mesh = FindOrAddMesh(*Mesh);
	AddSectionMaterials(Component, Mesh->GetGeometry(), Record.Set);
	if (const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(&Component))
	{
		Record.Set.CullEndDistance = Instanced->InstanceEndCullDistance;
	}
	return Record.Set.Mesh.IsValid();
}

// Joins all sections of the component into one mesh, with one vertex range and one index range for
// each section that has triangles.
bool FWorldRenderScene::BuildProceduralSet(UProceduralMeshComponent& Component, FPrimitiveRecord& Record)
{
	FRenderMeshData Data;
	for (int32 SectionIndex = 0; SectionIndex < Component.GetNumSections(); ++SectionIndex)
	{
		const FProcMeshSection& Section = *Component.GetProcMeshSection(SectionIndex);
		// Skipping shifts the numbering: if section 0 is empty, section 1 becomes the renderer's
		// first. That is why the material is looked up by the component's index and stored in the
		// section itself.
		if (Section.Triangles.IsEmpty())
		{
			continue;
		}
		const int32 NumVertices = Section.Vertices.Num();
		const uint32 FirstVertex = static_cast<uint32>(Data.Positions.Num());
		// Fills an empty stream with a default, so that every stream grows by NumVertices and
		// FirstVertex fits them all. A stream that is not empty must hold at least NumVertices
		// entries.
		const auto AppendStream = [NumVertices](auto& Out, const auto& In, auto Zero)
		{
			for (int32 Index = 0; Index < NumVertices; ++Index)
			{
				Out.Add(In.IsEmpty() ? Zero : In[Index]);
			}
		};
		AppendStream(Data.Positions, Section.Vertices, FVector::ZeroVector);
		AppendStream(Data.Normals, Section.Normals, FVector::UpVector);
		AppendStream(Data.UV0, Section.UV0, FVector2D::ZeroVector);
		AppendStream(Data.UV1, Section.UV1, FVector2D::ZeroVector);
		AppendStream(Data.UV2, Section.UV2, FVector2D::ZeroVector);
		AppendStream(Data.UV3, Section.UV3, FVector2D::ZeroVector);
		AppendStream(Data.Colors, Section.Colors, FColor::White);
		FRenderMeshSection RenderSection;
		RenderSection.FirstIndex = Data.Indices.Num();
		RenderSection.NumIndices = Section.Triangles.Num();
		RenderSection.Material = ToRenderMaterial(Component.GetMaterial(SectionIndex));
		for (const int32 Index : Section.Triangles)
		{
			// Indices count from the start of their own section: index 2 in a section that follows
			// 4 vertices becomes 6. Unlike asset meshes, the triangles keep their given winding.
			Data.Indices.Add(FirstVertex + static_cast<uint32>(Index));
		}
		Data.Sections.Add(RenderSection);
	}
	if (Data.Sections.IsEmpty())
	{
		return false;
	}
	// Made anew for each build and never put into Meshes; Remove frees it when the geometry
	// changes.
	Record.OwnedMesh = Renderer.AddMesh(Data);
	Record.Set.Mesh = Record.OwnedMesh;
	return Record.OwnedMesh.IsValid();
}

bool FWorldRenderScene::BuildSkinnedSet(USkeletalMeshComponent& Component, FPrimitiveRecord& Record)
{
	const USkeletalMesh* Mesh = Component.GetSkeletalMeshAsset();
	if (!Mesh || Mesh->GetGeometry().Vertices.IsEmpty())
	{
		return false;
	}
	Record.Set.Mesh = FindOrAddMesh(*Mesh);
	AddSectionMaterials(Component, Mesh->GetGeometry(), Record.Set);
	// Marks the record as skinned, which sends its later moves and poses through SyncPosedSets.
	Record.Posed = &Component;
	// Taken now so that the set already has a pose when Add hands it to the renderer.
	TakePose(Component, Record);
	return Record.Set.Mesh.IsValid();
}

void FWorldRenderScene::AddSectionMaterials(const UPrimitiveComponent& Primitive, const FMeshGeometry& Geometry,
                                            FRenderInstanceSet& Set)
{
	// Adds one material per section in the geometry's order, the same order in which
	// ToRenderMeshData adds its sections, so the two lists match by index.
	for (const FMeshSection& Section : Geometry.Sections)
	{
		Set.Materials.Add(ToRenderMaterial(Primitive.GetMaterial(Section.MaterialIndex)));
	}
}

// Keyed by the asset's address, so all components that show the same asset share one renderer
// mesh.
FRenderMeshHandle FWorldRenderScene::FindOrAddMesh(const UStaticMesh& Mesh)
{
	if (const FRenderMeshHandle* Known = Meshes.Find(&Mesh))
	{
		return *Known;
	}
	return Meshes.Add(&Mesh, Renderer.AddMesh(ToRenderMeshData(Mesh.GetGeometry())));
}

FRenderMeshHandle FWorldRenderScene::FindOrAddMesh(const USkeletalMesh& Mesh)
{
	if (const FRenderMeshHandle* Known = Meshes.Find(&Mesh))
	{
		return *Known;
	}
	FRenderMeshData Data = ToRenderMeshData(Mesh.GetGeometry());
	// Bone influences are what sets this mesh apart from a static one; the rest of the conversion
	// is the same.
	Data.Influences = ToRenderInfluences(Mesh);
	return Meshes.Add(&Mesh, Renderer.AddMesh(Data));
}

void FWorldRenderScene::PlaceSet(const UPrimitiveComponent& Primitive, FRenderInstanceSet& Set)
{
	const FTransform& ToWorld = Primitive.GetComponentTransform();
	Set.bHidden = !Primitive.ShouldBeDrawn();
	// The list is rebuilt on each call, so that repeated placement does not pile up instances.
	Set.Transforms.Reset();
	if (const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(&Primitive))
	{
		for (const FTransform& Instance : Instanced->GetInstanceTransforms())
		{
			// The instance's own transform applies first and the component's second: an instance
			// at (100, 0, 0) in an unrotated, unscaled component at (0, 50, 0) stands at (100, 50,
			// 0).
			Set.Transforms.Add(Instance * ToWorld);
		}
		return;
	}
	Set.Transforms.Add(ToWorld);
}

void FWorldRenderScene::TakePose(const USkeletalMeshComponent& Component, FPrimitiveRecord& Record)
{
	Record.Set.BonePose = Component.GetSkinningTransforms();
	// Stored together with the pose, so that SyncPosedSets can tell whether the renderer's copy is
	// out of date.
	Record.PoseRevision = Component.GetPoseRevision();
}

void FWorldRenderScene::SyncPosedSets()
{
	for (FPrimitiveRecord* Record : PosedRecords)
	{
		const USkeletalMeshComponent& Component = *Record->Posed;
		// A hidden component's new poses are not copied. Its stored revision stays behind, so the
		// first sync after it is shown again catches up.
		const bool bPoseChanged = Component.ShouldBeDrawn() && Component.GetPoseRevision() != Record->PoseRevision;
		if (!bPoseChanged && !Record->bPlacementStale)
		{
			continue;
		}
		if (bPoseChanged)
		{
			TakePose(Component, *Record);
		}
		// Runs for a changed pose as well, so pose, placement and hidden flag go out as one
		// consistent set.
		PlaceSet(Component, Record->Set);
		Record->bPlacementStale = false;
		Renderer.UpdateInstanceSet(Record->Handle, Record->Set);
	}
}

void FWorldRenderScene::ReadLights(const UWorld& World)
{
	TArray<FRenderPointLight> PointLights;
	FRenderPostProcess PostProcess;
	for (const AActor* Actor : World.GetActors())
	{
		if (const APostProcessVolume* Volume = Cast<APostProcessVolume>(Actor))
		{
			// Each volume replaces the whole result, so the last one in actor order decides and
			// nothing is blended. Without a volume the defaults are sent.
			PostProcess = ToRenderPostProcess(Volume->Settings);
		}
		for (UActorComponent* Component : Actor->GetComponents())
		{
			if (const UDirectionalLightComponent* Sun = Cast<UDirectionalLightComponent>(Component))
			{
				Renderer.SetDirectionalLight({Sun->GetDirection(), Sun->GetLightColor(), Sun->Intensity});
			}
			else if (const USkyLightComponent* Sky = Cast<USkyLightComponent>(Component))
			{
				Renderer.SetSkyLight({Sky->GetLightColor(), Sky->Intensity});
			}
			else if (const UPointLightComponent* Point = Cast<UPointLightComponent>(Component);
			         Point && Point->IsRegistered() && Point->IsVisible() && !Point->bHiddenInGame && !Actor->IsHidden())
			{
				PointLights.Add({Point->GetComponentLocation(), Point->GetLightColor(), Point->Intensity,
				                 Point->AttenuationRadius});
			}
		}
	}
	// Sent even when the list is empty, so that lights which have gone or been hidden do not
	// linger from an earlier call.
	Renderer.SetPointLights(PointLights);
	Renderer.SetPostProcess(PostProcess);
}
