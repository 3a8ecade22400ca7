/*
 * Draws small worlds and judges the picture by the strongest colour channel at one pixel, 'R' or
 * 'G' for the test materials. The tests load a map, build or change components, draw, and compare
 * the letter at the view's centre or at a world position turned into a pixel by Renderer->Project.
 * Drawing again after each change shows that the render scene follows the world. The last test
 * draws nothing and checks the conversion of materials directly.
 */
#include "WorldRenderScene.h"

#include "Actor.h"
#include "AnimSequence.h"
#include "InstancedStaticMeshComponent.h"
#include "MaterialInterface.h"
#include "ProceduralMeshComponent.h"
#include "RenderedWorldFixture.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "StaticMesh.h"
#include "StaticMeshActor.h"

#include <gtest/gtest.h>

namespace
{
using WorldRenderSceneTest = RenderedWorldFixture;

TEST_F(WorldRenderSceneTest, PlacedCubeDrawsInItsMaterialColourAndFollowsItsComponent)
{
	UWorld* World = Engine->LoadMap("Cube");
	AStaticMeshActor* Cube = Cast<AStaticMeshActor>(World->FindActorByName("Cube"));
	ASSERT_NE(Cube, nullptr);
	// The baseline: without a world the centre is neither red nor green, so a letter seen there
	// later comes from the level.
	ASSERT_EQ(DominantChannel(DrawCentre(nullptr)), '?') << "the empty view shows the whitish sky at the horizon";

	EXPECT_EQ(DominantChannel(DrawCentre(World)), 'R') << "the level's material";
	// This point lies in the middle column close to the bottom edge, where the view meets the
	// floor.
	EXPECT_EQ(DominantChannel(DrawCentre(World, FVector2D(FrameSize / 2, FrameSize - 2))), 'G')
	    << "the floor seen from above";

	// The cube has already been drawn in red, so this fails if the scene holds on to the material
	// it met first.
	Cube->GetStaticMeshComponent()->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, "/Game/Scene/M_Green"));
	EXPECT_EQ(DominantChannel(DrawCentre(World)), 'G') << "a material set later";

	Cube->SetActorHiddenInGame(true);
	EXPECT_NE(DominantChannel(DrawCentre(World)), 'G') << "hidden";
	Cube->SetActorHiddenInGame(false);

	Cube->SetActorLocation(FVector(600.0, 0.0, 220.0));
	EXPECT_NE(DominantChannel(DrawCentre(World)), 'G') << "moved out of the centre";
	EXPECT_EQ(DominantChannel(DrawCentre(World, Renderer->Project(Cube->GetActorLocation()).Screen)), 'G')
	    << "drawn where it moved";

	Cube->Destroy();
	// The position is written out because the cube can no longer be asked for it once it is
	// destroyed.
	EXPECT_NE(DominantChannel(DrawCentre(World, Renderer->Project(FVector(600.0, 0.0, 220.0)).Screen)), 'G')
	    << "destroyed";
}

TEST_F(WorldRenderSceneTest, InstancedSetDrawsEachInstanceAndANewWorldReplacesTheOld)
{
	UWorld* World = Engine->LoadMap("Empty");
	AActor* Holder = World->SpawnActor<AActor>(StaticClass<AActor>());
	UInstancedStaticMeshComponent* Set = NewObject<UInstancedStaticMeshComponent>(Holder);
	Holder->SetRootComponent(Set);
	Set->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, "/Engine/BasicShapes/Cube.Cube"));
	Set->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, "/Game/Scene/M_Green"));
	Set->RegisterComponent();
	const FVector Left(600.0, -200.0, 0.0);
	const FVector Right(600.0, 200.0, 0.0);
	// The instances are added after the component is registered, so the scene has to pick up later
	// changes to the set.
	Set->AddInstance(FTransform(Left));
	Set->AddInstance(FTransform(Right));

	EXPECT_EQ(DominantChannel(DrawCentre(World, Renderer->Project(Left).Screen)), 'G');
	EXPECT_EQ(DominantChannel(DrawCentre(World, Renderer->Project(Right).Screen)), 'G');
	// The instances stand 400 apart in Y with the view's centre midway, so green here would mean
	// one mesh drawn across both.
	EXPECT_NE(DominantChannel(DrawCentre(World)), 'G') << "nothing between the instances";

	UWorld* Next = Engine->LoadMap("Cube");
	// The same renderer draws both worlds; the pixel that was green for the left instance shows
	// whether something of the old world stayed behind.
	EXPECT_NE(DominantChannel(DrawCentre(Next, Renderer->Project(Left).Screen)), 'G') << "the old world's set is gone";
	EXPECT_EQ(DominantChannel(DrawCentre(Next)), 'R') << "the new world's cube";
}

TEST_F(WorldRenderSceneTest, ProceduralSectionsDrawWithTheirSectionsMaterials)
{
	UWorld* World = Engine->LoadMap("Empty");
	AActor* Holder = World->SpawnActor<AActor>(StaticClass<AActor>());
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Holder);
	Holder->SetRootComponent(Mesh);
	Mesh->RegisterComponent();
	// Two walls facing the camera, left and right of the view's centre, as sections 0 and 1.
	const auto MakeWall = [Mesh](int32 Section, double Y0, double Y1)
	{
		// The corners go round the wall from the lower one at Y0. The two triangles 0-1-2 and
		// 0-2-3 share the diagonal from corner 0 to corner 2.
		const TArray<FVector> Vertices = {FVector(500, Y0, -100), FVector(500, Y1, -100), FVector(500, Y1, 100),
		                                  FVector(500, Y0, 100)};
		const TArray<FVector> Normals = {FVector(-1, 0, 0), FVector(-1, 0, 0), FVector(-1, 0, 0), FVector(-1, 0, 0)};
		Mesh->CreateMeshSection(Section, Vertices, {0, 1, 2, 0, 2, 3}, Normals, {}, {}, {}, false);
	};
	// The walls cover Y from -300 to -20 and from 20 to 300. The points at -150 and 150 lie well
	// inside them, and the gap of 40 keeps the centre free.
	MakeWall(0, -300, -20);
	MakeWall(1, 20, 300);
	Mesh->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, "/Game/Scene/M_Red"));
	Mesh->SetMaterial(1, LoadObject<UMaterialInterface>(nullptr, "/Game/Scene/M_Green"));

	EXPECT_EQ(DominantChannel(DrawCentre(World, Renderer->Project(FVector(500, -150, 0)).Screen)), 'R');
	EXPECT_EQ(DominantChannel(DrawCentre(World, Renderer->Project(FVector(500, 150, 0)).Screen)), 'G');
	EXPECT_NE(DominantChannel(DrawCentre(World)), 'G') << "nothing between the walls";
}

// A red wall 200 cm square facing the camera 500 cm ahead, every vertex following the bone "lift" (a child of
// the root, both at the origin in the reference pose).
USkeletalMesh* MakeLiftedWall(UMaterialInterface* Material)
{
	FMeshGeometry Geometry;
	for (const FVector& Corner : {FVector(500, -100, -100), FVector(500, 100, -100), FVector(500, 100, 100),
	                              FVector(500, -100, 100)})
	{
		FMeshVertex Vertex;
		Vertex.Position = Corner;
		Vertex.Normal = FVector(-1, 0, 0);
		Geometry.Vertices.Add(Vertex);
	}
	// The corners come in the same order as in MakeWall, but the triangles run the other way
	// round. Keep each order with its own kind of mesh.
	Geometry.Indices = {0, 2, 1, 0, 3, 2};
	Geometry.Sections.Add(FMeshSection{0, 0, 2});
	Geometry.MaterialSlots.Add(FMeshMaterialSlot{"Wall", Material});
	FSkinWeight Lifted;
	// Index 1 is "lift", the second bone added below; "root" is 0 and its parent. The index
	// depends on the order of the AddBone calls.
	Lifted.BoneIndices[0] = 1;
	FReferenceSkeleton Skeleton;
	Skeleton.AddBone("root", INDEX_NONE, FTransform::Identity);
	Skeleton.AddBone("lift", 0, FTransform::Identity);
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>();
	// One weight for each of the four vertices, in the same order. Geometry and Skeleton are moved
	// from here and must not be used afterwards.
	Mesh->Build(std::move(Geometry), {Lifted, Lifted, Lifted, Lifted}, std::move(Skeleton));
	return Mesh;
}

// One second raising the bone "lift" by 200 cm.
UAnimSequence* MakeLift()
{
	FBoneTrack Track;
	Track.BoneName = "lift";
	// Times and values pair up by index: no offset at 0 s, 200 up at 1 s. The bone name has to
	// match the one in MakeLiftedWall's skeleton.
	Track.Translation.Times = {0.f, 1.f};
	Track.Translation.Values = {FVector::ZeroVector, FVector(0, 0, 200)};
	UAnimSequence* Sequence = NewObject<UAnimSequence>();
	Sequence->Build({Track});
	return Sequence;
}

TEST_F(WorldRenderSceneTest, SkinnedMeshDrawsInItsPoseAndNotWhileHidden)
{
	UWorld* World = Engine->LoadMap("Empty");
	AActor* Holder = World->SpawnActor<AActor>(StaticClass<AActor>());
	USkeletalMeshComponent* Body = NewObject<USkeletalMeshComponent>(Holder);
	Holder->SetRootComponent(Body);
	Body->SetSkeletalMesh(MakeLiftedWall(LoadObject<UMaterialInterface>(nullptr, "/Game/Scene/M_Red")));
	Body->RegisterComponent();
	// Where the wall's middle will be once lifted. In the bind pose the wall covers Z from -100 to
	// 100, lifted from 100 to 300, so the centre and this point are never both covered.
	const FVector2D Lifted = Renderer->Project(FVector(500, 0, 200)).Screen;

	EXPECT_EQ(DominantChannel(DrawCentre(World)), 'R') << "the bind pose, in the mesh's material";
	EXPECT_NE(DominantChannel(DrawCentre(World, Lifted)), 'R');

	// Played without looping, so a tick of the full second stops at the last key; a looping
	// animation could be back at its start.
	Body->PlayAnimation(MakeLift(), false);
	World->Tick(1.f);
	EXPECT_NE(DominantChannel(DrawCentre(World)), 'R') << "the pose lifted the wall";
	EXPECT_EQ(DominantChannel(DrawCentre(World, Lifted)), 'R');

	Body->SetHiddenInGame(true);
	EXPECT_NE(DominantChannel(DrawCentre(World, Lifted)), 'R') << "hidden";
	Body->SetHiddenInGame(false);
	// Moving the actor down by 200 cancels the lift of 200. The wall is back in the centre only if
	// the pose outlived the hiding and is combined with the actor's position.
	Holder->SetActorLocation(FVector(0, 0, -200));
	EXPECT_EQ(DominantChannel(DrawCentre(World)), 'R') << "shown again, in its pose where its actor moved";
}

TEST_F(WorldRenderSceneTest, MaterialsBecomeRenderMaterialsByTheirParametersAndFamily)
{
	// None of these files states a kind. MI_Road sets nothing of its own, so its Terrain kind and
	// its Albedo of 0.5 must come through its parent, while MI_Neon takes its colour from M_Red
	// and adds only the glow.
	Write("Content/Look/M_YorlTerrain.mat.json", R"({"scalars": {"Albedo": 0.5}})");
	Write("Content/Look/MI_Road.mat.json", R"({"parent": "/Game/Look/M_YorlTerrain.M_YorlTerrain"})");
	Write("Content/Look/M_Water_Sea.mat.json", R"({"vectors": {"BaseColorFactor": [0, 0.2, 0.4, 1]}})");
	Write("Content/Look/MI_Neon.mat.json", R"({"parent": "/Game/Scene/M_Red.M_Red", "scalars": {"Glow": 3}})");
	struct FCase
	{
		const char* Path;
		ERenderMaterialKind Kind;
		FLinearColor BaseColor;
		float Glow;
		float Albedo;
	};
	// Values that neither a material nor its parent sets fall back to defaults, seen here as
	// white, a glow of 0 and an albedo of 1.
	const FCase Cases[] = {
	    {"/Game/Look/MI_Road", ERenderMaterialKind::Terrain, FLinearColor::White, 0.f, 0.5f},
	    {"/Game/Look/M_Water_Sea", ERenderMaterialKind::Water, FLinearColor(0.f, 0.2f, 0.4f, 1.f), 0.f, 1.f},
	    {"/Game/Look/MI_Neon", ERenderMaterialKind::Lit, FLinearColor(0.8f, 0.05f, 0.05f, 1.f), 3.f, 1.f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		const UMaterialInterface* Material = LoadObject<UMaterialInterface>(nullptr, Case.Path);
		ASSERT_NE(Material, nullptr);
		const FRenderMaterial Result = FWorldRenderScene::ToRenderMaterial(Material);
		EXPECT_EQ(Result.Kind, Case.Kind);
		EXPECT_EQ(Result.BaseColorFactor, Case.BaseColor);
		EXPECT_EQ(Result.Glow, Case.Glow);
		EXPECT_EQ(Result.Albedo, Case.Albedo);
	}
	// No material at all is valid input and gives the Lit kind.
	EXPECT_EQ(FWorldRenderScene::ToRenderMaterial(nullptr).Kind, ERenderMaterialKind::Lit);
}
} // namespace
