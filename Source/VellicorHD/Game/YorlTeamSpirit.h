#pragma once

#include "CoreMinimal.h"

// One member of the player's team of spirits.
struct FYorlTeamSpirit
{
	// The spirit's kind id, such as "spirit_wisp".
	FString Id;
	int32 Level = 1;
	// Experience towards the next level.
	int32 Xp = 0;
};
