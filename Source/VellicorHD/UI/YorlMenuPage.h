#pragma once

#include "CoreMinimal.h"

// One row of a menu: what it shows and what picking it does. Plain data, copied with its function.
struct FYorlMenuRow
{
	FString Label;
	// A second, smaller line; not shown when empty.
	FString Sub;
	// The value on the right: a price, "FREE", "PLAY", "SELL"; may be empty.
	FString Right;
	// A disabled row is drawn dimmed and picking it does nothing.
	bool bEnabled = true;
	// Run when the row is picked; may be empty.
	TFunction<void()> OnPick;
};

// What a menu shows: the lines above the rows, its accent colour and its rows, top to bottom. Plain data, passed
// and kept by value.
struct FYorlMenuPage
{
	// The small line above the title, in the accent colour.
	FString Kicker;
	FString Title;
	FString Subtitle;
	// Tints the bar at the top, the kicker and the selected row's side stripe.
	FLinearColor Accent{1.0f, 0.72f, 0.3f, 1.0f};
	TArray<FYorlMenuRow> Rows;
};
