#pragma once

#include "Actor.h"

// The world director that every level places once: it names the level's city and the sign of its Y axis, and
// completes the level from the city's data when play begins (see YorlLevelSetup).
class AYorlWorldSync : public AActor
{
public:
	// The map id of the level's city, as cities.json names it (any case).
	FString MapId;
	// 1 or -1: the sign that turns the city's map Y into world Y.
	float Sy = 1.f;
	// The level's ground height under the city's roads (cm), measured at begin-play; 0 when it has no city.
	float BaseHeight = 0.f;

	// A plain scene component as the root, where the level places the director and its components attach.
	AYorlWorldSync();

	void BeginPlay() override;
};
