/*
 * Holds the story's fixed script: a table of chapters with dialogue, goal and reward, and a table
 * of speakers with name, colour and portrait. A chapter's index is the number saved as
 * "story_chapter", and StoryMission turns its entry into a mission. Dialogue lines name their
 * speaker by code, which NameOf, ColorOf and PortraitOf look up through the same search, each with
 * its own answer for an unknown code.
 */
#include "YorlStory.h"

namespace
{
// Code is the key used in the chapters and Name the text returned for it; the two can differ, as
// with MAUDLIN and OLD MUDER. Portrait is only the last part of an asset name, which PortraitOf
// completes.
struct FCharacter
{
	const char* Code;
	const char* Name;
	FLinearColor Color;
	const char* Portrait;
};

// VURN speaks in the chapters but has no entry here, and gets name and colour from the fallbacks
// in NameOf and ColorOf.
const FCharacter Characters[] = {
    {"MAUDLIN", "OLD MUDER", FLinearColor(0.79f, 0.65f, 1.0f, 1.0f), "maudlin"},
    {"GRUB", "GRUB", FLinearColor(0.65f, 0.89f, 0.42f, 1.0f), "grub"},
    {"DRY", "DETECTIVE DRY", FLinearColor(0.5f, 0.72f, 1.0f, 1.0f), "dry"},
    {"CRYING", "THE CRYING MAN", FLinearColor(0.62f, 0.85f, 1.0f, 1.0f), "cryingman"},
};

// Gives null for an unknown code, so each caller has to supply a fallback.
const FCharacter* FindCharacter(const FString& Code)
{
	for (const FCharacter& Character : Characters)
	{
		if (Code == Character.Code)
		{
			return &Character;
		}
	}
	return nullptr;
}

// The order is part of saved progress: a saved 2 means THE DOLL THIEF. Inserting or moving a
// chapter shifts players to a different one, while appending at the end does not.
TArray<FYorlChapter> MakeChapters()
{
	// Some dialogue repeats the numbers of its chapter, such as "Five of them" with a count of 5
	// or "Fifteen grand" with a reward of 15000, so both need changing together. Building types
	// stand in order of preference, as StoryMission tries them. The text {dest} is a placeholder
	// that is stored here as written.
	return {
	    {"petal",
	     "A JAR FOR OLD MUDER",
	     "MAUDLIN",
	     "zaziroradoz",
	     {
	         {"MAUDLIN", "Vurn, dear, it's your Old Muder. You never call, so I'm calling you."},
	         {"MAUDLIN", "There's a jar on my doorstep. Take it to {dest}, and don't you dare open it."},
	         {"MAUDLIN", "It holds forty years of my tears. They spoil in the sun, so be quick."},
	         {"VURN", "On my way, Muder."},
	         {"MAUDLIN", "That's my Vurn. Muder pays when the jar arrives whole."},
	     },
	     "delivery",
	     {"inn", "bakery", "hotel_grand"},
	     4000,
	     1},
	    {"grub",
	     "UMBRELLAS IN A DROUGHT",
	     "GRUB",
	     "zaziroradoz",
	     {
	         {"GRUB", "Name's Grub. I sell umbrellas outside {dest}, and business has never been worse."},
	         {"GRUB", "No rain in nine months, and now a crew wants a cut of nothing."},
	         {"GRUB", "Five of them are coming to wreck my stall. Put them all down."},
	         {"VURN", "I'll keep your umbrellas dry."},
	         {"GRUB", "Ha, dry is all they've ever been. Hurry."},
	     },
	     "protection",
	     {"market_hall", "bakery", "strap_boutique"},
	     9000,
	     5},
	    {"snitch",
	     "THE DOLL THIEF",
	     "MAUDLIN",
	     "zaziroradoz",
	     {
	         {"MAUDLIN", "Someone has been stealing my little dolls, Vurn. One by one, off the windowsill."},
	         {"MAUDLIN", "The thief takes his tea at {dest} every afternoon. He's there now."},
	         {"MAUDLIN", "He sold my Petunia for bus fare. See that he never sells another."},
	         {"VURN", "Consider him retired."},
	         {"MAUDLIN", "Bring a handkerchief. I'll be weeping the whole time."},
	     },
	     "hit",
	     {"theater", "museum", "library"},
	     22000,
	     1},
	    {"dry",
	     "A WORD WITH THE LAW",
	     "DRY",
	     "zaziroradoz",
	     {
	         {"DRY", "Detective Dry. I've watched you work, and I never shed a tear over it."},
	         {"DRY", "There's a file on my desk that has to vanish before my captain reads it."},
	         {"VURN", "What's in it for me?"},
	         {"DRY", "Fifteen grand and a short memory. Drop it at {dest} before the clock runs out."},
	     },
	     "delivery",
	     {"bank", "council_hall", "library"},
	     15000,
	     1},
	    {"bigyorl",
	     "THE BIG YORL",
	     "MAUDLIN",
	     "zaziroradoz",
	     {
	         {"MAUDLIN", "Vurn, it's time for the big one. The one I've cried about for thirty years."},
	         {"MAUDLIN", "The vault under {dest} holds every tear this city ever cried, turned to gold."},
	         {"MAUDLIN", "Four guards. Drop them, hold the vault, then lose the police."},
	         {"VURN", "And then?"},
	         {"MAUDLIN", "Then we both have a proper cry. The happy kind."},
	     },
	     "heist",
	     {"bank", "skyscraper_glass", "skyscraper_brick"},
	     90000,
	     4},
	    {"tide",
	     "THE TIDE WENT OUT",
	     "GRUB",
	     "florida",
	     {
	         {"GRUB", "Grub here, down in Florida. The sea went out and took my boat with it."},
	         {"GRUB", "I've got a crate of bone-dry umbrellas worth a fortune to the right buyer."},
	         {"GRUB", "Get it to {dest} before the tide changes its mind."},
	     },
	     "delivery",
	     {"desert_warehouse", "car_shop", "inn"},
	     18000,
	     1},
	    {"house",
	     "THE HOUSE ALWAYS CRIES",
	     "DRY",
	     "vegas",
	     {
	         {"DRY", "Dry again. There's a man in Vegas who makes the whole town weep at his tables."},
	         {"DRY", "He counts his chips at {dest}. The law can't touch him, but you can."},
	         {"VURN", "Say no more."},
	         {"DRY", "I never say more. That's why they call me Dry."},
	     },
	     "hit",
	     {"casino_palace", "oldvegas_casino", "vegas_motel"},
	     45000,
	     1},
	    {"dolls10",
	     "TEN DOLLS",
	     "MAUDLIN",
	     "",
	     {
	         {"MAUDLIN", "Vurn, my dolls are all over the city. That thief hid them everywhere."},
	         {"MAUDLIN", "Find ten of them and bring them home to Old Muder."},
	         {"MAUDLIN", "Look high and low, dear. They cry when they're lonely, so listen."},
	     },
	     "dolls",
	     {},
	     25000,
	     10},
	};
}
} // namespace

const TArray<FYorlChapter>& YorlStory::Chapters()
{
	// Built on the first call and kept until the program ends, so callers may hold on to the
	// reference and to chapters in it.
	static const TArray<FYorlChapter> Table = MakeChapters();
	return Table;
}

FString YorlStory::NameOf(const FString& Code)
{
	const FCharacter* Character = FindCharacter(Code);
	// Any code without an entry gives VURN, so a misspelt code shows up as the wrong speaker
	// rather than as an error.
	return Character ? FString(Character->Name) : FString("VURN");
}

FLinearColor YorlStory::ColorOf(const FString& Code)
{
	const FCharacter* Character = FindCharacter(Code);
	// The fallback is a warm light orange, which none of the listed characters uses.
	return Character ? Character->Color : FLinearColor(1.0f, 0.85f, 0.55f, 1.0f);
}

FString YorlStory::PortraitOf(const FString& Code)
{
	const FCharacter* Character = FindCharacter(Code);
	if (!Character)
	{
		return FString();
	}
	// An asset path names the package and then the object inside it, here with the same name: GRUB
	// gives "/Game/UI/portrait_story_grub.portrait_story_grub". A new character therefore needs an
	// asset named after its Portrait value.
	return FString::Printf("/Game/UI/portrait_story_%s.portrait_story_%s", Character->Portrait, Character->Portrait);
}
