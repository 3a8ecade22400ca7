/*
 * Takes missions through their life: offers are made, one is taken, frames of mission logic run,
 * and the backend pays the claim or the job is dropped. In a helper frame, fallen characters are
 * reported first, then the clock advances, TickMission judges place and progress, and Tick
 * delivers the backend's answers. Characters must be cast before a hit, a protection job or the
 * cracking of a vault can make progress. Further tests cover the spirit team, the story chapters
 * and the analytics events, with restarts to prove what reached the save.
 */
#include "RecordingHttpTransport.h"
#include "YorlGameOpsFixture.h"

#include <algorithm>
#include <initializer_list>

namespace
{
class YorlGameMissionsTest : public FGameOpsTest
{
protected:
	// Starts the mission and lets the backend answer.
	void Take(const FYorlMission& Offer)
	{
		FOutcome Started;
		Game()->TakeMission(Offer, Into(Started));
		Tick();
		ASSERT_TRUE(Started.bOk);
		ASSERT_EQ(Started.Message, Offer.Title);
		ASSERT_TRUE(Game()->Mission.bActive);
	}

	// One frame of mission logic in the city MapId and the backend's answers to what it sent.
	void FrameIn(const FString& MapId, FVector2D Position, std::initializer_list<int64> Present = {},
	             float DeltaTime = 0.1f)
	{
		TSet<int64> Snapshot;
		for (const int64 Id : Present)
		{
			Snapshot.Add(Id);
		}
		// Clock and DeltaTime must move together: TickMission gets the frame length as an
		// argument, but a mission's start and deadline are points on the clock.
		Advance(DeltaTime);
		Game()->TickMission(DeltaTime, MapId, Position, Snapshot);
		Tick();
	}

	// One frame in the mission's own city, whose local world reports the listed characters missing from its
	// snapshot as defeated.
	void Frame(FVector2D Position, std::initializer_list<int64> Present = {}, float DeltaTime = 0.1f)
	{
		// Loops over a copy, because reporting a defeat may take the id out of NpcIds in the
		// middle of the loop.
		for (const int64 Id : TArray<int64>(Game()->Mission.NpcIds))
		{
			if (std::find(Present.begin(), Present.end(), Id) == Present.end())
			{
				Game()->MissionNpcDefeated(Id);
			}
		}
		FrameIn(Game()->Mission.MapId, Position, Present, DeltaTime);
	}

	// The local world's part: it spawns the mission's characters and lists those to defeat.
	void Cast(std::initializer_list<int64> Listed)
	{
		// Opens the cast before ids are listed. An empty list still marks the characters as
		// spawned, which differs from not casting at all: with an empty cast a hit counts as
		// finished, without a cast it does not.
		Game()->BeginMissionCast();
		for (const int64 Id : Listed)
		{
			Game()->ListMissionNpc(Id);
		}
	}

	// Builds a mission by hand, so that place, payout and deadline are fixed numbers and not drawn
	// ones. Only a delivery gets a deadline, 30 seconds from the moment it is taken; 0 stands for
	// none.
	static FYorlMission Offer(const char* Kind, FVector2D Dest, int64 Payout)
	{
		FYorlMission Mission;
		Mission.Kind = Kind;
		Mission.Title = FString::Printf("%s JOB", FString(Kind).ToUpper());
		Mission.MapId = "nowhere";
		Mission.Dest = Dest;
		Mission.Payout = Payout;
		Mission.Deadline = Kind == FString("delivery") ? 30.0 : 0.0;
		return Mission;
	}
};
} // namespace

TEST_F(YorlGameMissionsTest, OffersComeFromTheFarBuildings)
{
	Play();
	EXPECT_TRUE(Game()->MakeOffers("shacks", FVector2D(0, 0)).IsEmpty());
	EXPECT_TRUE(Game()->MakeOffers("atlantis", FVector2D(0, 0)).IsEmpty());

	// One far building: every offer goes there, and without a bank the third is
	// protection.
	const TArray<FYorlMission> Offers = Game()->MakeOffers("nowhere", FVector2D(0, 0));
	ASSERT_EQ(Offers.Num(), 3);
	const FYorlMission& Delivery = Offers[0];
	EXPECT_EQ(Delivery.Kind, "delivery");
	EXPECT_EQ(Delivery.Dest, FVector2D(1000, 0));
	EXPECT_EQ(Delivery.Payout, 5500);
	EXPECT_EQ(Delivery.Title, "A PACKAGE, NO QUESTIONS");
	EXPECT_EQ(Delivery.Desc, "Get it to LAST MOTEL in 33s.");
	EXPECT_NEAR(Delivery.Deadline, 33.333, 0.001);
	const FYorlMission& Hit = Offers[1];
	EXPECT_EQ(Hit.Kind, "hit");
	EXPECT_TRUE(Hit.Title.StartsWith("HIT: "));
	EXPECT_EQ(Hit.Desc, "Waiting outside LAST MOTEL. Make it quick.");
	EXPECT_TRUE(Hit.Payout >= 15000 && Hit.Payout <= 60000 && Hit.Payout % 1000 == 0) << Hit.Payout;
	const FYorlMission& Protection = Offers[2];
	EXPECT_EQ(Protection.Kind, "protection");
	EXPECT_EQ(Protection.Count, 5);
	EXPECT_EQ(Protection.Desc, "A crew is coming for LAST MOTEL. Put all five down.");
	for (const FYorlMission& Offered : Offers)
	{
		EXPECT_TRUE(Offered.MissionId.IsEmpty() && Offered.Story.IsEmpty() && !Offered.bActive);
	}

	// With a bank about, the coin sometimes makes the third offer a heist there.
	bool bHeist = false;
	// The offers are random. With an even coin, the chance that 40 tries bring no heist is 1 in
	// 2^40, about one in a trillion; the loop stops at the first heist.
	for (int32 Try = 0; Try < 40 && !bHeist; ++Try)
	{
		const FYorlMission Third = Game()->MakeOffers(StartCity, FVector2D(0, 900))[2];
		bHeist = Third.Kind == "heist";
		if (bHeist)
		{
			EXPECT_EQ(Third.Title, "HEIST: FIRST TEARS BANK");
			EXPECT_EQ(Third.Count, 4);
			EXPECT_TRUE(Third.Payout >= 50000 && Third.Payout <= 150000) << Third.Payout;
		}
	}
	EXPECT_TRUE(bHeist);
}

TEST_F(YorlGameMissionsTest, ADeliveryFromOfferToClaim)
{
	Play();
	const FYorlMission Delivery = Game()->MakeOffers("nowhere", FVector2D(0, 0))[0];
	Take(Delivery);
	const FYorlMission& Active = Game()->Mission;
	EXPECT_FALSE(Active.MissionId.IsEmpty());
	EXPECT_NEAR(Active.Deadline - Active.StartedAt, 33.333, 0.001);
	EXPECT_TRUE(Fed("JOB: A PACKAGE, NO QUESTIONS"));

	// Delivery needs a distance below 220: at exactly 220 the job goes on, at 219 it is done. The
	// status shows 220 units as 13m and another test shows 1000 units as 62m, which fits about 16
	// units to the metre with the fraction dropped.
	Frame(FVector2D(1000, 220));
	EXPECT_TRUE(Active.bActive);
	EXPECT_EQ(Game()->StatusLine, "A PACKAGE, NO QUESTIONS  ·  13m  ·  33s");
	Frame(FVector2D(1000, 219));
	EXPECT_FALSE(Active.bActive);
	EXPECT_EQ(Game()->Cash, 100000 + 5500);
	EXPECT_TRUE(Fed("JOB DONE  +$5,500"));
	EXPECT_EQ(Game()->CardTitle, "A PACKAGE, NO QUESTIONS");
	EXPECT_EQ(Game()->CardSubtitle, "+$5,500");
	Frame(FVector2D(1000, 219));
	EXPECT_TRUE(Game()->StatusLine.IsEmpty());
	EXPECT_EQ(SavedCash(), 105500.0);
}

TEST_F(YorlGameMissionsTest, AMissedDeadlineDropsTheDelivery)
{
	Play();
	Take(Offer("delivery", FVector2D(1000, 0), 3000));
	Frame(FVector2D(0, 0), {}, 29.8f);
	EXPECT_TRUE(Game()->Mission.bActive);
	Frame(FVector2D(0, 0), {}, 0.3f);
	EXPECT_FALSE(Game()->Mission.bActive);
	EXPECT_TRUE(Fed("TOO LATE - THE PACKAGE IS WORTHLESS"));
	EXPECT_TRUE(Fed("JOB DROPPED"));
	EXPECT_EQ(Game()->CardTitle, "JOB FAILED");
	EXPECT_EQ(Game()->CardSubtitle, "TOO LATE");
	// The backend dropped its running mission too.
	EXPECT_TRUE(Local()->Run.Id.IsEmpty());
	EXPECT_EQ(Game()->Cash, 100000);
}

TEST_F(YorlGameMissionsTest, HitsAndProtectionClaimOnceTheTargetsAreGone)
{
	for (const char* Kind : {"hit", "protection"})
	{
		SCOPED_TRACE(Kind);
		Play();
		Take(Offer(Kind, FVector2D(1000, 0), 20000));
		UYorlGame& State = *Game();
		// 900003 appears in the snapshots but is not listed, so it is not counted as left and does
		// not hold up the job.
		Cast({900001, 900002});
		Frame(FVector2D(0, 0), {900001, 900002, 900003});
		EXPECT_EQ(State.StatusLine, FString::Printf("%s  ·  2 LEFT  ·  62m", State.Mission.Title));
		Frame(FVector2D(0, 0), {900002});
		EXPECT_EQ(State.StatusLine, FString::Printf("%s  ·  1 LEFT  ·  62m", State.Mission.Title));
		// All targets are down at 4.2 seconds, still too soon to claim; at 5.2 the claim goes out.
		// The wait runs from the start of the job and not from the last defeat: with an empty
		// cast, another test claims in its first frame after 6 seconds.
		Frame(FVector2D(0, 0), {900003}, 4.f);
		EXPECT_EQ(State.StatusLine, FString::Printf("%s  ·  DONE - GET CLEAR", State.Mission.Title));
		EXPECT_TRUE(State.Mission.bActive);
		Frame(FVector2D(0, 0), {}, 1.f);
		EXPECT_FALSE(State.Mission.bActive);
		EXPECT_EQ(State.Cash, 120000);
	}
}

// Characters that no level has spawned yet, or that a level left behind alive, are not dealt with: a hit or
// protection job taken in another city, or left there, is not claimed back in its own city until the city's
// simulation has spawned its characters and they fell.
TEST_F(YorlGameMissionsTest, OnlyCharactersSpawnedAndFallenFinishAJob)
{
	struct FCase
	{
		const char* Kind;
		bool bLeftAlive;
	};
	const FCase Cases[] = {{"hit", false}, {"hit", true}, {"protection", false}, {"protection", true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Kind << (Case.bLeftAlive ? ", left alive" : ", never spawned"));
		Play();
		Take(Offer(Case.Kind, FVector2D(1000, 0), 20000));
		UYorlGame& State = *Game();
		if (Case.bLeftAlive)
		{
			Cast({900001});
		}
		for (int32 Step = 0; Step < 60; ++Step)
		{
			// FrameIn, unlike Frame, reports nobody as defeated, so a listed character missing
			// from the snapshot still counts as alive. 60 steps of 0.2 make 12 seconds, well past
			// the wait before a finished job is claimed.
			FrameIn("nowhere", FVector2D(0, 0), {}, 0.2f);
		}
		EXPECT_TRUE(State.Mission.bActive);
		EXPECT_EQ(State.Cash, 100000);

		Cast({900005});
		Frame(FVector2D(0, 0), {900005});
		EXPECT_TRUE(State.Mission.bActive);
		Frame(FVector2D(0, 0));
		EXPECT_FALSE(State.Mission.bActive);
		EXPECT_EQ(State.Cash, 120000);
	}
}

// The destination's map coordinates in another city are not the destination: nothing there is done.
TEST_F(YorlGameMissionsTest, AwayFromTheMissionCityNothingIsDone)
{
	for (const char* Kind : {"hit", "protection", "heist", "delivery"})
	{
		SCOPED_TRACE(Kind);
		Play();
		Take(Offer(Kind, FVector2D(1000, 0), 20000));
		UYorlGame& State = *Game();
		Cast({900001});
		for (int32 Step = 0; Step < 100; ++Step)
		{
			// 100 steps of 0.2 make 20 seconds. That is longer than the claim wait and the 12
			// seconds a vault takes, yet short of the 30 at which the delivery would be dropped
			// and bActive turn false.
			FrameIn("elsewhere", FVector2D(1000, 0), {}, 0.2f);
		}
		EXPECT_TRUE(State.Mission.bActive);
		EXPECT_FALSE(State.Mission.bClaimed);
		EXPECT_EQ(State.Mission.Vault, 0.f);
		EXPECT_EQ(State.Cash, 100000);
	}
}

TEST_F(YorlGameMissionsTest, ARefusedClaimIsSentAgainAndOnlyOneIsInFlight)
{
	Play();
	Take(Offer("hit", FVector2D(1000, 0), 20000));
	UYorlGame& State = *Game();
	Cast({});
	State.Mission.MissionId = "NOT-THE-RUNNING-ONE";
	Advance(6.0);
	// No Tick follows this call, so the first claim is still unanswered when the second frame
	// runs. bClaimed keeps that frame from sending another. The refusal, caused by the wrong id,
	// clears it and leaves the job active for a retry.
	State.TickMission(0.1f, "nowhere", FVector2D(0, 0), TSet<int64>());
	EXPECT_TRUE(State.Mission.bClaimed);
	State.TickMission(0.1f, "nowhere", FVector2D(0, 0), TSet<int64>());
	Tick();
	EXPECT_FALSE(State.Mission.bClaimed);
	EXPECT_TRUE(State.Mission.bActive);
	EXPECT_EQ(State.Cash, 100000);

	State.Mission.MissionId = Local()->Run.Id;
	Frame(FVector2D(0, 0));
	EXPECT_FALSE(State.Mission.bActive);
	EXPECT_EQ(State.Cash, 120000);
}

TEST_F(YorlGameMissionsTest, AHeistCracksTheVaultAndClaimsOnceThePoliceAreLost)
{
	Play();
	UYorlNet& Net = *this->Net();
	TArray<FString> Crimes;
	Net.OnLocalCrime.BindLambda(
	    [&](const FString& Kind, int32 Stars)
	    {
		    Crimes.Add(Kind);
		    Net.Wanted = Stars;
	    });
	Take(Offer("heist", FVector2D(1000, 0), 90000));
	UYorlGame& State = *Game();
	const FString& Title = State.Mission.Title;
	// Until the city's simulation has spawned the guards, the vault does not give.
	Frame(FVector2D(1000, 0), {}, 1.f);
	EXPECT_EQ(State.Mission.Vault, 0.f);
	Cast({900010});
	Frame(FVector2D(1000, 0), {900010});
	EXPECT_EQ(State.StatusLine, Title + "  ·  1 GUARDS LEFT");

	// The guard is missing from this frame and so falls, and the frame's 6 seconds already count:
	// half of the 12 the vault needs.
	Frame(FVector2D(1000, 0), {}, 6.f);
	EXPECT_EQ(State.StatusLine, Title + "  ·  CRACKING THE VAULT 50%");
	// From 300 units away the vault loses a second for each second that passes: 6 becomes 5. Nine
	// more would give -4, but it stops at 0, so the 12 steps below start from nothing.
	Frame(FVector2D(1000, 300), {}, 1.f);
	EXPECT_FLOAT_EQ(State.Mission.Vault, 5.f);
	Frame(FVector2D(1000, 300), {}, 9.f);
	EXPECT_FLOAT_EQ(State.Mission.Vault, 0.f);

	for (int32 Second = 0; Second < 12; ++Second)
	{
		Frame(FVector2D(1000, 0), {}, 1.f);
	}
	EXPECT_TRUE(State.Mission.bGetaway);
	EXPECT_EQ(Crimes, (TArray<FString>{"heist"}));
	EXPECT_TRUE(Fed("THE VAULT IS OPEN - NOW GET AWAY"));
	Frame(FVector2D(3000, 0));
	EXPECT_EQ(State.StatusLine, Title + "  ·  GETAWAY - LOSE THE POLICE");
	EXPECT_TRUE(State.Mission.bActive);

	Net.Wanted = 0;
	Frame(FVector2D(3000, 0));
	EXPECT_FALSE(State.Mission.bActive);
	EXPECT_EQ(Crimes.Num(), 1);
	EXPECT_EQ(State.Cash, 190000);
}

// The getaway of an open vault ends when the police are lost, in the heist's city or any other.
TEST_F(YorlGameMissionsTest, AnOpenVaultIsClaimedOnceThePoliceAreLostInAnyCity)
{
	for (const char* LostIn : {"nowhere", "elsewhere"})
	{
		SCOPED_TRACE(LostIn);
		Play();
		Take(Offer("heist", FVector2D(1000, 0), 90000));
		UYorlGame& State = *Game();
		// The opened vault is written straight into the mission, which skips guards and cracking.
		// No cast is made, so the getaway must not depend on one.
		State.Mission.Vault = 12.f;
		State.Mission.bGetaway = true;
		Net()->Wanted = 3;
		FrameIn(LostIn, FVector2D(3000, 0));
		EXPECT_EQ(State.StatusLine, State.Mission.Title + "  ·  GETAWAY - LOSE THE POLICE");
		EXPECT_TRUE(State.Mission.bActive);
		Net()->Wanted = 0;
		FrameIn(LostIn, FVector2D(3000, 0));
		EXPECT_FALSE(State.Mission.bActive);
		EXPECT_EQ(State.Cash, 190000);
	}
}

TEST_F(YorlGameMissionsTest, AbandoningEndsTheMissionHereAndAtTheBackend)
{
	Play();
	Game()->AbandonMission();
	EXPECT_FALSE(Fed("JOB DROPPED"));
	Take(Offer("hit", FVector2D(1000, 0), 20000));
	Game()->AbandonMission();
	Tick();
	EXPECT_FALSE(Game()->Mission.bActive);
	// The ended mission keeps its kind, so code that asks whether a job is running must look at
	// bActive.
	EXPECT_EQ(Game()->Mission.Kind, "hit");
	EXPECT_TRUE(Fed("JOB DROPPED"));
	EXPECT_TRUE(Local()->Run.Id.IsEmpty());
}

TEST_F(YorlGameMissionsTest, TheSpiritTeam)
{
	Play();
	UYorlGame& State = *Game();
	// A leftover team entry in another letter case. Adding a spirit must clear it out, or the save
	// would keep a stale member.
	State.Items.Add("Team_9_x", 4000);
	EXPECT_TRUE(State.AddToTeam("spirit_wisp"));
	EXPECT_FALSE(State.Items.Contains("team_9_x"));
	EXPECT_TRUE(State.AddToTeam("spirit_gloom"));
	EXPECT_TRUE(State.AddToTeam("spirit_ash"));
	EXPECT_FALSE(State.AddToTeam("spirit_fourth"));
	EXPECT_EQ(State.Team.Num(), 3);
	// The key holds slot and spirit, the value holds level and experience together: 1000 is level
	// 1 with 0 experience. The last three digits are the experience, so 999 is the most it can
	// store.
	EXPECT_EQ(State.Items.FindRef("team_2_spirit_ash"), 1000);

	// 11 points are not enough for level 2, but the later 2 are, and the gain sets the experience
	// back to 0. A team of 3 has no slot 3, so the 50 points go to nobody.
	State.SpiritXp(0, 11);
	State.SpiritXp(3, 50);
	State.SpiritXp(0, 2);
	EXPECT_EQ(State.Team[0].Level, 2);
	EXPECT_EQ(State.Team[0].Xp, 0);
	EXPECT_TRUE(Fed("YOUR WISP GREW TO LEVEL 2"));

	// A high-level spirit gains its level at the most experience a saved entry
	// can hold, so it reloads as it was.
	State.Team[1].Level = 84;
	State.Team[1].Xp = 990;
	// 990 plus 9 gives 999, the last value that fits beside the level, stored as 84999. One point
	// more would carry into the level digits, so the level has to rise there, as it does after the
	// restart.
	State.SpiritXp(1, 9);
	State.SaveTeam();
	Tick();
	Restart();
	ASSERT_EQ(Game()->Team.Num(), 3);
	EXPECT_EQ(Game()->Team[1].Level, 84);
	EXPECT_EQ(Game()->Team[1].Xp, 999);
	Game()->SpiritXp(1, 1);
	EXPECT_EQ(Game()->Team[1].Level, 85);
	EXPECT_EQ(Game()->Team[0].Level, 2);
}

TEST_F(YorlGameMissionsTest, StoryMissionsFindTheirDestination)
{
	Play();
	const TArray<FYorlChapter>& Chapters = YorlStory::Chapters();
	FString Name = "unchanged";
	const FYorlMission Petal = Game()->StoryMission(Chapters[0], StartCity, FVector2D(0, 0), Name);
	EXPECT_EQ(Name, "THE DRIP INN");
	EXPECT_EQ(Petal.Dest, FVector2D(932, 176));
	EXPECT_EQ(Petal.Kind, "delivery");
	EXPECT_EQ(Petal.Payout, 4000);
	EXPECT_EQ(Petal.Story, "petal");
	// The destination is about 948 units away, so the deadline is 9.48 + 45 = 54.48 seconds.
	EXPECT_NEAR(Petal.Deadline, FVector2D(932, 176).Size() / 100 + 45, 1e-9);

	// No building of the chapter's types: the first farther than 600.
	const FYorlMission House = Game()->StoryMission(Chapters[6], StartCity, FVector2D(0, 0), Name);
	EXPECT_EQ(Name, "FIRST TEARS BANK");
	EXPECT_EQ(House.Title, "THE HOUSE ALWAYS CRIES");

	// Reset first, as the calls above have written a name. Without a destination the mission has
	// no position and no deadline, and Name is left alone.
	Name = "unchanged";
	const FYorlMission Nowhere = Game()->StoryMission(Chapters[1], "shacks", FVector2D(0, 0), Name);
	EXPECT_EQ(Nowhere.Dest, FVector2D(0, 0));
	EXPECT_EQ(Nowhere.Deadline, 0.0);
	EXPECT_EQ(Name, "unchanged");
}

TEST_F(YorlGameMissionsTest, AStoryChapterFromCallToCompletion)
{
	Play();
	FString Name;
	const FYorlMission Petal = Game()->StoryMission(YorlStory::Chapters()[0], StartCity, FVector2D(0, 0), Name);
	Take(Petal);
	Frame(Petal.Dest);
	EXPECT_FALSE(Game()->Mission.bActive);
	EXPECT_EQ(Game()->StoryChapter(), 1);
	EXPECT_TRUE(Fed("CHAPTER DONE: A JAR FOR OLD MUDER"));
	// The chapter pays its reward as the mission's payout, and nothing on top.
	EXPECT_EQ(Game()->Cash, 104000);
	Restart();
	EXPECT_EQ(Game()->StoryChapter(), 1);
	EXPECT_EQ(Game()->Cash, 104000);
}

TEST_F(YorlGameMissionsTest, MissionsAndChaptersAreReportedToAnalytics)
{
	// Settings and transport are in place before Play, so the game starts with them and its events
	// reach the recorder.
	WriteSettings("https://capture.invalid/capture/", "pk_test");
	const TSharedPtr<FRecordingHttpTransport> Recorder = MakeShared<FRecordingHttpTransport>();
	FHttpModule::Get().SetTransport(Recorder);
	Play();
	FString Name;
	const FYorlMission Petal = Game()->StoryMission(YorlStory::Chapters()[0], StartCity, FVector2D(0, 0), Name);
	Take(Petal);
	Frame(Petal.Dest);

	TMap<FString, TSharedPtr<FJsonObject>> Posted;
	for (const FHttpRequestData& Request : Recorder->GetRequests())
	{
		const TSharedPtr<FJsonObject> Event = Parse(Request.Content);
		Posted.Add(Event->GetStringField("event"), Event->GetObjectField("properties"));
	}
	for (const char* Event : {"mission_started", "mission_completed"})
	{
		SCOPED_TRACE(Event);
		ASSERT_TRUE(Posted.Contains(Event));
		const FJsonObject& Properties = *Posted[Event];
		EXPECT_EQ(Properties.GetStringField("kind"), "delivery");
		EXPECT_EQ(Properties.GetStringField("title"), "A JAR FOR OLD MUDER");
		EXPECT_EQ(Properties.GetStringField("map"), StartCity);
		EXPECT_EQ(Properties.GetStringField("story"), "petal");
	}
	ASSERT_TRUE(Posted.Contains("chapter_completed"));
	EXPECT_EQ(Posted["chapter_completed"]->GetStringField("chapter"), "1");
	EXPECT_EQ(Posted["chapter_completed"]->GetStringField("title"), "A JAR FOR OLD MUDER");
}

TEST_F(YorlGameMissionsTest, TheLastChaptersAndBeyond)
{
	Play();
	UYorlGame& State = *Game();
	// The stored count is also the index of the chapter being played, so 7 finishes the eighth
	// one, TEN DOLLS.
	State.Items.Add("story_chapter", 7);
	State.AdvanceStory(25000);
	EXPECT_EQ(State.StoryChapter(), 8);
	EXPECT_TRUE(Fed("CHAPTER DONE: TEN DOLLS"));
	EXPECT_EQ(State.Cash, 125000);
	// No chapter is left to name, so the feed line has no title. The counter still moves on, and a
	// reward of 0 leaves the cash alone.
	State.AdvanceStory(0);
	EXPECT_EQ(State.StoryChapter(), 9);
	EXPECT_TRUE(Fed("CHAPTER DONE"));
	EXPECT_EQ(State.Cash, 125000);
	Tick();
	EXPECT_EQ(SavedProfile()->GetObjectField("items")->GetNumberField("story_chapter"), 9.0);
}
