/*
 * Checks where signal poles are placed around junction boxes and which way their lamps are offset.
 * Each placement test supplies boxes in a 24 by 24 sidewalk city and compares the planned poles by
 * position, junction or corner. Corner indices run 0 north-west, 1 north-east, 2 south-west, 3
 * south-east, and Sy mirrors only the Y values.
 */
#include "City/YorlSignalsPlan.h"
#include "YorlTileArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A city of sidewalk with the given junction boxes; corner cells can be turned into other codes.
FYorlCity JunctionCity(std::vector<FYorlCity::FJunction> Boxes)
{
	FYorlCity City = YorlTileArt::MakeCity("zaziroradoz", std::vector<std::string>(24, std::string(24, 's')));
	for (const FYorlCity::FJunction& Box : Boxes)
	{
		City.Junctions.Add(Box);
	}
	return City;
}

FYorlCity::FJunction Box(int32 MinX, int32 MinY, int32 MaxX, int32 MaxY)
{
	FYorlCity::FJunction Junction;
	Junction.MinX = MinX;
	Junction.MinY = MinY;
	Junction.MaxX = MaxX;
	Junction.MaxY = MaxY;
	return Junction;
}
} // namespace

TEST(YorlSignalsPlanTest, PolesStandAtTheOuterCornersOfTheJunctionBox)
{
	for (const float Sy : {1.f, -1.f})
	{
		const TArray<YorlSignalsPlan::FPole> Poles = YorlSignalsPlan::Poles(JunctionCity({Box(10, 10, 11, 11)}), Sy);
		ASSERT_EQ(4, Poles.Num());
		// Tiles are 200 units wide and a pole stands 100 units outside the box on both axes: 10 *
		// 200 - 100 = 1900 and (11 + 1) * 200 + 100 = 2500.
		const FVector2D Expected[] = {{1900, 1900}, {2500, 1900}, {1900, 2500}, {2500, 2500}};
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			EXPECT_EQ(FVector2D(Expected[Corner].X, Expected[Corner].Y * Sy), Poles[Corner].Pos);
			EXPECT_EQ(Corner, Poles[Corner].Corner);
		}
	}
}

TEST(YorlSignalsPlanTest, NeighbouringJunctionsShareCloseCornersAndRoadCornersGetNone)
{
	FYorlCity City = JunctionCity({Box(10, 10, 11, 11), Box(16, 10, 17, 11)});
	// Tiles (9, 9) and (9, 12) lie diagonally outside the box's two west corners, so neither
	// corner 0 nor corner 2 gets a pole.
	City.Tiles[9 * 24 + 9] = YorlTile::Road;
	City.Tiles[12 * 24 + 9] = YorlTile::Water;
	const TArray<YorlSignalsPlan::FPole> Poles = YorlSignalsPlan::Poles(City, 1.f);
	TArray<int32> Corners[2];
	for (const YorlSignalsPlan::FPole& Pole : Poles)
	{
		Corners[Pole.Junction].Add(Pole.Corner);
	}
	EXPECT_EQ((TArray<int32>{1, 3}), Corners[0]);
	// The second junction's west corners lie 6 m from the first junction's east poles.
	EXPECT_EQ((TArray<int32>{1, 3}), Corners[1]);
}

TEST(YorlSignalsPlanTest, LampsSitTowardTheJunctionForEachDirection)
{
	const YorlSignalsPlan::FPole NorthWest{FVector2D(), 0, 0};
	const YorlSignalsPlan::FPole NorthEast{FVector2D(), 0, 1};
	const YorlSignalsPlan::FPole SouthWest{FVector2D(), 0, 2};
	EXPECT_EQ(FVector2D(18, 0), NorthWest.LampOffset(true, 1.f));
	EXPECT_EQ(FVector2D(-18, 0), NorthEast.LampOffset(true, 1.f));
	// Across the Y direction the sign depends on both corner and Sy: a south corner's -18 becomes
	// 18 when Sy is -1.
	EXPECT_EQ(FVector2D(0, 18), NorthWest.LampOffset(false, 1.f));
	EXPECT_EQ(FVector2D(0, -18), NorthEast.LampOffset(false, -1.f));
	EXPECT_EQ(FVector2D(0, 18), SouthWest.LampOffset(false, -1.f));
}
