#include "City/YorlInfillPlan.h"
#include "YorlTileArt.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Every kit mesh loads as a box 200 cm wide, 100 cm deep and 300 cm high, centred on (10, 0) above its floor.
TOptional<FBox> BoxMesh(const FString&)
{
	return FBox(FVector(-90, -50, 0), FVector(110, 50, 300));
}

// A city with one lot per (width, direction) given, each on its own row of cells.
FYorlCity LotCity(const char* Id, std::vector<int32> Widths, int32 Depth = 3)
{
	FYorlCity City = YorlTileArt::MakeCity(Id, std::vector<std::string>(40, std::string(40, 'p')));
	for (int32 Index = 0; Index < static_cast<int32>(Widths.size()); ++Index)
	{
		FYorlCity::FLot Lot;
		Lot.X = 2 + (Index % 6) * 6;
		Lot.Y = 2 + (Index / 6) * 6;
		Lot.Width = Widths[Index];
		Lot.Depth = Depth;
		Lot.SizeX = Lot.Width;
		Lot.SizeY = Depth;
		Lot.DirX = 0;
		Lot.DirY = 1;
		City.Lots.Add(Lot);
	}
	return City;
}
} // namespace

TEST(YorlInfillPlanTest, LotsGetOnlyTheKitRowsThatFitThem)
{
	const std::set<std::string> Townhouses = {"townhouse__0", "townhouse__1", "townhouse__2"};
	const TArray<FYorlKitPlacement> Narrow =
	    YorlInfillPlan::Plan(LotCity("zaziroradoz", std::vector<int32>(30, 2)), 1.f, BoxMesh);
	ASSERT_EQ(30, Narrow.Num());
	for (const FYorlKitPlacement& Building : Narrow)
	{
		EXPECT_TRUE(Townhouses.count(*Building.Mesh)) << *Building.Mesh;
		EXPECT_GE(Building.Paint, 1);
		EXPECT_LE(Building.Paint, 7);
	}
	// Vegas has nothing narrower than four cells.
	EXPECT_TRUE(YorlInfillPlan::Plan(LotCity("vegas", {2, 3, 2, 3}), 1.f, BoxMesh).IsEmpty());
	EXPECT_TRUE(YorlInfillPlan::Plan(LotCity("lostvalley", {4, 4}), 1.f, BoxMesh).IsEmpty());
}

TEST(YorlInfillPlanTest, LotBuildingFacesItsRoadWithItsFrontOnTheRoadEdge)
{
	FYorlCity City = LotCity("zaziroradoz", {3});
	const TArray<FYorlKitPlacement> Facing = YorlInfillPlan::Plan(City, 1.f, BoxMesh);
	ASSERT_EQ(1, Facing.Num());
	const FYorlKitPlacement& Building = Facing[0];
	EXPECT_NEAR(0.f, Building.Yaw, 1e-4f);
	// Width 3 cells over 200 cm, depth 3 cells over 100 cm: the width decides.
	EXPECT_NEAR(3.f * 0.97f, Building.Scale, 1e-5f);
	const float Spare = (600.f - Building.Scale * 100.f) / 2.f;
	EXPECT_NEAR((1.5f + 2) * 200.f, Building.Target.X, 1e-3);
	EXPECT_NEAR((1.5f + 2) * 200.f + Spare, Building.Target.Y, 1e-3);
	EXPECT_NEAR(-10.f * Building.Scale, Building.Offset.X, 1e-3);
	EXPECT_NEAR(0.0, Building.Offset.Z, 1e-9);

	City.Lots[0].DirX = 1;
	City.Lots[0].DirY = 0;
	const TArray<FYorlKitPlacement> Mirrored = YorlInfillPlan::Plan(City, -1.f, BoxMesh);
	ASSERT_EQ(1, Mirrored.Num());
	// With the mirrored Y sign the front (+Y) turns a quarter the other way (kit cities keep the sign 1).
	EXPECT_NEAR(90.f, Mirrored[0].Yaw, 1e-3f);
	EXPECT_LT(Mirrored[0].Target.Y, 0.0);
}

TEST(YorlInfillPlanTest, SameCityGetsTheSameBuildingsWhateverTheCaseOfItsMapId)
{
	const std::vector<int32> Widths = {2, 3, 4, 4, 3, 2, 4, 3};
	const TArray<FYorlKitPlacement> A = YorlInfillPlan::Plan(LotCity("burbs", Widths, 4), 1.f, BoxMesh);
	const TArray<FYorlKitPlacement> B = YorlInfillPlan::Plan(LotCity("BURBS", Widths, 4), 1.f, BoxMesh);
	ASSERT_EQ(A.Num(), B.Num());
	for (int32 Index = 0; Index < A.Num(); ++Index)
	{
		EXPECT_EQ(A[Index].Mesh, B[Index].Mesh);
		EXPECT_EQ(A[Index].Paint, B[Index].Paint);
		EXPECT_EQ(A[Index].Target, B[Index].Target);
	}
}

TEST(YorlInfillPlanTest, MeshThatDoesNotLoadLeavesItsLotEmpty)
{
	const auto NoTownhouses = [](const FString& Mesh) -> TOptional<FBox>
	{
		if (Mesh.Contains("townhouse"))
		{
			return {};
		}
		return BoxMesh(Mesh);
	};
	EXPECT_TRUE(YorlInfillPlan::Plan(LotCity("zaziroradoz", {2, 2, 2}), 1.f, NoTownhouses).IsEmpty());
}

TEST(YorlInfillPlanTest, CityWithoutLotsIsFilledOnFreeGroundWithoutOverlapsFacingItsStreet)
{
	std::vector<std::string> Rows(24, std::string(24, '.'));
	Rows[12] = std::string(24, '#');
	Rows[11] = Rows[13] = std::string(24, 's');
	const FYorlCity City = YorlTileArt::MakeCity("burbs", Rows);
	const TArray<FYorlKitPlacement> Buildings = YorlInfillPlan::Plan(City, 1.f, BoxMesh);
	ASSERT_FALSE(Buildings.IsEmpty());
	for (const FYorlKitPlacement& Building : Buildings)
	{
		EXPECT_EQ(0, Building.Paint);
		// Nothing stands on the street rows (cm 2200 to 2800).
		EXPECT_TRUE(Building.Target.Y < 2200.0 || Building.Target.Y > 2800.0) << Building.Target.Y;
		// Buildings that see the street within three cells face it: those right above look down (+Y).
		if (Building.Target.Y > 2200.0 - 3 * 200.0 && Building.Target.Y < 2200.0)
		{
			EXPECT_NEAR(0.f, Building.Yaw, 1e-4f);
		}
	}
	for (int32 A = 0; A < Buildings.Num(); ++A)
	{
		for (int32 B = A + 1; B < Buildings.Num(); ++B)
		{
			EXPECT_FALSE(Buildings[A].Target == Buildings[B].Target);
		}
	}
}
