#pragma once

#include "CoreMinimal.h"

// One line of a story call. In Text, "{dest}" stands for the name of the chapter's destination building.
struct FYorlLine
{
	// A character code.
	FString Speaker;
	FString Text;
};

// One chapter of the story, told through one phone call and finished by one mission (or, for the dolls
// chapter, by finding enough dolls).
struct FYorlChapter
{
	FString Id;
	// Shown on the call's header and the chapter card.
	FString Title;
	// The character code of the caller.
	FString Giver;
	// The city where the chapter must be taken; empty means any city.
	FString MapId;
	TArray<FYorlLine> Lines;
	// "delivery", "protection", "hit", "heist" or "dolls".
	FString Kind;
	// The types the story destination is chosen from; the first type with a building in the city wins.
	TArray<FString> BuildingTypes;
	// The story mission's payout, or the cash for the dolls.
	int64 Reward = 0;
	// Attackers, guards or dolls to find; 1 otherwise.
	int32 Count = 1;
};

// The eight chapters of the story and the callers who tell them. Character codes are "MAUDLIN", "GRUB",
// "DRY", "CRYING" and "VURN" (the player); they compare without regard to case.
namespace YorlStory
{
// The story table; chapter numbers count from 0 and are what the profile keeps as "story_chapter".
const TArray<FYorlChapter>& Chapters();

// The caller's display name; any unknown code (the player's included) is "VURN".
FString NameOf(const FString& Code);

// The character's colour; unknown codes get the player's warm yellow.
FLinearColor ColorOf(const FString& Code);

// The object path of the character's portrait texture, or empty when the character has none.
FString PortraitOf(const FString& Code);
} // namespace YorlStory
