#pragma once

#include "City/YorlCity.h"
#include "City/YorlTile.h"
#include "YorlTileArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Test cities drawn as pictures in the legend of YorlTileArt.
namespace YorlTilePicture
{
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
			City.Tiles.Add(YorlTileArt::CodeOf(Glyph));
		}
	}
	City.DiagonalMask.SetNumZeroed(City.W * City.H);
	City.JunctionOf.Init(-1, City.W * City.H);
	return City;
}
} // namespace YorlTilePicture
