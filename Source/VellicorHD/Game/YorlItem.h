#pragma once

#include "CoreMinimal.h"

// An item the shops sell.
struct FYorlItem
{
	FString Id;
	FString Label;
	FString Desc;
	FString Kind;
	int64 Price = 0;
};
