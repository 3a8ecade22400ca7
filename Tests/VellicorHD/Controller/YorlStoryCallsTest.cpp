/*
 * Runs the story's phone calls from the ring countdown through answering and reading to what
 * follows: a mission, a pointer to another city, or the doll hunt. Tests place the player in the
 * story through the game's item counts, then step frames so that the controller counts down and
 * rings. Results are read from the controller, the shared game state and the texts the viewport
 * paints. The chapter has to be set before the ring, since it decides which call is taken.
 */
#include "Game/YorlStory.h"
#include "SlateDrawElement.h"
#include "SlateWindowElementList.h"
#include "World/YorlSpots.h"
#include "YorlControllerFixture.h"

namespace
{
// Chapter numbers count from zero here and from one on screen, so 5 is shown as CHAPTER 6.
constexpr int32 TideChapter = 5;
constexpr int32 DollsChapter = 7;

class YorlStoryCallsTest : public FYorlControllerTest
{
protected:
	// Story progress lives in item counts. Setting intro_seen as well starts the test past the
	// intro card.
	void AtChapter(int32 Chapter)
	{
		Game()->Items.Add("story_chapter", Chapter);
		Game()->Items.Add("intro_seen", 1);
	}

	// The texts the viewport paints now.
	static TArray<FString> PaintedTexts()
	{
		FSlateApplication::Get().Tick(0.f);
		FSlateWindowElementList Elements;
		FSlateApplication::Get().GetGameViewport().Paint(Elements);
		TArray<FString> Texts;
		for (const FSlateDrawElement& Element : Elements.GetDrawElements())
		{
			if (Element.Type == ESlateDrawElementType::Text)
			{
				Texts.Add(Element.Text);
			}
		}
		return Texts;
	}

	// Rings the phone, answers with Y and reads the call to its end; returns the texts of its first line.
	TArray<FString> TakeTheCall(int32 LineCount)
	{
		// With half a frame left, the single frame below takes the timer to minus half a frame,
		// which is enough to ring.
		PC->RingTimer = FrameTime / 2;
		Frame();
		EXPECT_TRUE(PC->bRinging);
		Press(EKeys::Y);
		EXPECT_TRUE(PC->Panel.IsValid());
		// Painted before the first Enter, because each press moves the call on by a line.
		const TArray<FString> FirstLine = PaintedTexts();
		// The last of these presses closes the panel, so LineCount has to match the call's length
		// or the check after the loop fails.
		for (int32 Line = 0; Line < LineCount; ++Line)
		{
			Press(EKeys::Enter);
		}
		EXPECT_FALSE(PC->Panel.IsValid());
		return FirstLine;
	}

	// Holds the open chapter's number plus one, so 0, which is also what a missing item gives,
	// means that no chapter is open.
	int32 StoryOpen() const { return Game()->Items.FindRef("story_open"); }
};

TEST_F(YorlStoryCallsTest, ANewStoryShowsTheIntroCardAndTheFirstCallRingsNineSecondsLater)
{
	Frame();
	EXPECT_EQ(Game()->CardTitle, "ZAZIRORADOZ  ·  2:14 AM");
	EXPECT_EQ(Game()->CardSubtitle, "RAZ IVIVAVE DOVE");
	EXPECT_EQ(Game()->Items.FindRef("intro_seen"), 1);

	Run(8.8f);
	EXPECT_FALSE(PC->bRinging);
	Run(0.2f);
	EXPECT_TRUE(PC->bRinging);
	EXPECT_EQ(PC->CallerId, "MAUDLIN");

	// Emptying the title makes a second showing of the card visible to the check below.
	Game()->CardTitle = FString();
	Run(20.f);
	EXPECT_TRUE(Game()->CardTitle.IsEmpty()) << "the intro card shows once";
}

TEST_F(YorlStoryCallsTest, TheCountdownRunsOnlyWhileNothingHoldsThePlayer)
{
	struct FCase
	{
		const char* Name;
		TFunction<void()> Hold;
		bool bCounts;
	};
	const FCase Cases[] = {
	    {"nothing open", [] {}, true},
	    {"the stock board", [this] { PC->OpenStocks(); }, true},
	    {"a building menu",
	     [this] { PC->OpenBuilding(Building(StartCity, GunShop)); }, false},
	    {"the casino", [this] { PC->OpenCasino(); }, false},
	    {"a mission", [this] { Game()->Mission.bActive = true; }, false},
	    {"the player down", [this] { Net()->bDown = true; }, false},
	    {"no profile", [this] { Game()->bProfileLoaded = false; }, false},
	};
	AtChapter(0);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A running countdown goes on below zero after the ring: 12 s less 13 s run leaves about
		// -1. A held one stays at 12. The tolerance covers the frame steps.
		PC->RingTimer = 12.f;
		Case.Hold();
		Run(13.f);
		EXPECT_EQ(PC->bRinging, Case.bCounts);
		EXPECT_NEAR(PC->RingTimer, Case.bCounts ? -1.f : 12.f, 0.05f);

		// Every hold is undone on each pass, whichever case set it, so that the next case starts
		// with nothing in the way.
		PC->CloseMenu();
		PC->ClosePanel();
		PC->CloseStocks();
		Game()->Mission.bActive = false;
		Net()->bDown = false;
		Game()->bProfileLoaded = true;
		PC->bRinging = false;
	}
}

TEST_F(YorlStoryCallsTest, AnsweringShowsTheChapterAndItsEndTakesTheMissionToTheWaypoint)
{
	AtChapter(0);
	PC->RingTimer = 5.f;
	Press(EKeys::Y);
	EXPECT_FALSE(PC->Panel.IsValid()) << "Y without a ring does nothing";
	EXPECT_FLOAT_EQ(PC->RingTimer, 5.f);

	const FYorlChapter& Chapter = YorlStory::Chapters()[0];
	FString DestName;
	// Worked out before the call, from map point (0, 0), to have a destination to compare the
	// waypoint with.
	const FYorlMission Expected = Game()->StoryMission(Chapter, StartCity, FVector2D(0, 0), DestName);
	ASSERT_FALSE(DestName.IsEmpty());
	const TArray<FString> FirstLine = TakeTheCall(Chapter.Lines.Num());
	EXPECT_TRUE(FirstLine.Contains("CHAPTER 1  ·  A JAR FOR OLD MUDER"));
	EXPECT_TRUE(FirstLine.ContainsByPredicate([&DestName](const FString& Text)
	                                          { return Text.Contains(DestName) && !Text.Contains("{dest}"); }));
	EXPECT_EQ(Game()->CardTitle, "CHAPTER 1");
	EXPECT_EQ(Game()->CardSubtitle, "A JAR FOR OLD MUDER");

	Frame();
	Frame();
	ASSERT_TRUE(Game()->Mission.bActive);
	EXPECT_EQ(Game()->Mission.Title, Chapter.Title);
	EXPECT_TRUE(PC->bWaypoint);
	EXPECT_DOUBLE_EQ(PC->WaypointX, Expected.Dest.X);
	EXPECT_DOUBLE_EQ(PC->WaypointY, Expected.Dest.Y);
	EXPECT_EQ(PC->WaypointLabel, Chapter.Title);
	Run(1.f);
	EXPECT_EQ(StoryOpen(), 1) << "the chapter stays open while its mission runs";
}

TEST_F(YorlStoryCallsTest, ACallForAnotherCityOnlySaysWhereToGoAndRingsAgainThirtySecondsLater)
{
	AtChapter(TideChapter);
	// This call is one line long whatever the chapter's own length, so one Enter ends it.
	const TArray<FString> FirstLine = TakeTheCall(1);
	EXPECT_TRUE(FirstLine.ContainsByPredicate([](const FString& Text)
	                                          { return Text.StartsWith("Not over the phone. Come to FLORIDA."); }));
	EXPECT_EQ(StoryOpen(), 0);
	EXPECT_FALSE(Game()->Mission.bActive);
	EXPECT_NE(Game()->CardTitle, "CHAPTER 6");

	// 29.8 s stays just short of the thirty, and the next 0.3 s brings the total to 30.1 s.
	Run(29.8f);
	EXPECT_FALSE(PC->bRinging);
	Run(0.3f);
	EXPECT_TRUE(PC->bRinging);
}

TEST_F(YorlStoryCallsTest, TheDollHuntEndsTheStoryWhenTheSpotsCountTenDolls)
{
	AtChapter(DollsChapter);
	const FYorlChapter& Chapter = YorlStory::Chapters()[DollsChapter];
	TakeTheCall(Chapter.Lines.Num());
	EXPECT_TRUE(Fed("FIND 10 YORLING DOLLS"));
	EXPECT_NE(Game()->CardTitle, "CHAPTER 8");
	Frame();
	EXPECT_FALSE(Game()->Mission.bActive);
	EXPECT_EQ(StoryOpen(), DollsChapter + 1);

	AYorlSpots* Spots = Engine->GetCurrentPlayWorld()->SpawnActor<AYorlSpots>();
	ASSERT_NE(Spots, nullptr);
	// One doll short of the goal. The 40 s that follow outlast both the nine-second and the
	// thirty-second countdown.
	Spots->DollsFound = 9;
	Run(40.f);
	EXPECT_FALSE(PC->bRinging) << "an open doll hunt has no countdown";
	EXPECT_EQ(Game()->StoryChapter(), DollsChapter);

	const int64 Cash = Game()->Cash;
	Spots->DollsFound = 10;
	Frame();
	Frame();
	EXPECT_EQ(Game()->StoryChapter(), DollsChapter + 1);
	EXPECT_EQ(Game()->Cash, Cash + 25000);
	// The count is still ten during this run, so it also shows that the reward is paid once and
	// not on every frame.
	Run(40.f);
	EXPECT_FALSE(PC->bRinging);
	EXPECT_EQ(Game()->Cash, Cash + 25000);
}
} // namespace
