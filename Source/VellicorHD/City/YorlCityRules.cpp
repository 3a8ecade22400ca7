#include "YorlCityRules.h"

namespace
{
// MapId, lot depth, lot start, front lawns, beasts.
const FYorlCityRules Rules[] = {
    {"zaziroradoz", 4, 2, false, false},    {"yorlwood", 4, 2, false, false},  {"florida", 4, 2, false, false},
    {"oceana", 4, 2, false, false},         {"vegas", 5, 2, false, false},     {"oldvegas", 5, 2, false, false},
    {"burbs", 3, 3, true, false},           {"theflats", 3, 3, true, false},   {"route66", 3, 3, true, false},
    {"vegas_outskirts", 3, 3, true, false}, {"lostvalley", 0, 0, false, true}, {"wildwood", 0, 0, false, true},
};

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
