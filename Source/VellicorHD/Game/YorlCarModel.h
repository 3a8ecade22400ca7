#pragma once

#include "CoreMinimal.h"

// A car model the dealer sells (catalogue ids beginning with "car_").
struct FYorlCarModel
{
	FString Id;
	FString Label;
	int64 Price = 0;
	int32 Accel = 0;
	int32 MaxSpeed = 0;
	float Turn = 0.f;
};
