/*
 * Plans where a city's traffic-light poles stand, reading the tile map without touching the level.
 * Poles walks the junctions in index order, tries the four cells diagonally outside each junction
 * box, and keeps a corner if TakesAPole accepts its ground and no other junction's pole is near.
 * The result depends on that order, because the earlier junction keeps a contested spot.
 * LampOffset later works from the corner number stored in each pole.
 */
#include "YorlSignalsPlan.h"

#include "YorlCity.h"
#include "YorlRoads.h"

namespace
{
constexpr float CellCm = 200.f;
// A junction's corner this close to another junction's pole shares that pole (900 cm, squared).
constexpr float MinPoleSpacingSquared = 810000.f;
constexpr float LampOffsetCm = 18.f;

bool TakesAPole(const FYorlCity& City, int32 X, int32 Y)
{
	if (X < 0 || Y < 0 || X >= City.W || Y >= City.H)
	{
		return false;
	}
	const uint8 Code = City.Tiles[Y * City.W + X];
	return Code == YorlTile::Sidewalk || Code == YorlTile::Pavement;
}
} // namespace

FVector2D YorlSignalsPlan::FPole::LampOffset(bool bAlongX, float Sy) const
{
	if (bAlongX)
	{
		// Corners 0 and 2 lie on the smaller-x side, so their lamps shift by +18 cm, toward the
		// junction.
		return FVector2D(Corner == 0 || Corner == 2 ? LampOffsetCm : -LampOffsetCm, 0.0);
	}
	return FVector2D(0.0, (Corner == 0 || Corner == 1 ? LampOffsetCm : -LampOffsetCm) * Sy);
}

TArray<YorlSignalsPlan::FPole> YorlSignalsPlan::Poles(const FYorlCity& City, float Sy)
{
	TArray<FPole> Placed;
	// TakesAPole indexes Tiles by W and H, so a map of another size gets no poles.
	if (City.Tiles.Num() != City.W * City.H)
	{
		return Placed;
	}
	for (int32 Index = 0; Index < City.Junctions.Num(); ++Index)
	{
		const FYorlCity::FJunction& Junction = City.Junctions[Index];
		const FIntPoint Corners[] = {
		    FIntPoint(Junction.MinX - 1, Junction.MinY - 1), FIntPoint(Junction.MaxX + 1, Junction.MinY - 1),
		    FIntPoint(Junction.MinX - 1, Junction.MaxY + 1), FIntPoint(Junction.MaxX + 1, Junction.MaxY + 1)};
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			const FIntPoint Cell = Corners[Corner];
			if (!TakesAPole(City, Cell.X, Cell.Y))
			{
				continue;
			}
			const FVector2D Point(Cell.X * CellCm + CellCm / 2.f, Cell.Y * CellCm + CellCm / 2.f);
			const bool bShared = Placed.ContainsByPredicate(
			    [&](const FPole& Other)
			    {
				    // Multiplying by Sy, which is 1 or -1, undoes the sign stored in Pos and
				    // compares both points in map space.
				    const FVector2D OtherPoint(Other.Pos.X, Other.Pos.Y * Sy);
				    return Other.Junction != Index && FVector2D::DistSquared(Point, OtherPoint) < MinPoleSpacingSquared;
			    });
			if (!bShared)
			{
				Placed.Add(FPole{FVector2D(Point.X, Point.Y * Sy), Index, Corner});
			}
		}
	}
	return Placed;
}
