#include "YorlCrowd.h"

#include "City/YorlCity.h"
#include "City/YorlTile.h"

#include <cmath>

namespace
{
// Relaxation passes a frame: a crowd pressing on one point needs a few to settle.
constexpr int32 SpreadPasses = 3;
// The grid holds the positions before the first pass and the passes push people by up to half a body each, so
// neighbours are looked up this far from where a person stood.
constexpr double SearchReach = (1.0 + 0.5 * SpreadPasses) * FYorlCrowd::BodyWidth;
// Cells of the grid, map units: two bodies wide, so that a look-up visits few people beyond the neighbours.
constexpr double GridCell = 2.0 * FYorlCrowd::BodyWidth;

// Ground a push may move a person onto from From: a walkway from a walkway; otherwise ground that is no water,
// lot, building or road (road only from road), in the city.
bool MayStand(const FYorlCity& City, FVector2D From, FVector2D To)
{
	int32 FromI = 0;
	int32 FromJ = 0;
	int32 ToI = 0;
	int32 ToJ = 0;
	if (!City.CellOf(To, ToI, ToJ))
	{
		return false;
	}
	const bool bFromInside = City.CellOf(From, FromI, FromJ);
	if (bFromInside && FromI == ToI && FromJ == ToJ)
	{
		return true;
	}
	if (bFromInside && City.IsWalkwayAt(FromI, FromJ))
	{
		return City.IsWalkwayAt(ToI, ToJ);
	}
	const uint8 Code = City.CodeAt(ToI, ToJ);
	const bool bFromRoad = bFromInside && City.IsDriveRoadAt(FromI, FromJ);
	return Code != YorlTile::Water && Code != YorlTile::Outside && !City.IsOnLot(ToI, ToJ) &&
	       !City.IsUnderBuilding(ToI, ToJ) && (bFromRoad || !YorlTile::IsDriveRoad(Code));
}
} // namespace

bool FYorlCrowd::IsFree(const TArray<FYorlPed>& Peds, FVector2D Point)
{
	return !Peds.ContainsByPredicate([Point](const FYorlPed& Ped)
	                                 { return FVector2D::DistSquared(Ped.Position(), Point) < BodyWidth * BodyWidth; });
}

void FYorlCrowd::Spread(TArray<FYorlPed>& Peds, const FYorlCity& City)
{
	Points.Reset();
	for (const FYorlPed& Ped : Peds)
	{
		Points.Add(Ped.Position());
	}
	Grid.Build(Points, GridCell);
	bool bPushed = true;
	for (int32 Pass = 0; Pass < SpreadPasses && bPushed; ++Pass)
	{
		bPushed = false;
		for (int32 Index = 0; Index < Peds.Num(); ++Index)
		{
			const FVector2D Reach(SearchReach, SearchReach);
			Grid.ForEachInBox(Points[Index] - Reach, Points[Index] + Reach,
			                  [&](int32 Other)
			                  {
				                  if (Other > Index)
				                  {
					                  bPushed = Separate(Peds[Index], Peds[Other], Index + Other, City) || bPushed;
				                  }
			                  });
		}
	}
}

bool FYorlCrowd::Separate(FYorlPed& A, FYorlPed& B, int32 Salt, const FYorlCity& City)
{
	const FVector2D Offset = B.Position() - A.Position();
	const double DistanceSquared = Offset.SizeSquared();
	if (DistanceSquared >= BodyWidth * BodyWidth || (A.bIdle && B.bIdle))
	{
		return false;
	}
	const double Distance = std::sqrt(DistanceSquared);
	// Two on one spot part along a direction of their own, the same in every run.
	const FVector2D Apart = Distance > 1e-6 ? Offset / Distance : FVector2D(std::cos(Salt * 2.4), std::sin(Salt * 2.4));
	const double Overlap = BodyWidth - Distance;
	const double ShareOfA = A.bIdle ? 0.0 : (B.bIdle ? 1.0 : 0.5);
	Push(A, Apart * (-Overlap * ShareOfA), City);
	Push(B, Apart * (Overlap * (1.0 - ShareOfA)), City);
	return true;
}

void FYorlCrowd::Push(FYorlPed& Ped, FVector2D By, const FYorlCity& City)
{
	const FVector2D To = Ped.Position() + By;
	if (!By.IsZero() && MayStand(City, Ped.Position(), To))
	{
		Ped.X = To.X;
		Ped.Y = To.Y;
	}
}
