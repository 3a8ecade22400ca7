#pragma once

#include "CoreMinimal.h"

// A job of the catalogue: paid while the player stands at a building of one of its types.
struct FYorlJob
{
	FString Id;
	FString Name;
	// The education level the job needs, an index into the education steps.
	int32 MinEdu = 0;
	double PayPerSec = 0.0;
	TArray<FString> BuildingTypes;
};
