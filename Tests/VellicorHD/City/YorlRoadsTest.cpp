#include "City/YorlRoads.h"
#include "City/YorlCity.h"
#include "YorlTileArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using YorlTileArt::CodeOf;
using YorlTileArt::GlyphOf;
using YorlTileArt::MakeCity;

using FPicture = std::vector<std::string>;

FPicture Draw(const FYorlCity& City)
{
	FPicture Rows;
	for (int32 Y = 0; Y < City.H; ++Y)
	{
		std::string Row;
		for (int32 X = 0; X < City.W; ++X)
		{
			Row += GlyphOf(City.Tiles[Y * City.W + X]);
		}
		Rows.push_back(Row);
	}
	return Rows;
}

// A picture of Width columns: Fill everywhere, with Bands of Glyph rows or columns drawn over it.
FPicture Blank(int32 Width, int32 Height, char Fill = '.')
{
	return FPicture(static_cast<size_t>(Height), std::string(static_cast<size_t>(Width), Fill));
}

void DrawRow(FPicture& Rows, int32 Y, char Glyph, int32 From = 0, int32 To = -1)
{
	const int32 Last = To < 0 ? static_cast<int32>(Rows[Y].size()) - 1 : To;
	for (int32 X = From; X <= Last; ++X)
	{
		Rows[Y][X] = Glyph;
	}
}

void DrawColumn(FPicture& Rows, int32 X, char Glyph)
{
	for (std::string& Row : Rows)
	{
		Row[X] = Glyph;
	}
}

FYorlBuilding BuildingOverCells(int32 X, int32 Y, int32 W, int32 H)
{
	FYorlBuilding Building;
	Building.X = X * 32.f;
	Building.Y = Y * 32.f;
	Building.W = W * 32.f;
	Building.H = H * 32.f;
	return Building;
}

int32 CountCode(const FYorlCity& City, uint8 Code)
{
	int32 Count = 0;
	for (const uint8 Tile : City.Tiles)
	{
		Count += Tile == Code ? 1 : 0;
	}
	return Count;
}

bool SameLot(const FYorlCity::FLot& A, const FYorlCity::FLot& B)
{
	return A.X == B.X && A.Y == B.Y && A.SizeX == B.SizeX && A.SizeY == B.SizeY && A.DirX == B.DirX &&
	       A.DirY == B.DirY && A.Width == B.Width && A.Depth == B.Depth;
}

// A road four rows wide across a 24-column grid, with grass above and below.
FPicture FourWideRoad()
{
	FPicture Rows = Blank(24, 8);
	for (int32 Y = 2; Y <= 5; ++Y)
	{
		DrawRow(Rows, Y, '#');
	}
	return Rows;
}
} // namespace

TEST(YorlRoadsStraighten, StraightRoadKeepsItsCellsAndLosesShortBumps)
{
	FPicture Rows = FourWideRoad();
	DrawRow(Rows, 1, '#', 8, 12); // a bump five cells long on the upper edge
	DrawRow(Rows, 3, '=', 0, 3);  // a crossing marking keeps its code
	FYorlCity City = MakeCity("lostvalley", Rows);

	YorlRoads::Straighten(City);

	FPicture Expected = FourWideRoad();
	DrawRow(Expected, 1, 's', 8, 12);
	DrawRow(Expected, 3, '=', 0, 3);
	EXPECT_EQ(Draw(City), Expected);
	ASSERT_EQ(City.DiagonalMask.Num(), City.W * City.H);
	EXPECT_EQ(std::count(City.DiagonalMask.begin(), City.DiagonalMask.end(), 1), 0);
}

TEST(YorlRoadsStraighten, BandEndsTakeTheUpperMiddleOfTheirShorterWindow)
{
	// A band of exactly sixteen columns with a bump on its lower edge over the last four. Near the end the
	// windows hold an even number of segments, and the upper middle keeps the bump from the second column on.
	FPicture Rows = Blank(16, 8);
	for (int32 Y = 2; Y <= 5; ++Y)
	{
		DrawRow(Rows, Y, '#');
	}
	DrawRow(Rows, 6, '#', 12, 15);
	FYorlCity City = MakeCity("lostvalley", Rows);

	YorlRoads::Straighten(City);

	FPicture Expected = Rows;
	Expected[6][12] = 's';
	EXPECT_EQ(Draw(City), Expected);
}

TEST(YorlRoadsStraighten, GapInsideABandIsPavedOnlyWhereNothingStands)
{
	struct FCase
	{
		const char* Name;
		char GapGlyph;
		bool bBuildingOverGap;
		char Expected;
	};
	const FCase Cases[] = {
	    {"grass gap", '.', false, '#'},
	    {"sand gap", ':', false, '#'},
	    {"grass gap under a building", '.', true, '.'},
	    {"water gap", '~', false, '~'},
	    {"other ground gap", 'x', false, 'x'},
	};
	for (const FCase& Case : Cases)
	{
		FPicture Rows = FourWideRoad();
		Rows[3][15] = Case.GapGlyph;
		FYorlCity City = MakeCity("lostvalley", Rows);
		if (Case.bBuildingOverGap)
		{
			City.Buildings.Add(BuildingOverCells(15, 3, 1, 1));
		}

		YorlRoads::Straighten(City);

		FPicture Expected = FourWideRoad();
		Expected[3][15] = Case.Expected;
		EXPECT_EQ(Draw(City), Expected) << Case.Name;
	}
}

TEST(YorlRoadsStraighten, RoadShorterThanSixteenCellsBecomesSidewalk)
{
	struct FCase
	{
		int32 Length;
		char Expected;
	};
	for (const FCase Case : {FCase{15, 's'}, FCase{16, '#'}})
	{
		FPicture Rows = Blank(20, 6);
		DrawRow(Rows, 2, '#', 2, 1 + Case.Length);
		DrawRow(Rows, 3, '#', 2, 1 + Case.Length);
		FYorlCity City = MakeCity("lostvalley", Rows);

		YorlRoads::Straighten(City);

		FPicture Expected = Blank(20, 6);
		DrawRow(Expected, 2, Case.Expected, 2, 1 + Case.Length);
		DrawRow(Expected, 3, Case.Expected, 2, 1 + Case.Length);
		EXPECT_EQ(Draw(City), Expected) << "length " << Case.Length;
	}
}

TEST(YorlRoadsStraighten, DiagonalRoadNeverFormsABandButAGentleSlopeDoes)
{
	// A road Width cells across that steps one row down every Run columns. Its column segments overlap, so
	// without the diagonal test every one of them would chain into a band and stay road.
	struct FCase
	{
		const char* Name;
		int32 Run;
		int32 Width;
		int32 Length;
		bool bKept;
	};
	const FCase Cases[] = {
	    {"45 degrees, five wide", 1, 5, 24, false},
	    {"a row every seven columns", 7, 2, 49, false},
	    // About 7 degrees off the x axis: too close to the grid axis to count as diagonal.
	    {"a row every eight columns", 8, 2, 56, true},
	    // Rows of 21 road cells are longer than a diagonal piece's runs may be.
	    {"three wide, a row every seven columns", 7, 3, 49, true},
	};
	for (const FCase& Case : Cases)
	{
		FPicture Rows = Blank(Case.Length + 8, 2 + Case.Length / Case.Run + Case.Width + 2);
		for (int32 Along = 0; Along < Case.Length; ++Along)
		{
			for (int32 Across = 0; Across < Case.Width; ++Across)
			{
				Rows[2 + Along / Case.Run + Across][4 + Along] = '#';
			}
		}
		FYorlCity City = MakeCity("lostvalley", Rows);

		YorlRoads::Straighten(City);

		FPicture Expected = Rows;
		for (std::string& Row : Expected)
		{
			std::replace(Row.begin(), Row.end(), '#', Case.bKept ? '#' : 's');
		}
		EXPECT_EQ(Draw(City), Expected) << Case.Name;
	}
}

TEST(YorlRoadsStraighten, CrossingStraightRoadsKeepTheirShape)
{
	FPicture Rows = Blank(24, 24);
	DrawRow(Rows, 10, '#');
	DrawRow(Rows, 11, '#');
	DrawColumn(Rows, 5, '#');
	DrawColumn(Rows, 6, '#');
	FYorlCity City = MakeCity("lostvalley", Rows);

	YorlRoads::Straighten(City);

	EXPECT_EQ(Draw(City), Rows);
}

TEST(YorlRoadsStraighten, InvalidGridIsLeftUntouched)
{
	FYorlCity City = MakeCity("lostvalley", FourWideRoad());
	City.Tiles.RemoveAt(0);
	const TArray<uint8> Before = City.Tiles;

	YorlRoads::Straighten(City);

	EXPECT_EQ(City.Tiles, Before);
}

TEST(YorlRoadsLayBlocks, LotsFillAStretchAlongTheRoad)
{
	// The road along the top; the lots start at distance 2 and are four deep, so rows 2 to 5 are lots and
	// rows 6 and 7 lie deep inside the block (component 0, grass; sand stays sand).
	struct FCase
	{
		int32 Width;
		std::vector<FYorlCity::FLot> Lots;
		const char* LeftOver; // the row pattern of rows 2 to 5
	};
	const FCase Cases[] = {
	    {6, {{0, 2, 4, 4, 0, -1, 4, 4}, {4, 2, 2, 4, 0, -1, 2, 4}}, "pppppp"},
	    {5, {{0, 2, 4, 4, 0, -1, 4, 4}}, "pppp+"},
	};
	for (const FCase& Case : Cases)
	{
		FPicture Rows = Blank(Case.Width, 8, '+');
		DrawRow(Rows, 0, '#');
		Rows[7][1] = ':';
		FYorlCity City = MakeCity("ZaziroRadoz", Rows);

		YorlRoads::LayBlocks(City);

		FPicture Expected = Blank(Case.Width, 8);
		DrawRow(Expected, 0, '#');
		DrawRow(Expected, 1, 's');
		for (int32 Y = 2; Y <= 5; ++Y)
		{
			Expected[Y] = Case.LeftOver;
		}
		Expected[7][1] = ':';
		EXPECT_EQ(Draw(City), Expected) << "width " << Case.Width;
		ASSERT_EQ(City.Lots.Num(), static_cast<int32>(Case.Lots.size())) << "width " << Case.Width;
		for (int32 Index = 0; Index < City.Lots.Num(); ++Index)
		{
			EXPECT_TRUE(SameLot(City.Lots[Index], Case.Lots[Index])) << "width " << Case.Width << " lot " << Index;
		}
	}
}

TEST(YorlRoadsLayBlocks, FrontLawnCitiesStartDeeperWithGrassBeforeEachLot)
{
	FPicture Rows = Blank(8, 8, '+');
	DrawColumn(Rows, 7, '#');
	FYorlCity City = MakeCity("burbs", Rows);

	YorlRoads::LayBlocks(City);

	// The road on the right: sidewalk, a lawn at distance 2, lots three deep at distances 3 to 5, then the
	// block's depth from distance 6 (component 0, grass).
	EXPECT_EQ(Draw(City), FPicture(8, "..ppp.s#"));
	ASSERT_EQ(City.Lots.Num(), 2);
	EXPECT_TRUE(SameLot(City.Lots[0], {2, 0, 3, 4, 1, 0, 4, 3}));
	EXPECT_TRUE(SameLot(City.Lots[1], {2, 4, 3, 4, 1, 0, 4, 3}));
}

TEST(YorlRoadsLayBlocks, EachLotCityLaysItsOwnDepthAndTheOthersNone)
{
	// A road along the top of a block four cells wide: the first lot starts at the city's start distance, runs
	// its depth away from the road and, in the cities with front lawns, has grass in front of it.
	struct FCase
	{
		const char* Id;
		int32 Depth; // 0: no lots, and the city is left as it is
		int32 Start;
		bool bLawns;
	};
	const FCase Cases[] = {
	    {"zaziroradoz", 4, 2, false},    {"yorlwood", 4, 2, false},   {"florida", 4, 2, false},
	    {"oceana", 4, 2, false},         {"vegas", 5, 2, false},      {"OldVegas", 5, 2, false},
	    {"burbs", 3, 3, true},           {"theflats", 3, 3, true},    {"route66", 3, 3, true},
	    {"vegas_outskirts", 3, 3, true}, {"lostvalley", 0, 0, false}, {"LOSTVALLEY", 0, 0, false},
	    {"highway", 0, 0, false},        {"", 0, 0, false},
	};
	FPicture Rows = Blank(4, 10, '+');
	DrawRow(Rows, 0, '#');
	for (const FCase& Case : Cases)
	{
		FYorlCity City = MakeCity(Case.Id, Rows);

		YorlRoads::LayBlocks(City);

		if (Case.Depth == 0)
		{
			EXPECT_EQ(Draw(City), Rows) << Case.Id;
			EXPECT_TRUE(City.Lots.IsEmpty()) << Case.Id;
			continue;
		}
		ASSERT_FALSE(City.Lots.IsEmpty()) << Case.Id;
		EXPECT_TRUE(SameLot(City.Lots[0], {0, Case.Start, 4, Case.Depth, 0, -1, 4, Case.Depth})) << Case.Id;
		EXPECT_EQ(City.Tiles[1 * City.W], YorlTile::Sidewalk) << Case.Id;
		EXPECT_EQ(City.Tiles[(Case.Start - 1) * City.W], Case.bLawns ? YorlTile::Grass : YorlTile::Sidewalk) << Case.Id;
	}
}

TEST(YorlRoadsLayBlocks, BuildingsKeepSidewalksAndLotsAway)
{
	FPicture Rows = Blank(10, 8, '+');
	DrawRow(Rows, 0, '#');
	FYorlCity City = MakeCity("yorlwood", Rows);
	City.Buildings.Add(BuildingOverCells(8, 2, 1, 1)); // grown by one: columns 7 to 9, rows 1 to 3

	YorlRoads::LayBlocks(City);

	const FPicture Expected = {
	    "##########", "sssssss+++", "ppppppp+++", "ppppppp+++", "ppppppp+++", "ppppppp+++", "..........", "..........",
	};
	EXPECT_EQ(Draw(City), Expected);
	ASSERT_EQ(City.Lots.Num(), 2);
	EXPECT_EQ(City.Lots[0].Width, 4);
	EXPECT_EQ(City.Lots[1].Width, 3);
}

TEST(YorlRoadsLayBlocks, BlockDepthsAlternateGrassAndPlazaByComponent)
{
	// Eight one-cell-wide blocks between water, numbered 0 to 7 from the left; too narrow for lots, so only
	// their depths (distance 6 and beyond) are filled: components 1 and 7 get plaza, the others grass.
	FPicture Rows = Blank(15, 8, '+');
	for (int32 X = 1; X < 15; X += 2)
	{
		DrawColumn(Rows, X, '~');
	}
	DrawRow(Rows, 0, '#');
	Rows[7][2] = ':';
	FYorlCity City = MakeCity("oceana", Rows);

	YorlRoads::LayBlocks(City);

	const FPicture Expected = {
	    "###############", "s~s~s~s~s~s~s~s", "+~+~+~+~+~+~+~+", "+~+~+~+~+~+~+~+",
	    "+~+~+~+~+~+~+~+", "+~+~+~+~+~+~+~+", ".~p~.~.~.~.~.~p", ".~:~.~.~.~.~.~p",
	};
	EXPECT_EQ(Draw(City), Expected);
	EXPECT_TRUE(City.Lots.IsEmpty());
}

TEST(YorlRoadsLayBlocks, DiagonalRoadCellsSeedNoSidewalk)
{
	FPicture Rows = Blank(6, 8, '+');
	DrawRow(Rows, 0, '#');
	FYorlCity City = MakeCity("vegas", Rows);
	for (int32 X = 0; X < City.W; ++X)
	{
		City.DiagonalMask[X] = 1;
	}

	YorlRoads::LayBlocks(City);

	EXPECT_EQ(CountCode(City, YorlTile::Sidewalk), 0);
	EXPECT_TRUE(City.Lots.IsEmpty());
}

TEST(YorlRoadsFindJunctions, TwoWideCrossingMakesOneJunction)
{
	FPicture Rows = Blank(10, 10);
	DrawRow(Rows, 3, '#');
	DrawRow(Rows, 4, '=');
	DrawColumn(Rows, 5, '#');
	DrawColumn(Rows, 6, '#');
	FYorlCity City = MakeCity("lostvalley", Rows);

	YorlRoads::FindJunctions(City);

	ASSERT_EQ(City.Junctions.Num(), 1);
	const FYorlCity::FJunction& Junction = City.Junctions[0];
	EXPECT_EQ(Junction.MinX, 5);
	EXPECT_EQ(Junction.MinY, 3);
	EXPECT_EQ(Junction.MaxX, 6);
	EXPECT_EQ(Junction.MaxY, 4);
	ASSERT_EQ(City.JunctionOf.Num(), City.W * City.H);
	for (int32 Cell = 0; Cell < City.JunctionOf.Num(); ++Cell)
	{
		const int32 X = Cell % City.W;
		const int32 Y = Cell / City.W;
		const bool bInside = X >= 5 && X <= 6 && Y >= 3 && Y <= 4;
		EXPECT_EQ(City.JunctionOf[Cell], bInside ? 0 : -1) << X << "," << Y;
	}
}

TEST(YorlRoadsFindJunctions, WideRoadsBorderCrossingsAndOtherRoadKindsMakeNone)
{
	struct FCase
	{
		const char* Name;
		FPicture Rows;
	};
	FPicture WideRoad = Blank(20, 7);
	for (int32 Y = 2; Y <= 4; ++Y)
	{
		DrawRow(WideRoad, Y, '#');
	}
	FPicture BorderCrossing = Blank(10, 10);
	DrawRow(BorderCrossing, 0, '#');
	DrawColumn(BorderCrossing, 4, '#');
	FPicture FurtherRoadKind = Blank(10, 10);
	DrawRow(FurtherRoadKind, 4, '8');
	DrawColumn(FurtherRoadKind, 4, '8');
	FPicture MarkedDiagonal = Blank(10, 10);
	DrawRow(MarkedDiagonal, 4, '#');
	DrawColumn(MarkedDiagonal, 4, '#');
	const FCase Cases[] = {
	    {"three-wide road", WideRoad},
	    {"crossing on the border", BorderCrossing},
	    {"further road kind", FurtherRoadKind},
	    {"marked diagonal", MarkedDiagonal},
	};
	for (const FCase& Case : Cases)
	{
		FYorlCity City = MakeCity("lostvalley", Case.Rows);
		if (std::string(Case.Name) == "marked diagonal")
		{
			City.DiagonalMask[4 * City.W + 4] = 1;
		}

		YorlRoads::FindJunctions(City);

		EXPECT_TRUE(City.Junctions.IsEmpty()) << Case.Name;
		EXPECT_EQ(std::count(City.JunctionOf.begin(), City.JunctionOf.end(), -1), City.W * City.H) << Case.Name;
	}
}

TEST(YorlRoadsFindJunctions, JunctionsAreNumberedInCellOrderWithTheirPhases)
{
	// One-cell roads crossing at (1, 1), (10, 1), (5, 7), (10, 7), (1, 20), (5, 20)...
	FPicture Rows = Blank(12, 22);
	for (const int32 Y : {1, 7, 20})
	{
		DrawRow(Rows, Y, '#');
	}
	for (const int32 X : {1, 5, 10})
	{
		DrawColumn(Rows, X, '#');
	}
	FYorlCity City = MakeCity("lostvalley", Rows);

	YorlRoads::FindJunctions(City);

	struct FExpected
	{
		int32 X;
		int32 Y;
		float Phase;
	};
	const FExpected Expected[] = {
	    {1, 1, 14.f},  {5, 1, -1.f},  {10, 1, -1.f}, {1, 7, -1.f},   {5, 7, 8.f},
	    {10, 7, -1.f}, {1, 20, -1.f}, {5, 20, -1.f}, {10, 20, 10.f},
	};
	ASSERT_EQ(City.Junctions.Num(), 9);
	for (int32 Index = 0; Index < 9; ++Index)
	{
		const FYorlCity::FJunction& Junction = City.Junctions[Index];
		EXPECT_EQ(Junction.MinX, Expected[Index].X) << Index;
		EXPECT_EQ(Junction.MinY, Expected[Index].Y) << Index;
		EXPECT_EQ(Junction.MaxX, Expected[Index].X) << Index;
		EXPECT_EQ(Junction.MaxY, Expected[Index].Y) << Index;
		EXPECT_EQ(City.JunctionOf[Expected[Index].Y * City.W + Expected[Index].X], Index);
		if (Expected[Index].Phase >= 0.f)
		{
			EXPECT_EQ(Junction.Phase, Expected[Index].Phase) << Index;
		}
		EXPECT_GE(Junction.Phase, 0.f);
		EXPECT_LE(Junction.Phase, 19.f);
	}
}

TEST(YorlRoadsFindJunctions, CellsNeverNameAJunctionBeyondTheIndexRange)
{
	// One-cell roads on every odd row and column cross at about 39,600 cells, more junctions than a 16-bit
	// index can name: the ones past the range get none, and every cell names the junction that covers it.
	FPicture Rows = Blank(400, 400);
	for (int32 Line = 1; Line < 400; Line += 2)
	{
		DrawRow(Rows, Line, '#');
		DrawColumn(Rows, Line, '#');
	}
	FYorlCity City = MakeCity("lostvalley", Rows);

	YorlRoads::FindJunctions(City);

	EXPECT_EQ(City.Junctions.Num(), 32768);
	int32 Named = 0;
	for (int32 Cell = 0; Cell < City.JunctionOf.Num(); ++Cell)
	{
		const int32 Index = City.JunctionOf[Cell];
		if (Index == -1)
		{
			continue;
		}
		ASSERT_TRUE(City.Junctions.IsValidIndex(Index)) << Cell;
		const FYorlCity::FJunction& Junction = City.Junctions[Index];
		ASSERT_EQ(Junction.MinX, Cell % City.W) << Cell;
		ASSERT_EQ(Junction.MinY, Cell / City.W) << Cell;
		++Named;
	}
	EXPECT_EQ(Named, 32768);
}

TEST(YorlRoadsSignal, CycleGivesEachDirectionGreenAmberAndRed)
{
	FYorlCity City;
	FYorlCity::FJunction Junction;
	Junction.Phase = 14.f;
	City.Junctions.Add(Junction);

	struct FCase
	{
		double CyclePoint; // Phase + time, modulo 20
		int32 AlongX;
		int32 AlongY;
	};
	const FCase Cases[] = {
	    {0.0, YorlRoads::Green, YorlRoads::Red},  {7.9, YorlRoads::Green, YorlRoads::Red},
	    {9.0, YorlRoads::Amber, YorlRoads::Red},  {10.0, YorlRoads::Red, YorlRoads::Green},
	    {18.5, YorlRoads::Red, YorlRoads::Amber}, {19.9, YorlRoads::Red, YorlRoads::Amber},
	};
	for (const FCase& Case : Cases)
	{
		for (const double Cycles : {0.0, 20.0, 400.0})
		{
			const double Time = Case.CyclePoint - Junction.Phase + 20.0 + Cycles;
			EXPECT_EQ(YorlRoads::Signal(City, 0, true, Time), Case.AlongX) << Case.CyclePoint;
			EXPECT_EQ(YorlRoads::Signal(City, 0, false, Time), Case.AlongY) << Case.CyclePoint;
		}
	}
}

TEST(YorlRoadsSignal, IndexWithoutAJunctionIsGreen)
{
	FYorlCity City;
	City.Junctions.Add(FYorlCity::FJunction{});
	for (const int32 Index : {-1, 1, 32767})
	{
		for (const bool bAlongX : {true, false})
		{
			EXPECT_EQ(YorlRoads::Signal(City, Index, bAlongX, 15.0), YorlRoads::Green) << Index;
		}
	}
}
