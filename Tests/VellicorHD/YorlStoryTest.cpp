/*
 * Pins down the story data and the helpers that turn a speaker code into a name, colour and
 * portrait. The chapters are compared by position with the Shapes table and a list of titles, so
 * their order is part of what is fixed. Texts are not compared word for word, only by speaker,
 * length and the place of the {dest} mark.
 */
#include "YorlStory.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// What a chapter must look like. Speakers holds one entry per line, so its size is also the
// expected number of lines, and its first entry must be the giver.
struct FChapterShape
{
	const char* Id;
	const char* Kind;
	const char* MapId;
	std::vector<const char*> Speakers;
	int32 DestLine; // 1-based; 0 for none
	int64 Reward;
	int32 Count;
};

const FChapterShape Shapes[] = {
    {"petal", "delivery", "zaziroradoz", {"MAUDLIN", "MAUDLIN", "MAUDLIN", "VURN", "MAUDLIN"}, 2, 4000, 1},
    {"grub", "protection", "zaziroradoz", {"GRUB", "GRUB", "GRUB", "VURN", "GRUB"}, 1, 9000, 5},
    {"snitch", "hit", "zaziroradoz", {"MAUDLIN", "MAUDLIN", "MAUDLIN", "VURN", "MAUDLIN"}, 2, 22000, 1},
    {"dry", "delivery", "zaziroradoz", {"DRY", "DRY", "VURN", "DRY"}, 4, 15000, 1},
    {"bigyorl", "heist", "zaziroradoz", {"MAUDLIN", "MAUDLIN", "MAUDLIN", "VURN", "MAUDLIN"}, 2, 90000, 4},
    {"tide", "delivery", "florida", {"GRUB", "GRUB", "GRUB"}, 3, 18000, 1},
    {"house", "hit", "vegas", {"DRY", "DRY", "VURN", "DRY"}, 2, 45000, 1},
    {"dolls10", "dolls", "", {"MAUDLIN", "MAUDLIN", "MAUDLIN"}, 0, 25000, 10},
};

// A mark counts only before a space or at the end of the text, so the dot in 3.5 is skipped and an
// ellipsis counts once, for its last dot. An empty text gives 0 and fails the lower limit in the
// test below.
int32 CountSentences(const FString& Text)
{
	int32 Sentences = 0;
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		const char Character = Text[Index];
		const bool bLast = Index + 1 == Text.Len() || Text[Index + 1] == ' ';
		Sentences += (Character == '.' || Character == '?' || Character == '!') && bLast ? 1 : 0;
	}
	return Sentences;
}
} // namespace

TEST(YorlStory, ChaptersHaveTheirShapeAndDestinationLine)
{
	const TArray<FYorlChapter>& Chapters = YorlStory::Chapters();
	// Stops the test on a different count, since the loop uses the same index for Shapes, which
	// has eight entries.
	ASSERT_EQ(Chapters.Num(), 8);
	for (int32 Number = 0; Number < Chapters.Num(); ++Number)
	{
		const FYorlChapter& Chapter = Chapters[Number];
		const FChapterShape& Shape = Shapes[Number];
		SCOPED_TRACE(Shape.Id);
		EXPECT_TRUE(Chapter.Id.Equals(Shape.Id, ESearchCase::CaseSensitive));
		EXPECT_TRUE(Chapter.Kind.Equals(Shape.Kind, ESearchCase::CaseSensitive));
		EXPECT_TRUE(Chapter.MapId.Equals(Shape.MapId, ESearchCase::CaseSensitive));
		EXPECT_TRUE(Chapter.Giver.Equals(Shape.Speakers[0], ESearchCase::CaseSensitive));
		EXPECT_EQ(Chapter.Reward, Shape.Reward);
		EXPECT_EQ(Chapter.Count, Shape.Count);
		// Only the dolls chapter goes without destination types. It has no map and no {dest} line
		// either, which is why its DestLine is 0.
		EXPECT_EQ(Chapter.BuildingTypes.IsEmpty(), Chapter.Kind == "dolls");
		ASSERT_EQ(Chapter.Lines.Num(), static_cast<int32>(Shape.Speakers.size()));
		for (int32 Line = 0; Line < Chapter.Lines.Num(); ++Line)
		{
			SCOPED_TRACE(Line + 1);
			const FString& Text = Chapter.Lines[Line].Text;
			EXPECT_TRUE(Chapter.Lines[Line].Speaker.Equals(Shape.Speakers[Line], ESearchCase::CaseSensitive));
			EXPECT_EQ(Text.Contains("{dest}"), Line + 1 == Shape.DestLine);
			EXPECT_GE(CountSentences(Text), 1);
			// VURN gets exactly one sentence a line, the other speakers one or two.
			EXPECT_LE(CountSentences(Text), Chapter.Lines[Line].Speaker == "VURN" ? 1 : 2);
		}
	}
}

TEST(YorlStory, ChapterTitlesAndDestinationTypes)
{
	const TArray<FYorlChapter>& Chapters = YorlStory::Chapters();
	const char* Titles[] = {
	    "A JAR FOR OLD MUDER", "UMBRELLAS IN A DROUGHT", "THE DOLL THIEF",         "A WORD WITH THE LAW",
	    "THE BIG YORL",        "THE TIDE WENT OUT",      "THE HOUSE ALWAYS CRIES", "TEN DOLLS"};
	for (int32 Number = 0; Number < 8; ++Number)
	{
		EXPECT_TRUE(Chapters[Number].Title.Equals(Titles[Number], ESearchCase::CaseSensitive)) << Number;
	}
	// Array comparison goes element by element, so the order of the types counts too. The lists of
	// the other chapters are checked only for being empty or not, in the test above.
	EXPECT_EQ(Chapters[0].BuildingTypes, (TArray<FString>{"inn", "bakery", "hotel_grand"}));
	EXPECT_EQ(Chapters[4].BuildingTypes, (TArray<FString>{"bank", "skyscraper_glass", "skyscraper_brick"}));
	EXPECT_EQ(Chapters[6].BuildingTypes, (TArray<FString>{"casino_palace", "oldvegas_casino", "vegas_motel"}));
}

TEST(YorlStory, CharacterHelpers)
{
	struct FCase
	{
		const char* Code;
		const char* Name;
		FLinearColor Color;
		const char* Portrait;
	};
	const FCase Cases[] = {
	    {"maudlin", "OLD MUDER", FLinearColor(0.79f, 0.65f, 1.0f, 1.0f),
	     "/Game/UI/portrait_story_maudlin.portrait_story_maudlin"},
	    {"GRUB", "GRUB", FLinearColor(0.65f, 0.89f, 0.42f, 1.0f), "/Game/UI/portrait_story_grub.portrait_story_grub"},
	    {"Dry", "DETECTIVE DRY", FLinearColor(0.5f, 0.72f, 1.0f, 1.0f),
	     "/Game/UI/portrait_story_dry.portrait_story_dry"},
	    {"CRYING", "THE CRYING MAN", FLinearColor(0.62f, 0.85f, 1.0f, 1.0f),
	     "/Game/UI/portrait_story_cryingman.portrait_story_cryingman"},
	    {"VURN", "VURN", FLinearColor(1.0f, 0.85f, 0.55f, 1.0f), ""},
	    {"", "VURN", FLinearColor(1.0f, 0.85f, 0.55f, 1.0f), ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Code);
		EXPECT_TRUE(YorlStory::NameOf(Case.Code).Equals(Case.Name, ESearchCase::CaseSensitive));
		const FLinearColor Color = YorlStory::ColorOf(Case.Code);
		// Compared channel by channel with a tolerance of a few rounding steps, so a failure names
		// the channel that differs.
		EXPECT_FLOAT_EQ(Color.R, Case.Color.R);
		EXPECT_FLOAT_EQ(Color.G, Case.Color.G);
		EXPECT_FLOAT_EQ(Color.B, Case.Color.B);
		EXPECT_FLOAT_EQ(Color.A, Case.Color.A);
		EXPECT_TRUE(YorlStory::PortraitOf(Case.Code).Equals(Case.Portrait, ESearchCase::CaseSensitive));
	}
}
