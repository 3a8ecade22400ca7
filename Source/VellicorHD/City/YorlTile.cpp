/*
 * Sorts single tile codes into overlapping classes by plain comparison, so a crossing is road,
 * drivable and flee ground at once.
 */
#include "YorlTile.h"

bool YorlTile::IsRoad(uint8 Code)
{
	return Code == Road || Code == Crossing || (Code >= FirstFurtherRoad && Code <= LastFurtherRoad);
}

bool YorlTile::MayBecomeRoad(uint8 Code)
{
	return Code == Grass || Code == Sidewalk || Code == Pavement || Code == Sand || Code == Paved || Code == Meadow ||
	       Code == Apron;
}

bool YorlTile::IsBlocked(uint8 Code)
{
	return IsRoad(Code) || Code == Water || Code == Outside;
}

bool YorlTile::IsJunctionCode(uint8 Code)
{
	return Code == Road || Code == Crossing;
}

bool YorlTile::IsDriveRoad(uint8 Code)
{
	// The mask clears bit 1, so 3 (binary 11) becomes 1 and matches, while 2 becomes 0 and 9 stays
	// 9.
	return (Code & 0xFD) == 1;
}

bool YorlTile::IsWalkway(uint8 Code)
{
	return Code == Sidewalk || Code == Pavement;
}

bool YorlTile::IsFleeGround(uint8 Code)
{
	return Code == Grass || Code == Sidewalk || Code == Crossing || Code == Pavement || Code == Sand;
}

bool YorlTile::IsBeastGround(uint8 Code)
{
	return Code != Road && Code != Water && Code != Outside;
}
