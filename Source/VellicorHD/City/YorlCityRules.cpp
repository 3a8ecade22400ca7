/*
 * Looks up a map id's row in a constant table, first match first. The result refers to static
 * data, so callers may keep it for the whole run.
 */
#include "YorlCityRules.h"

namespace
{
// MapId, lot depth, lot start, front lawns, beasts, wind ambience, sand ground.
const FYorlCityRules Rules[] = {
    {"zaziroradoz", 4, 2, false, false, false, false}, {"yorlwood", 4, 2, false, false, true, false},
    {"florida", 4, 2, false, false, false, false},     {"oceana", 4, 2, false, false, false, false},
    {"vegas", 5, 2, false, false, false, true},        {"oldvegas", 5, 2, false, false, false, true},
    {"burbs", 3, 3, true, false, false, false},        {"theflats", 3, 3, true, false, false, false},
    {"route66", 3, 3, true, false, true, true},        {"vegas_outskirts", 3, 3, true, false, false, true},
    {"lostvalley", 0, 0, false, true, true, false},    {"wildwood", 0, 0, false, true, true, false},
    {"openwater", 0, 0, false, false, true, false},    {"thedeep", 0, 0, false, false, true, false},
    {"highway", 0, 0, false, false, true, false},      {"freeway", 0, 0, false, false, true, false},
};

// Takes the header's defaults, so LotDepth is 0 and HasLots is false. Its MapId is empty, so the
// id that was asked for cannot be read back from the result.
const FYorlCityRules Neutral;
} // namespace

const FYorlCityRules& FYorlCityRules::Of(const FString& MapId)
{
	for (const FYorlCityRules& Row : Rules)
	{
		if (MapId == Row.MapId)
		{
			return Row;
		}
	}
	return Neutral;
}
