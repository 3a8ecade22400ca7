#include "City/YorlTile.h"

#include <gtest/gtest.h>

// Every code against the classes the game gives it: road for the passes (R), may become road (M), blocked for
// the blocks (B), junction (J), road for cars (D), walkway (W), flee ground (F), beast ground (S).
TEST(YorlTileTest, EveryCodeFallsInTheClassesOfTheTileTable)
{
	struct FRow
	{
		int32 First;
		int32 Last;
		const char* Classes;
	};
	const FRow Rows[] = {
	    {0, 0, "M F S"},   {1, 1, "R B J D"}, {2, 2, "M W F S"}, {3, 3, "R B J D F S"},
	    {4, 4, "M W F S"}, {5, 5, "B"},       {6, 6, "M F S"},   {7, 7, "M S"},
	    {8, 12, "R B S"},  {13, 14, "M S"},   {15, 254, "S"},    {255, 255, "B"},
	};
	for (const FRow& Row : Rows)
	{
		for (int32 Code = Row.First; Code <= Row.Last; ++Code)
		{
			const uint8 C = static_cast<uint8>(Code);
			std::string Classes;
			const std::pair<char, bool> Flags[] = {
			    {'R', YorlTile::IsRoad(C)},         {'M', YorlTile::MayBecomeRoad(C)}, {'B', YorlTile::IsBlocked(C)},
			    {'J', YorlTile::IsJunctionCode(C)}, {'D', YorlTile::IsDriveRoad(C)},   {'W', YorlTile::IsWalkway(C)},
			    {'F', YorlTile::IsFleeGround(C)},   {'S', YorlTile::IsBeastGround(C)},
			};
			for (const auto& [Letter, bSet] : Flags)
			{
				if (bSet)
				{
					Classes += Classes.empty() ? std::string(1, Letter) : std::string(" ") + Letter;
				}
			}
			EXPECT_EQ(Classes, Row.Classes) << "code " << Code;
		}
	}
}
