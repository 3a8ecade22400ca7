/*
 * Follows a mesh component from the paths a level gives it to the mesh and materials it ends up
 * with. The fixture writes three materials and a two-slot mesh to test content, and SpawnPlaced
 * puts an actor in the world with those paths set. The tests then check the order in which a
 * slot's material is chosen, what is logged when a path does not load, and how dynamic instances
 * take parameters.
 */
#include "AssetLoader.h"
#include "InstancedStaticMeshComponent.h"
#include "MaterialInstanceDynamic.h"
#include "StaticMesh.h"
#include "StaticMeshActor.h"
#include "WorldContentTest.h"

namespace
{
// A placed mesh of two slots, "brick" and "trim", named by the level's paths; the level overrides slot 1 with "red".
class StaticMeshComponentTest : public WorldContentTest
{
protected:
	void SetUp() override
	{
		WorldContentTest::SetUp();
		Brick = WriteMaterial("M_Brick");
		Trim = WriteMaterial("M_Trim");
		Red = WriteMaterial("M_Red");
		// The mesh gets one slot per listed material, so Brick is slot 0 and Trim is slot 1.
		MeshPath = WriteBoxMesh("SM_Wall", FVector(-50, -50, 0), FVector(50, 50, 300), {Brick, Trim});
	}

	// The spawn is deferred because the paths are loaded when the component registers, which
	// happens in FinishSpawning; paths set after that would come too late.
	AStaticMeshActor* SpawnPlaced(const FString& StaticMeshPath, const TArray<FString>& MaterialPaths)
	{
		auto* Actor = World->SpawnActorDeferred<AStaticMeshActor>(nullptr, FTransform::Identity);
		Actor->GetStaticMeshComponent()->StaticMeshPath = StaticMeshPath;
		Actor->GetStaticMeshComponent()->MaterialPaths = MaterialPaths;
		Actor->FinishSpawning(FTransform::Identity);
		return Actor;
	}

	static UMaterialInterface* Material(const FString& Path) { return LoadObject<UMaterialInterface>(nullptr, Path); }

	FString Brick, Trim, Red, MeshPath;
};

TEST_F(StaticMeshComponentTest, LevelPathsLoadWhenTheComponentRegisters)
{
	UStaticMeshComponent* Mesh = SpawnPlaced(MeshPath, {"", Red})->GetStaticMeshComponent();

	ASSERT_NE(Mesh->GetStaticMesh(), nullptr);
	EXPECT_EQ(Mesh->GetStaticMesh()->GetPathName(), MeshPath);
	ASSERT_EQ(Mesh->GetNumMaterials(), 2);
	EXPECT_EQ(Mesh->GetMaterial(0), Material(Brick)) << "an empty path keeps the mesh's material";
	EXPECT_EQ(Mesh->GetMaterial(1), Material(Red)) << "the level's material overrides the slot";
	EXPECT_EQ(Mesh->GetMaterial(2), nullptr);

	Mesh->SetMaterial(0, Material(Trim));
	EXPECT_EQ(Mesh->GetMaterial(0), Material(Trim));
	Mesh->SetMaterial(0, nullptr);
	EXPECT_EQ(Mesh->GetMaterial(0), Material(Brick)) << "clearing the override falls back to the mesh";
}

TEST_F(StaticMeshComponentTest, APathThatDoesNotLoadIsReportedWithTheActor)
{
	const FLogCapture Log;
	const AStaticMeshActor* Actor = SpawnPlaced(PathOf("SM_Missing"), {PathOf("M_Missing")});

	EXPECT_EQ(Actor->GetStaticMeshComponent()->GetStaticMesh(), nullptr);
	EXPECT_EQ(Actor->GetStaticMeshComponent()->GetMaterial(0), nullptr);
	// One line for the mesh and one for the material: a missing mesh does not stop the material
	// path from being tried.
	ASSERT_EQ(Log.Lines.Num(), 2) << Joined(Log.Lines);
	for (const FString& Line : Log.Lines)
	{
		EXPECT_TRUE(Line.StartsWith(Actor->GetName() + ": ")) << *Line;
	}
}

TEST_F(StaticMeshComponentTest, DynamicInstancesTakeTheSlotsParametersOnEveryMaterial)
{
	// With no paths from the level, both slots start from the mesh's own materials, Brick and
	// Trim.
	auto* Actor = SpawnPlaced(MeshPath, {});
	auto* Set = NewObject<UInstancedStaticMeshComponent>(Actor, nullptr, "Set");
	Set->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, MeshPath));
	Set->RegisterComponent();

	for (UStaticMeshComponent* Mesh : {Actor->GetStaticMeshComponent(), static_cast<UStaticMeshComponent*>(Set)})
	{
		SCOPED_TRACE(*Mesh->GetName());
		UMaterialInstanceDynamic* First = Mesh->CreateDynamicMaterialInstance(0);
		ASSERT_NE(First, nullptr);
		EXPECT_EQ(First->GetParent(), Material(Brick));
		EXPECT_EQ(Mesh->GetMaterial(0), First);
		EXPECT_EQ(Mesh->CreateDynamicMaterialInstance(0), First) << "a slot's instance is made once";

		// Only slot 0 has a dynamic instance so far. The setters have to make one for slot 1 as
		// well, which the loop below checks.
		Mesh->SetScalarParameterValueOnMaterials("Glow", 2.f);
		Mesh->SetVectorParameterValueOnMaterials("BaseColorFactor", FVector(0.5, 0.25, 0.125));
		for (int32 Slot = 0; Slot < 2; ++Slot)
		{
			const auto* Dynamic = Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(Slot));
			ASSERT_NE(Dynamic, nullptr) << Slot;
			float Glow = 0.f;
			FLinearColor Color;
			EXPECT_TRUE(Dynamic->GetScalarParameterValue("Glow", Glow));
			EXPECT_EQ(Glow, 2.f);
			EXPECT_TRUE(Dynamic->GetVectorParameterValue("BaseColorFactor", Color));
			EXPECT_EQ(Color, FLinearColor(0.5f, 0.25f, 0.125f, 1.f));
		}
		// The setters reuse the instance that was there, so a pointer kept by a caller stays the
		// slot's material.
		EXPECT_EQ(Mesh->GetMaterial(0), First);
	}
	// Starts at 1 so that the 0 expected below can only come from the material.
	float Glow = 1.f;
	Material(Brick)->GetScalarParameterValue("Glow", Glow);
	EXPECT_EQ(Glow, 0.f) << "the asset itself is untouched";
}
} // namespace
