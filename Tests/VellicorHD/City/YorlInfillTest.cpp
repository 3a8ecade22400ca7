/*
 * Builds the infill actor on a ground slab and compares its instanced meshes with the plan for the
 * same city. The plan is computed here with bounds from the real kit meshes, so it only matches if
 * the actor works from the same lots, sign and boxes. A test stores LotCity with UseCity before
 * Build, which names the city by id alone. The actor's Sets hold one component per mesh and paint,
 * and instances within a set follow plan order.
 */
#include "City/YorlInfill.h"
#include "AssetLoader.h"
#include "City/YorlInfillPlan.h"
#include "HierarchicalInstancedStaticMeshComponent.h"
#include "MaterialInstanceDynamic.h"
#include "StaticMesh.h"
#include "YorlCityWorldTest.h"
#include "YorlTileArt.h"

#include <map>
#include <string>

namespace
{
// A block of the harbour city's kit of plaza cells with lots of every width along roads on both sides.
FYorlCity LotCity()
{
	FYorlCity City = YorlTileArt::MakeCity("zaziroradoz", std::vector<std::string>(24, std::string(30, 'p')));
	const struct
	{
		int32 X, Y, Width, DirX, DirY;
	} Lots[] = {{2, 2, 2, 0, 1},  {6, 2, 3, 0, 1},   {11, 2, 4, 0, -1}, {17, 2, 4, 0, 1},
	            {2, 10, 3, 1, 0}, {8, 10, 2, -1, 0}, {14, 10, 4, 0, 1}, {20, 10, 3, 0, -1}};
	for (const auto& Planned : Lots)
	{
		FYorlCity::FLot Lot;
		Lot.X = Planned.X;
		Lot.Y = Planned.Y;
		Lot.Width = Planned.Width;
		Lot.Depth = 4;
		Lot.DirX = Planned.DirX;
		Lot.DirY = Planned.DirY;
		// Width runs along the road and Depth away from it, so a lot facing along x swaps them:
		// width 3 with DirX 1 covers 4 by 3 cells.
		Lot.SizeX = Planned.DirX == 0 ? Lot.Width : Lot.Depth;
		Lot.SizeY = Planned.DirX == 0 ? Lot.Depth : Lot.Width;
		City.Lots.Add(Lot);
	}
	return City;
}

const UStaticMesh* KitMesh(const FString& Mesh)
{
	// The mesh name serves as both package and object name, as in townhouse__0.townhouse__0. A
	// failed load gives null.
	return LoadObject<UStaticMesh>(nullptr, FString::Printf("/Game/Kit/kit_city/StaticMeshes/%s.%s", *Mesh, *Mesh));
}

TOptional<FBox> KitBounds(const FString& Mesh)
{
	if (const UStaticMesh* Found = KitMesh(Mesh))
	{
		return Found->GetBoundingBox();
	}
	// An unset box tells the planner that the mesh is not available, which leaves the lot empty.
	return {};
}

bool IsWall(const FString& Name)
{
	for (const char* Wall : {"brick", "plaster", "siding", "stone", "concrete"})
	{
		// The whole name has to match, apart from case: "Brick" is a wall, "brick_dark" is not.
		if (Name.Equals(Wall, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

class YorlInfillTest : public FYorlCityWorldTest
{
protected:
	// These levels stand on a flat ground slab.
	void SetUp() override
	{
		// The base creates the game instance that MakeWorld hands to the new level, so it has to
		// run first.
		FYorlCityWorldTest::SetUp();
		World = MakeWorld(true);
	}

	AYorlInfill& Build(UWorld& Level)
	{
		AYorlInfill* Infill = Level.SpawnActor<AYorlInfill>();
		Infill->Build("ZAZIRORADOZ", 1.f);
		return *Infill;
	}
};

TEST_F(YorlInfillTest, EveryPlannedBuildingStandsOnTheGroundInItsTintedSet)
{
	const FYorlCity& City = UseCity(LotCity());
	const TArray<FYorlKitPlacement> Plan = YorlInfillPlan::Plan(City, 1.f, KitBounds);
	// Every lot must get a building, so a kit mesh that fails to load stops the test here instead
	// of shrinking the plan unnoticed.
	ASSERT_EQ(Plan.Num(), City.Lots.Num());
	const AYorlInfill& Infill = Build(*World);

	std::map<std::string, int32> Placed;
	for (const FYorlKitPlacement& Building : Plan)
	{
		// A set is named by mesh and paint, for example "townhouse__0#c#3", so equal meshes in
		// different paints land in different sets.
		const FString Key = FString::Printf("%s#c#%d", *Building.Mesh, Building.Paint);
		UHierarchicalInstancedStaticMeshComponent* const* Set = Infill.Sets.Find(Key);
		ASSERT_NE(Set, nullptr) << *Key;
		FTransform Instance;
		// Placed counts the buildings seen per key, starting at 0. Two buildings with the same key
		// are thus matched to instances 0 and 1, which holds only while the actor adds them in
		// plan order.
		ASSERT_TRUE((*Set)->GetInstanceTransform(Placed[Key.ToStdString()]++, Instance, true)) << *Key;
		const FVector Where = Instance.GetLocation();
		EXPECT_NEAR(Building.Target.X + Building.Offset.X, Where.X, 1e-3);
		EXPECT_NEAR(Building.Target.Y + Building.Offset.Y, Where.Y, 1e-3);
		const FBox Box = KitMesh(Building.Mesh)->GetBoundingBox();
		// The pivot may lie above the mesh's base, so the scaled bottom of the box is what must
		// meet the slab.
		EXPECT_NEAR(SlabTop, Where.Z + Box.Min.Z * Building.Scale, 1e-2) << *Key;
		EXPECT_NEAR(Building.Scale, Instance.GetScale3D().X, 1e-5);
	}
	int32 Instances = 0;
	int32 Tints = 0;
	int32 Kept = 0;
	for (const auto& [Key, Set] : Infill.Sets)
	{
		Instances += Set->GetInstanceCount();
		EXPECT_EQ(Set->GetCollisionProfileName(), FName("BlockAll"));
		const UStaticMesh* Mesh = Set->GetStaticMesh();
		for (int32 Slot = 0; Slot < Set->GetNumMaterials(); ++Slot)
		{
			const UMaterialInterface* Original = Mesh->GetStaticMaterials()[Slot].Material;
			const auto* Tinted = Cast<UMaterialInstanceDynamic>(Set->GetMaterial(Slot));
			// Only slots whose original material is a wall get a dynamic instance; an empty slot
			// or another material must stay as it is.
			EXPECT_EQ(Original && IsWall(Original->GetName()), Tinted != nullptr) << *Key << " slot " << Slot;
			(Tinted ? Tints : Kept) += 1;
		}
	}
	// The loop over the plan cannot see surplus instances; the total does. The two counts after it
	// make sure that tinted and untouched slots both occurred.
	EXPECT_EQ(Plan.Num(), Instances);
	EXPECT_GT(Tints, 0);
	EXPECT_GT(Kept, 0);
}

TEST_F(YorlInfillTest, SameCityBuiltTwiceGetsTheSameInstances)
{
	UseCity(LotCity());
	const AYorlInfill& First = Build(*World);
	// The second level reads the same stored city, so a difference can only come from the build
	// itself.
	const AYorlInfill& Second = Build(*MakeWorld(true));
	ASSERT_EQ(First.Sets.Num(), Second.Sets.Num());
	for (const auto& [Key, Set] : First.Sets)
	{
		UHierarchicalInstancedStaticMeshComponent* const* Again = Second.Sets.Find(Key);
		ASSERT_NE(Again, nullptr) << *Key;
		const TArray<FTransform>& A = Set->GetInstanceTransforms();
		const TArray<FTransform>& B = (*Again)->GetInstanceTransforms();
		ASSERT_EQ(A.Num(), B.Num());
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			// A tolerance of 0 asks for identical transforms, and comparing by index asks for the
			// same order too.
			EXPECT_TRUE(A[Index].Equals(B[Index], 0.0)) << *Key;
		}
	}
}
} // namespace
