#pragma once

#include "CoreMinimal.h"

// A weapon of the catalogue.
struct FYorlWeapon
{
	FString Id;
	FString Name;
	int64 Cost = 0;
	int32 AmmoMax = 0;
	// Damage per hit, always a whole number.
	float Dmg = 0.f;
};
