#pragma once

#include "City/YorlCity.h"
#include "City/YorlTile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Fixture cities are drawn as ASCII art, one character per tile code, the first row at y = 0. Every fixture
// draws with this one legend:
//   '.' grass  '#' road  's' sidewalk  '=' crossing  'p' lot or plaza pavement  '~' water  ':' sand  '+' paved
//   '8' further road  'x' other ground  'o' outside
namespace YorlTileArt
{
struct FGlyph
{
	char Glyph;
	uint8 Code;
};

inline constexpr FGlyph Glyphs[] = {
    {'.', YorlTile::Grass},
    {'#', YorlTile::Road},
    {'s', YorlTile::Sidewalk},
    {'=', YorlTile::Crossing},
    {'p', YorlTile::Pavement},
    {'~', YorlTile::Water},
    {':', YorlTile::Sand},
    {'+', YorlTile::Paved},
    {'8', YorlTile::FirstFurtherRoad},
    {'x', YorlTile::FirstOtherGround},
    {'o', YorlTile::Outside},
};

inline uint8 CodeOf(char Glyph)
{
	for (const FGlyph& Entry : Glyphs)
	{
		if (Entry.Glyph == Glyph)
		{
			return Entry.Code;
		}
	}
	ADD_FAILURE() << "no tile code for '" << Glyph << "'";
	return YorlTile::Grass;
}

inline char GlyphOf(uint8 Code)
{
	for (const FGlyph& Entry : Glyphs)
	{
		if (Entry.Code == Code)
		{
			return Entry.Glyph;
		}
	}
	return '?';
}

// A city with map id Id drawn row by row, as the loader leaves it after straightening: DiagonalMask sized and clear,
// no junctions yet (JunctionOf all -1).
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
} // namespace YorlTileArt
