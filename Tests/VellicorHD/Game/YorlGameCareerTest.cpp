/*
 * Follows a career through hiring, enrolment, study and wages, comparing the running game's state
 * with what the backend has saved. TickCareer gathers study or work time at a building, and Tick
 * lets the backend answer; until then saved values may lag behind the game's. Some tests set
 * fields such as Education or Cash directly to reach a case quickly, which changes the game's copy
 * and not the saved one.
 */
#include "YorlGameOpsFixture.h"

namespace
{
class YorlGameCareerTest : public FGameOpsTest
{
protected:
	// Work or study at a building of the start city for a number of frames, the
	// backend answering each frame.
	void Stay(int32 BuildingId, int32 Frames, float DeltaTime)
	{
		const FYorlBuilding& At = Building(StartCity, BuildingId);
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			// The clock moves by the same amount as the frame, then the career logic runs, and
			// Tick comes last so that a wage requested in this frame is also answered in it.
			Advance(DeltaTime);
			Game()->TickCareer(DeltaTime, StartCity, &At, FVector2D(At.X, At.Y));
			Tick();
		}
	}
};
} // namespace

TEST_F(YorlGameCareerTest, JobsNeedTheirEducation)
{
	struct FCase
	{
		const char* JobId;
		int32 Education;
		bool bOk;
		const char* Message;
	};
	const FCase Cases[] = {
	    {"surgeon", 1, false, "NEEDS TEAR COLLEGE"}, {"dean", 2, false, "NEEDS MORE SCHOOL"},
	    {"astronaut", 2, false, "NO SUCH JOB"},      {"clerk", 1, true, "HIRED: CLERK"},
	    {"PORTER", 0, true, "HIRED: PORTER"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.JobId);
		Play();
		UYorlGame& State = *Game();
		State.Education = Case.Education;
		FOutcome Outcome;
		State.ApplyJob(Case.JobId, Into(Outcome));
		EXPECT_EQ(Outcome.Calls, 1);
		EXPECT_EQ(Outcome.bOk, Case.bOk);
		// FString's == ignores case, so the comparison is made case-sensitive here and for the
		// job, which keeps the spelling it was applied for with.
		EXPECT_TRUE(Outcome.Message.Equals(Case.Message, ESearchCase::CaseSensitive)) << *Outcome.Message;
		EXPECT_EQ(Fed(Case.Message), Case.bOk);
		EXPECT_TRUE(State.Job.Equals(Case.bOk ? Case.JobId : "", ESearchCase::CaseSensitive)) << *State.Job;
		Tick();
		const TSharedPtr<FJsonObject> Saved = SavedProfile();
		EXPECT_EQ(Saved->GetStringField("job"), Case.bOk ? FString(Case.JobId) : FString());
	}
}

TEST_F(YorlGameCareerTest, EnrolmentPaysTheNextStepsTuition)
{
	Play();
	UYorlGame& State = *Game();
	State.StudyProgress = 7.f;
	FOutcome First, Second, Last, Poor;
	State.Enroll(Into(First));
	EXPECT_TRUE(First.bOk);
	EXPECT_EQ(First.Message, "ENROLLED: NIGHT SCHOOL - STUDY AT ANY LIBRARY");
	EXPECT_EQ(State.Cash, 100000 - 1500);
	EXPECT_TRUE(State.bEnrolled);
	EXPECT_EQ(State.StudyProgress, 0.f);
	State.Enroll(Into(Second));
	EXPECT_EQ(Second.Message, "ALREADY ENROLLED - STUDY AT A LIBRARY");

	State.bEnrolled = false;
	State.Education = 2;
	State.Enroll(Into(Last));
	EXPECT_EQ(Last.Message, "NOTHING LEFT TO LEARN");

	State.Education = 1;
	State.Cash = 5999;
	State.Enroll(Into(Poor));
	EXPECT_EQ(Poor.Message, "NOT ENOUGH FOR TUITION");
	EXPECT_FALSE(State.bEnrolled);
	EXPECT_EQ(State.Cash, 5999);
	Tick();
	// Just the first tuition was saved, 100000 - 1500. The 5999 was set in the game alone and the
	// refused enrolment sent no change.
	EXPECT_EQ(SavedCash(), 98500.0);
}

TEST_F(YorlGameCareerTest, StudyAtALibraryUntilGraduation)
{
	Play();
	UYorlGame& State = *Game();
	FYorlBuilding ShoutyLibrary = Building(StartCity, Library);
	// A changed copy, which leaves the city's own building alone. The capital letter shows that
	// the type is matched without regard to case.
	ShoutyLibrary.Type = "Library";

	// Not enrolled: the library teaches nothing.
	State.TickCareer(10.f, StartCity, &ShoutyLibrary, FVector2D());
	EXPECT_EQ(State.StudyProgress, 0.f);

	State.Enroll(nullptr);
	State.TickCareer(10.f, StartCity, &Building(StartCity, Inn), FVector2D());
	State.TickCareer(10.f, StartCity, nullptr, FVector2D());
	EXPECT_EQ(State.StudyProgress, 0.f);
	// Stops half a second short: 29.5 + 0.5 reaches the 30 seconds at which the step is complete.
	State.TickCareer(29.5f, StartCity, &ShoutyLibrary, FVector2D());
	EXPECT_FLOAT_EQ(State.StudyProgress, 29.5f);
	EXPECT_EQ(State.Education, 0);
	State.TickCareer(0.5f, StartCity, &ShoutyLibrary, FVector2D());
	EXPECT_EQ(State.Education, 1);
	EXPECT_FALSE(State.bEnrolled);
	EXPECT_EQ(State.StudyProgress, 0.f);
	EXPECT_TRUE(Fed("GRADUATED: NIGHT SCHOOL"));
	Tick();
	EXPECT_EQ(SavedProfile()->GetNumberField("education"), 1.0);
	EXPECT_FALSE(SavedProfile()->GetBoolField("studyEnrolled"));
}

TEST_F(YorlGameCareerTest, WagesArePaidForEveryFifteenSecondsAtTheWorkplace)
{
	Play();
	UYorlGame& State = *Game();
	State.ApplyJob("porter", nullptr);
	Stay(Warehouse, 1, 14.99f);
	EXPECT_EQ(State.JobLabel, "PORTER");
	EXPECT_FLOAT_EQ(State.WorkTimer, 14.99f);
	EXPECT_EQ(State.Cash, 100000);
	Stay(Warehouse, 1, 0.02f);
	// The whole 15.01 s is paid, 37.525 rounded to 38, and the timer goes to zero.
	EXPECT_EQ(State.WorkTimer, 0.f);
	// 15.01 s at $2.50 a second.
	EXPECT_EQ(State.Cash, 100000 + 38);
	EXPECT_TRUE(Fed("PAYCHECK  +$38"));

	// Away from the workplace the label goes, the time worked stays.
	Stay(Warehouse, 1, 10.f);
	State.TickCareer(1.f, StartCity, &Building(StartCity, Bank), FVector2D());
	EXPECT_TRUE(State.JobLabel.IsEmpty());
	EXPECT_FLOAT_EQ(State.WorkTimer, 10.f);
	Stay(Warehouse, 1, 5.f);
	EXPECT_EQ(State.Cash, 100000 + 38 + 38);

	// The backend pays at most a minute for one request.
	State.WorkTimer = 89.f;
	// The timer reaches 90 s, worth $225, but 60 s at $2.50 gives $150.
	Stay(Warehouse, 1, 1.f);
	EXPECT_EQ(State.Cash, 100000 + 38 + 38 + 150);
	Restart();
	EXPECT_EQ(Game()->Cash, 100000 + 38 + 38 + 150);
}

TEST_F(YorlGameCareerTest, AnEmptyPaycheckStillBringsTheBackendsCash)
{
	Play();
	UYorlGame& State = *Game();
	State.ApplyJob("intern", nullptr);
	Tick();
	const int32 FeedBefore = State.FeedLines.Num();
	// Credits the backend behind the game's back, so State.Cash can learn of it only from an
	// answer.
	Local()->Credit(1000);
	// The intern's wage adds nothing and no paycheck line, yet the answer carries the new balance:
	// 100000 + 1000.
	Stay(Library, 1, 15.f);
	EXPECT_EQ(State.FeedLines.Num(), FeedBefore);
	EXPECT_EQ(State.Cash, 101000);
}
