#pragma once

#include "CoreMinimal.h"
#include "Vector2D.h"
#include "YorlPed.h"
#include "YorlPointGrid.h"

struct FYorlCity;

// Keeps the people of the local world a body's width apart, so that a crowd closing on the same point (cops on the
// player, a gang on a door) stands side by side instead of on one spot. Owned by value by FYorlLocalWorld and run
// once a frame after the people have moved.
//
// Costs: one grid of the people's positions, then up to three relaxation passes over it (fewer once one finds
// nobody to push), each a look at the neighbours of everyone, so linear in the people; the grid's storage is kept
// between frames.
class FYorlCrowd
{
public:
	// The room one person takes, map units (60 cm).
	static constexpr double BodyWidth = 9.6;

	// Pushes apart every two people closer than BodyWidth, each by half the overlap; an idle person stands firm and
	// the other takes the whole push. A push is taken only where the pushed one may stand: walkers stay on
	// walkways, nobody is pushed onto a road, water, a lot, a building or out of the city.
	void Spread(TArray<FYorlPed>& Peds, const FYorlCity& City);

	// No one stands within BodyWidth of Point.
	static bool IsFree(const TArray<FYorlPed>& Peds, FVector2D Point);

private:
	// Pushes A and B apart, as far as the ground lets them; false when they stood apart already.
	static bool Separate(FYorlPed& A, FYorlPed& B, int32 Salt, const FYorlCity& City);
	static void Push(FYorlPed& Ped, FVector2D By, const FYorlCity& City);

	TArray<FVector2D> Points;
	FYorlPointGrid Grid;
};
