/*
 * Holds the beast rows and finds one by its kind, turning away names without the shared prefix
 * before comparing any row.
 */
#include "YorlBeast.h"

// WeightSum must equal these weights: 3 + 2 + 1 + 1 + 2 + 0.4 = 9.4. IsRex relies on the last
// row's place.
const FYorlBeast FYorlBeast::Table[6] = {
    {"dino_compy", 20.f, 70.f, 3.f, false, 0.f, 0.f, 0.f},
    {"dino_trike", 220.f, 45.f, 2.f, false, 90.f, 14.f, 1.6f},
    {"dino_bronto", 420.f, 30.f, 1.f, false, 110.f, 18.f, 2.2f},
    {"dino_ptera", 40.f, 90.f, 1.f, false, 0.f, 0.f, 0.f},
    {"dino_raptor", 70.f, 150.f, 2.f, true, 60.f, 9.f, 1.1f},
    {"dino_rex", 650.f, 115.f, 0.4f, true, 100.f, 28.f, 2.0f},
};

const FYorlBeast* FYorlBeast::Of(const FString& Kind)
{
	static const FString BeastPrefix("dino_");
	if (!Kind.StartsWith(BeastPrefix))
	{
		return nullptr;
	}
	for (const FYorlBeast& Beast : Table)
	{
		if (Kind == Beast.Kind)
		{
			return &Beast;
		}
	}
	return nullptr;
}
