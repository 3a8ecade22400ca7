#pragma once

#include "City/YorlCity.h"
#include "City/YorlRoads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Test cities drawn as pictures, one character per tile:
//   '.' grass   '#' road   's' sidewalk   '=' crossing   'p' lot or plaza   '~' water   ':' sand   '+' paved
namespace YorlTilePicture
{
inline uint8 CodeOf(char Glyph)
{
	switch (Glyph)
	{
	case '.':
		return YorlTile::Grass;
	case '#':
		return YorlTile::Road;
	case 's':
		return YorlTile::Sidewalk;
	case '=':
		return YorlTile::Crossing;
	case 'p':
		return YorlTile::Pavement;
	case '~':
		return YorlTile::Water;
	case ':':
		return YorlTile::Sand;
	case '+':
		return YorlTile::Paved;
	default:
		ADD_FAILURE() << "no tile code for '" << Glyph << "'";
		return YorlTile::Grass;
	}
}

// A city with map id Id drawn row by row; no junctions, no diagonals.
inline FYorlCity MakeCity(const char* Id, const std::vector<std::string>& Rows)
{
	FYorlCity City;
	City.Id = Id;
	City.H = static_cast<int32>(Rows.size());
	City.W = static_cast<int32>(Rows.front().size());
	for (const std::string& Row : Rows)
	{
		EXPECT_EQ(static_cast<int32>(Row.size()), City.W) << "ragged fixture row";
		for (const char Glyph : Row)
		{
			City.Tiles.Add(CodeOf(Glyph));
		}
	}
	City.DiagonalMask.SetNumZeroed(City.W * City.H);
	City.JunctionOf.Init(-1, City.W * City.H);
	return City;
}
} // namespace YorlTilePicture
