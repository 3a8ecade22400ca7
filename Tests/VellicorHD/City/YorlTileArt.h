#pragma once

#include "City/YorlTile.h"

#include <gtest/gtest.h>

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
} // namespace YorlTileArt
