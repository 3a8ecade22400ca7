/*
 * Tests a grid that files points into cells and visits those that a box may hold. The helper
 * compares the visits with a plain check of every point, over crowded, widely scattered and
 * non-finite points. Visits to points outside the box are accepted, so a caller has to filter them
 * itself; a miss, a repeat or an invalid index fails.
 */
#include "World/YorlPointGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

namespace
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

bool InBox(FVector2D Point, FVector2D Min, FVector2D Max)
{
	// Both edges belong to the box, and a NaN coordinate makes its comparisons false, so such a
	// point is never inside.
	return Point.X >= Min.X && Point.X <= Max.X && Point.Y >= Min.Y && Point.Y <= Max.Y;
}

// Every point inside the box is visited, none twice, and only valid indices.
void ExpectCovers(const FYorlPointGrid& Grid, const TArray<FVector2D>& Points, FVector2D Min, FVector2D Max)
{
	// A multiset keeps repeats, which a plain set would hide.
	std::multiset<int32> Visited;
	Grid.ForEachInBox(Min, Max, [&Visited](int32 Index) { Visited.insert(Index); });
	for (const int32 Index : Visited)
	{
		ASSERT_TRUE(Points.IsValidIndex(Index));
		EXPECT_EQ(Visited.count(Index), 1u) << Index;
	}
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		if (InBox(Points[Index], Min, Max))
		{
			EXPECT_EQ(Visited.count(Index), 1u) << "missed point " << Index;
		}
	}
}
} // namespace

TEST(FYorlPointGridTest, BoxesFindEveryPointInside)
{
	std::mt19937 Random(7);
	std::uniform_real_distribution<double> Near(-500.0, 500.0);
	TArray<FVector2D> Crowd;
	for (int32 Index = 0; Index < 300; ++Index)
	{
		Crowd.Add(FVector2D(Near(Random), Near(Random)));
	}
	// Two points a world apart would ask for a huge grid; the cells grow instead.
	TArray<FVector2D> Spread = Crowd;
	// With cells of 64 the area of 2e7 by 7e6 would take 312500 by 109375 cells, over 3e10.
	Spread.Add(FVector2D(-1e7, 3e6));
	Spread.Add(FVector2D(1e7, -4e6));
	// Points that are no number, or infinitely far, are kept but never found in a box.
	TArray<FVector2D> Odd = Crowd;
	Odd.Add(FVector2D(NaN, 0.0));
	Odd.Add(FVector2D(Infinity, 10.0));

	struct FCase
	{
		const char* Name;
		const TArray<FVector2D>* Points;
	};
	const FCase Cases[] = {{"crowd", &Crowd}, {"spread", &Spread}, {"odd", &Odd}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FYorlPointGrid Grid;
		Grid.Build(*Case.Points, 64.0);
		for (int32 Box = 0; Box < 200; ++Box)
		{
			const FVector2D Corner(Near(Random), Near(Random));
			const FVector2D Size(std::abs(Near(Random)) * 0.4, std::abs(Near(Random)) * 0.4);
			ExpectCovers(Grid, *Case.Points, Corner, Corner + Size);
		}
		// InBox counts the point at X Infinity as inside this box, so the odd case expects it too,
		// but not the NaN one.
		ExpectCovers(Grid, *Case.Points, FVector2D(-Infinity, -Infinity), FVector2D(Infinity, Infinity));
		ExpectCovers(Grid, *Case.Points, FVector2D(1e8, 1e8), FVector2D(2e8, 2e8));
		// A grid rebuilt from fewer points forgets the others.
		const TArray<FVector2D> Few = {(*Case.Points)[0], (*Case.Points)[1], (*Case.Points)[2]};
		Grid.Build(Few, 64.0);
		// An index above 2 left over from the first build would fail the validity check.
		ExpectCovers(Grid, Few, FVector2D(-Infinity, -Infinity), FVector2D(Infinity, Infinity));
	}
}

TEST(FYorlPointGridTest, EmptyOrNoNumberBoxesVisitNothing)
{
	const TArray<FVector2D> Points = {FVector2D(0.0, 0.0), FVector2D(10.0, 10.0)};
	FYorlPointGrid Grid;
	Grid.Build(Points, 64.0);
	// In the first box Min X lies above Max X; the others have a NaN in one corner. Here no visit
	// at all is accepted.
	const FVector2D Boxes[][2] = {
	    {FVector2D(5.0, 5.0), FVector2D(-5.0, 20.0)},
	    {FVector2D(NaN, 0.0), FVector2D(20.0, 20.0)},
	    {FVector2D(0.0, 0.0), FVector2D(20.0, NaN)},
	};
	for (const auto& Box : Boxes)
	{
		int32 Visits = 0;
		Grid.ForEachInBox(Box[0], Box[1], [&Visits](int32) { ++Visits; });
		EXPECT_EQ(Visits, 0);
	}

	FYorlPointGrid Empty;
	Empty.Build({}, 64.0);
	int32 Visits = 0;
	Empty.ForEachInBox(FVector2D(-1.0, -1.0), FVector2D(1.0, 1.0), [&Visits](int32) { ++Visits; });
	EXPECT_EQ(Visits, 0);
}
