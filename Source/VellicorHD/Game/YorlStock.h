#pragma once

#include "CoreMinimal.h"

// One quote of the stock feed.
struct FYorlStock
{
	FString Ticker;
	double Price = 0.0;
	// The price history, oldest first; empty when the feed sent none.
	TArray<double> Series;
};
