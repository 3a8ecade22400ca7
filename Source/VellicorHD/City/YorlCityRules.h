#pragma once

#include "CoreMinimal.h"

// The rules that depend on a city's map id, one row per city that has any: where the road passes cut lots and
// where beasts roam, which ambience the level plays and which ground its planes become. Map ids compare without regard
// to case; an id with no row gets the neutral rules (no lots, no beasts). The table is constant; a lookup walks its few
// rows.
struct FYorlCityRules
{
	const char* MapId = "";
	// Cells from the road to the back of a lot; 0 in cities without lots.
	int32 LotDepth = 0;
	// The road distance of a lot's front row.
	int32 LotStart = 0;
	// The cells between a lot and its road become grass.
	bool bFrontLawns = false;
	// Beasts spawn around the player.
	bool bBeasts = false;
	// The level plays the wind ambience instead of the city's.
	bool bWindAmbience = false;
	// Inland ground planes are sand instead of grass.
	bool bSandGround = false;

	bool HasLots() const { return LotDepth > 0; }

	// The rules of MapId, or the neutral rules.
	static const FYorlCityRules& Of(const FString& MapId);
};
