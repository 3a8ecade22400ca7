/*
 * Checks where the planner puts street props, plaza furniture and woods, using small cities drawn
 * as text and no world at all. The tests of Cells draw a map, narrow the plan to one cell with
 * PropsOn and compare it with values worked out by hand, while the woods test looks at whole
 * plans. Positions are in map units, 32 to a cell, so the centre of cell 2 lies at 80. The city id
 * counts as much as the tiles: a cell furnished in one city stays bare in another.
 */
#include "City/YorlDressingPlan.h"
#include "YorlTileArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using YorlTileArt::MakeCity;

// The props whose position lies on cell (X, Y), in placement order.
TArray<FYorlPropPlacement> PropsOn(const TArray<FYorlPropPlacement>& Props, int32 X, int32 Y)
{
	TArray<FYorlPropPlacement> On;
	for (const FYorlPropPlacement& Prop : Props)
	{
		// Floor rather than a plain cast keeps positions left of or above the map out of cell 0:
		// -16 / 32 floors to -1, where a cast would give 0.
		if (static_cast<int32>(std::floor(Prop.Pos.X / 32.0)) == X &&
		    static_cast<int32>(std::floor(Prop.Pos.Y / 32.0)) == Y)
		{
			On.Add(Prop);
		}
	}
	return On;
}

void ExpectProp(const FYorlPropPlacement& Expected, const FYorlPropPlacement& Actual)
{
	EXPECT_EQ(Expected.Id, Actual.Id);
	EXPECT_NEAR(Expected.Pos.X, Actual.Pos.X, 1e-3);
	EXPECT_NEAR(Expected.Pos.Y, Actual.Pos.Y, 1e-3);
	// Yaw is compared as a plain number, not modulo 360, so 270 and -90 count as different.
	EXPECT_NEAR(Expected.Yaw, Actual.Yaw, 1e-3f);
	EXPECT_EQ(Expected.Scale, Actual.Scale);
	EXPECT_EQ(Expected.bWoods, Actual.bWoods);
}

// Serves cells that may hold several props, since it ignores their order and number.
bool HasProp(const TArray<FYorlPropPlacement>& Props, const char* Id)
{
	return Props.ContainsByPredicate([Id](const FYorlPropPlacement& Prop) { return Prop.Id == Id; });
}

// A street running along x with sidewalks on both sides, 40 tiles long.
std::vector<std::string> Street(char RoadAt15 = '#')
{
	std::string Road(40, '#');
	// Column 15 is the one road cell a caller can swap; '=' there puts a crossing marking next to
	// column 14, where the bus stop belongs.
	Road[15] = RoadAt15;
	return {std::string(40, '.'), std::string(40, 's'), Road, std::string(40, 's'), std::string(40, '.')};
}
} // namespace

TEST(YorlDressingPlanTest, StreetCornerGetsAHydrantAndABinButAWalkBetweenParallelRoadsNothing)
{
	// Walk cell (2, 2) has road to the east and to the south, which makes it a corner. From its
	// centre (80, 80) the hydrant moves 0.36 of a cell, 11.52, toward the eastern road, and the
	// bin 0.3 of a cell, 9.6, away from the southern one.
	const FYorlCity Corner = MakeCity("zaziroradoz", {"......", "......", "..s#..", "..##..", "......"});
	const TArray<FYorlPropPlacement> AtCorner = PropsOn(YorlDressingPlan::Cells(Corner, 1.f), 2, 2);
	ASSERT_EQ(2, AtCorner.Num());
	ExpectProp({"fire_hydrant", {80 + 11.52, 80}, 0.f, 1.f, false}, AtCorner[0]);
	ExpectProp({"trash_bin", {80, 80 - 9.6}, 0.f, 1.f, false}, AtCorner[1]);

	// Here the two roads lie on opposite sides of the walk, so having two road neighbours is not
	// enough to make a corner.
	const FYorlCity Between = MakeCity("zaziroradoz", {"......", "......", "..#s#.", "......", "......"});
	EXPECT_TRUE(PropsOn(YorlDressingPlan::Cells(Between, 1.f), 3, 2).IsEmpty());
}

TEST(YorlDressingPlanTest, StreetFurnitureFollowsThePositionAlongTheStreetAndTheSideOfTheRoad)
{
	const TArray<FYorlPropPlacement> Town = YorlDressingPlan::Cells(MakeCity("zaziroradoz", Street()), 1.f);
	// Road to the south of row 1: bus stop, bench and kerb bin on this side only, facing away from the road.
	ExpectProp({"bus_stop", {14.5 * 32, 1.5 * 32}, 270.f, 1.f, false}, PropsOn(Town, 14, 1)[0]);
	EXPECT_TRUE(HasProp(PropsOn(Town, 15, 1), "lantern_bench"));
	EXPECT_TRUE(HasProp(PropsOn(Town, 13, 1), "trash_bin"));
	EXPECT_FALSE(HasProp(PropsOn(Town, 14, 3), "bus_stop"));
	EXPECT_FALSE(HasProp(PropsOn(Town, 15, 3), "lantern_bench"));
	// Lamp posts every 16 tiles and street trees every 8, on both sides.
	for (const int32 Row : {1, 3})
	{
		// Column 20 is 4 past a multiple of 16, so column 4 carries a lamp too. The count of one
		// also rules out a tree sharing the lamp's cell.
		const TArray<FYorlPropPlacement> Lamp = PropsOn(Town, 20, Row);
		ASSERT_EQ(1, Lamp.Num()) << Row;
		EXPECT_EQ("lantern_post", Lamp[0].Id);
		EXPECT_EQ(0.75f, Lamp[0].Scale);
		EXPECT_EQ(1, PropsOn(Town, 8, Row).Num()) << Row;
	}

	// The tiles are the same as above, yet the cell that holds a bench in zaziroradoz must be
	// empty under this id.
	const TArray<FYorlPropPlacement> Wild = YorlDressingPlan::Cells(MakeCity("lostvalley", Street()), 1.f);
	EXPECT_TRUE(PropsOn(Wild, 15, 1).IsEmpty());
	const TArray<FYorlPropPlacement> NearCrossing = YorlDressingPlan::Cells(MakeCity("zaziroradoz", Street('=')), 1.f);
	EXPECT_TRUE(PropsOn(NearCrossing, 14, 1).IsEmpty());
}

TEST(YorlDressingPlanTest, PlazaLampsAndTreesKeepOffBuildingsAndLots)
{
	FYorlCity City = MakeCity("zaziroradoz", std::vector<std::string>(12, std::string(12, 'p')));
	const TArray<FYorlPropPlacement> Open = YorlDressingPlan::Cells(City, 1.f);
	struct FCase
	{
		int32 X, Y;
		const char* Id;
	};
	// The lamp samples have both coordinates divisible by 5. A null Id means that the cell must
	// hold exactly one prop, whichever it is.
	const FCase Cases[] = {
	    {5, 5, "lantern_post"}, {10, 5, "lantern_post"}, {10, 10, "lantern_post"}, {2, 2, nullptr}, {7, 7, nullptr}};
	for (const FCase& Case : Cases)
	{
		const TArray<FYorlPropPlacement> On = PropsOn(Open, Case.X, Case.Y);
		ASSERT_EQ(1, On.Num()) << Case.X << ", " << Case.Y;
		if (Case.Id)
		{
			EXPECT_EQ(Case.Id, On[0].Id);
		}
	}

	FYorlBuilding Shop;
	// Buildings are measured in map units, so this one spans 160 to 192 on both axes, exactly cell
	// (5, 5).
	Shop.X = 5 * 32.f;
	Shop.Y = 5 * 32.f;
	Shop.W = Shop.H = 32.f;
	City.Buildings.Add(Shop);
	// The mask needs its full size before single cells are set. It is row-major, Y * 12 + X, so
	// the indices 117, 118, 129 and 130 cover the cells (9, 9) to (10, 10).
	City.LotMask.SetNumZeroed(City.W * City.H);
	for (const int32 Cell : {9 * 12 + 9, 9 * 12 + 10, 10 * 12 + 9, 10 * 12 + 10})
	{
		City.LotMask[Cell] = 1;
	}
	const TArray<FYorlPropPlacement> Built = YorlDressingPlan::Cells(City, 1.f);
	EXPECT_TRUE(PropsOn(Built, 5, 5).IsEmpty());
	EXPECT_TRUE(PropsOn(Built, 10, 10).IsEmpty());
	// This lamp touches neither the shop nor the lot, so it shows that only occupied cells lose
	// their props.
	EXPECT_EQ(1, PropsOn(Built, 10, 5).Num());
}

TEST(YorlDressingPlanTest, PlazaEdgeBenchesFaceIntoThePlaza)
{
	const FYorlCity City = MakeCity("zaziroradoz", {"........", "........", "..pppp..", "..pppp..", "........"});
	// A Y sign of -1 leaves the position in plain map coordinates, Y = 80 + 3.2 = 83.2; the
	// mirroring must not move the bench to negative Y.
	const TArray<FYorlPropPlacement> Mirrored = PropsOn(YorlDressingPlan::Cells(City, -1.f), 4, 2);
	ASSERT_EQ(1, Mirrored.Num());
	// The one edge is north (0, -1); the bench steps 3.2 into the plaza and turns its back to the edge.
	ExpectProp({"lantern_bench", {4.5 * 32, 2.5 * 32 + 3.2}, 90.f + 180.f, 1.f, false}, Mirrored[0]);
}

TEST(YorlDressingPlanTest, WoodsStayOutsideTheCityClearOfRoadExitsAndInTheirStyle)
{
	std::vector<std::string> Rows(20, std::string(30, '.'));
	for (int32 Y = 0; Y < 6; ++Y)
	{
		// The road reaches the top border in columns 10 and 11, x 320 to 384, and so leaves the
		// map there.
		Rows[Y][10] = Rows[Y][11] = '#';
	}
	const FYorlCity Exit = MakeCity("highway", Rows);
	const FYorlCity NoExit = MakeCity("highway", std::vector<std::string>(20, std::string(30, '.')));
	const uint32 Seed = YorlDressingPlan::SeedOf("highway");
	// The seed ignores the case of the id, so both spellings grow the same woods.
	EXPECT_EQ(Seed, YorlDressingPlan::SeedOf("HighWay"));

	// The window covers x 230.4 to 491.2 and y -41.6 to 11.2: the mouth of the road with a margin
	// on both sides, mostly beyond the top border.
	const auto InExitWindow = [](const FYorlPropPlacement& Tree)
	{ return Tree.Pos.X > 7.2 * 32 && Tree.Pos.X < 15.35 * 32 && Tree.Pos.Y > -1.3 * 32 && Tree.Pos.Y < 0.35 * 32; };
	const TArray<FYorlPropPlacement> WithExit = YorlDressingPlan::Woods(Exit, Seed, false, false);
	const TArray<FYorlPropPlacement> WithoutExit = YorlDressingPlan::Woods(NoExit, Seed, false, false);
	EXPECT_FALSE(WithExit.ContainsByPredicate(InExitWindow));
	// The same seed without a road must put a tree in the window; otherwise the check above would
	// pass even if exits had no effect.
	EXPECT_TRUE(WithoutExit.ContainsByPredicate(InExitWindow));
	EXPECT_EQ(WithExit.Num(), YorlDressingPlan::Woods(Exit, Seed, false, false).Num());
	for (const FYorlPropPlacement& Tree : WithExit)
	{
		// The outermost ring of cells is not counted as inside, so a tree may stand up to 32 units
		// within the border.
		const bool bInside = Tree.Pos.X > 32 && Tree.Pos.X < 29 * 32 && Tree.Pos.Y > 32 && Tree.Pos.Y < 19 * 32;
		EXPECT_FALSE(bInside) << Tree.Pos.X << ", " << Tree.Pos.Y;
		EXPECT_TRUE(Tree.bWoods);
	}

	const TArray<FYorlPropPlacement> Coast = YorlDressingPlan::Woods(NoExit, Seed, false, true);
	// An empty plan would satisfy both checks below, so it is ruled out first.
	EXPECT_FALSE(Coast.IsEmpty());
	EXPECT_LT(Coast.Num(), WithoutExit.Num());
	EXPECT_FALSE(Coast.ContainsByPredicate([](const FYorlPropPlacement& Tree) { return Tree.Id != "cycad_palm"; }));
}

TEST(YorlDressingPlanTest, TablesOfHeightsAndHangouts)
{
	// The lookup ignores case. The height is in cm, the unit in which the dressing actor's test
	// measures the placed lamp posts.
	EXPECT_EQ(420.f, YorlDressingPlan::RealHeight("Lantern_Post"));
	EXPECT_EQ(0.f, YorlDressingPlan::RealHeight("vegas_slot_machine"));
	EXPECT_TRUE(YorlDressingPlan::IsHangout("cafe_table"));
	EXPECT_FALSE(YorlDressingPlan::IsHangout("lantern_post"));
}
