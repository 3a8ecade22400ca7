/*
 * Checks the story data and the character lookups against tables written out by hand. The first
 * test walks YorlStory::Chapters() in step with Shapes, so the order of the chapters is checked
 * along with their fields, and then looks at each spoken line for its speaker, its {dest} marker
 * and its number of sentences. The second test passes character codes to NameOf, ColorOf and
 * PortraitOf.
 */
#include "Game/YorlStory.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The length of Speakers is also the number of lines the chapter must have. DestLine names the one
// line that must hold {dest}: petal expects it in the second of its five lines.
struct FChapterShape
{
	const char* Id;
	const char* Title;
	const char* Giver;
	const char* MapId;
	const char* Kind;
	std::vector<const char*> BuildingTypes;
	int64 Reward;
	int32 Count;
	std::vector<const char*> Speakers;
	int32 DestLine; // 1-based; 0 for none
};

// Matched to the chapters by index, so a chapter that is added, removed or moved needs the same
// change here and in the count asserted below. The last row has DestLine 0, so none of its three
// lines may hold {dest}.
const FChapterShape Shapes[] = {
    {"petal",
     "A JAR FOR OLD MUDER",
     "MAUDLIN",
     "zaziroradoz",
     "delivery",
     {"inn", "bakery", "hotel_grand"},
     4000,
     1,
     {"MAUDLIN", "MAUDLIN", "MAUDLIN", "VURN", "MAUDLIN"},
     2},
    {"grub",
     "UMBRELLAS IN A DROUGHT",
     "GRUB",
     "zaziroradoz",
     "protection",
     {"market_hall", "bakery", "strap_boutique"},
     9000,
     5,
     {"GRUB", "GRUB", "GRUB", "VURN", "GRUB"},
     1},
    {"snitch",
     "THE DOLL THIEF",
     "MAUDLIN",
     "zaziroradoz",
     "hit",
     {"theater", "museum", "library"},
     22000,
     1,
     {"MAUDLIN", "MAUDLIN", "MAUDLIN", "VURN", "MAUDLIN"},
     2},
    {"dry",
     "A WORD WITH THE LAW",
     "DRY",
     "zaziroradoz",
     "delivery",
     {"bank", "council_hall", "library"},
     15000,
     1,
     {"DRY", "DRY", "VURN", "DRY"},
     4},
    {"bigyorl",
     "THE BIG YORL",
     "MAUDLIN",
     "zaziroradoz",
     "heist",
     {"bank", "skyscraper_glass", "skyscraper_brick"},
     90000,
     4,
     {"MAUDLIN", "MAUDLIN", "MAUDLIN", "VURN", "MAUDLIN"},
     2},
    {"tide",
     "THE TIDE WENT OUT",
     "GRUB",
     "florida",
     "delivery",
     {"desert_warehouse", "car_shop", "inn"},
     18000,
     1,
     {"GRUB", "GRUB", "GRUB"},
     3},
    {"house",
     "THE HOUSE ALWAYS CRIES",
     "DRY",
     "vegas",
     "hit",
     {"casino_palace", "oldvegas_casino", "vegas_motel"},
     45000,
     1,
     {"DRY", "DRY", "VURN", "DRY"},
     2},
    {"dolls10", "TEN DOLLS", "MAUDLIN", "", "dolls", {}, 25000, 10, {"MAUDLIN", "MAUDLIN", "MAUDLIN"}, 0},
};

// Asks for case to count, so "Maudlin" does not pass for "MAUDLIN".
bool SameText(const FString& Text, const char* Expected)
{
	return Text.Equals(Expected, ESearchCase::CaseSensitive);
}

// Counts end marks rather than parsing sentences: "Wait... go!" gives 2, because only the last of
// the three dots is followed by a space. Text without an end mark gives 0 and fails the minimum of
// one.
int32 CountSentences(const FString& Text)
{
	int32 Sentences = 0;
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		const char Character = Text[Index];
		// The end of the text is tested first, so the character after the last one is not read.
		const bool bLast = Index + 1 == Text.Len() || Text[Index + 1] == ' ';
		Sentences += (Character == '.' || Character == '?' || Character == '!') && bLast ? 1 : 0;
	}
	return Sentences;
}
} // namespace

TEST(YorlStory, ChaptersHaveTheirShapeAndDestinationLine)
{
	const TArray<FYorlChapter>& Chapters = YorlStory::Chapters();
	// Stops the test on a mismatch, since a ninth chapter would index past the end of Shapes.
	ASSERT_EQ(Chapters.Num(), 8);
	for (int32 Number = 0; Number < Chapters.Num(); ++Number)
	{
		const FYorlChapter& Chapter = Chapters[Number];
		const FChapterShape& Shape = Shapes[Number];
		SCOPED_TRACE(Shape.Id);
		EXPECT_TRUE(SameText(Chapter.Id, Shape.Id));
		EXPECT_TRUE(SameText(Chapter.Title, Shape.Title)) << *Chapter.Title;
		EXPECT_TRUE(SameText(Chapter.Giver, Shape.Giver));
		EXPECT_TRUE(SameText(Chapter.MapId, Shape.MapId));
		EXPECT_TRUE(SameText(Chapter.Kind, Shape.Kind));
		ASSERT_EQ(Chapter.BuildingTypes.Num(), static_cast<int32>(Shape.BuildingTypes.size()));
		for (int32 Type = 0; Type < Chapter.BuildingTypes.Num(); ++Type)
		{
			EXPECT_TRUE(SameText(Chapter.BuildingTypes[Type], Shape.BuildingTypes[Type])) << Type;
		}
		EXPECT_EQ(Chapter.Reward, Shape.Reward);
		EXPECT_EQ(Chapter.Count, Shape.Count);
		ASSERT_EQ(Chapter.Lines.Num(), static_cast<int32>(Shape.Speakers.size()));
		for (int32 Line = 0; Line < Chapter.Lines.Num(); ++Line)
		{
			SCOPED_TRACE(Line + 1);
			const FString& Text = Chapter.Lines[Line].Text;
			EXPECT_TRUE(SameText(Chapter.Lines[Line].Speaker, Shape.Speakers[Line]));
			// Compares two truths, so the marker must be present on its line and absent from the
			// others.
			EXPECT_EQ(Text.Contains("{dest}"), Line + 1 == Shape.DestLine);
			EXPECT_GE(CountSentences(Text), 1);
			EXPECT_LE(CountSentences(Text), Chapter.Lines[Line].Speaker == "VURN" ? 1 : 2);
		}
	}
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
	// The mixed case of the codes shows that the lookups ignore it. An empty code gets the same
	// name, colour and empty portrait path as VURN.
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
		EXPECT_TRUE(SameText(YorlStory::NameOf(Case.Code), Case.Name));
		const FLinearColor Color = YorlStory::ColorOf(Case.Code);
		EXPECT_FLOAT_EQ(Color.R, Case.Color.R);
		EXPECT_FLOAT_EQ(Color.G, Case.Color.G);
		EXPECT_FLOAT_EQ(Color.B, Case.Color.B);
		EXPECT_FLOAT_EQ(Color.A, Case.Color.A);
		EXPECT_TRUE(SameText(YorlStory::PortraitOf(Case.Code), Case.Portrait));
	}
}
