/*
 * Studying and working both advance in TickCareer, which runs once per frame with the building the
 * player stands at. Hiring, enrolling and graduating change the profile here and then sync it,
 * while wages are left to the backend, whose reply sets the cash. Enroll opens the next education
 * step, library time completes it, and the level reached decides which jobs ApplyJob grants.
 */
#include "JsonObject.h"
#include "YorlGame.h"

void UYorlGame::ApplyJob(const FString& JobId, FOperationDone Done)
{
	const FYorlJob* Offered = JobDef(JobId);
	if (!Offered)
	{
		return Report(Done, false, "NO SUCH JOB");
	}
	if (Education < Offered->MinEdu)
	{
		// MinEdu comes from the catalogue and may lie outside EduSteps, so the name is looked up
		// only after an index check.
		const FString Needed =
		    EduSteps.IsValidIndex(Offered->MinEdu) ? EduSteps[Offered->MinEdu].Name : FString("MORE SCHOOL");
		return Report(Done, false, FString::Printf("NEEDS %s", Needed));
	}
	Job = JobId;
	SyncProfile();
	const FString Text = FString::Printf("HIRED: %s", Offered->Name);
	Feed(Text);
	Report(Done, true, Text);
}

void UYorlGame::Enroll(FOperationDone Done)
{
	if (bEnrolled)
	{
		return Report(Done, false, "ALREADY ENROLLED - STUDY AT A LIBRARY");
	}
	const int32 Next = Education + 1;
	if (!EduSteps.IsValidIndex(Next))
	{
		return Report(Done, false, "NOTHING LEFT TO LEARN");
	}
	const FYorlEdu& Step = EduSteps[Next];
	if (Cash < Step.Tuition)
	{
		return Report(Done, false, "NOT ENOUGH FOR TUITION");
	}
	// The fee, the enrolment and the cleared progress are set before the sync, because it sends
	// the whole profile.
	Cash -= Step.Tuition;
	bEnrolled = true;
	StudyProgress = 0.f;
	SyncProfile();
	Report(Done, true, FString::Printf("ENROLLED: %s - STUDY AT ANY LIBRARY", Step.Name));
}

void UYorlGame::TickCareer(float DeltaTime, const FString& MapId, const FYorlBuilding* Building, FVector2D Position)
{
	const int32 Next = Education + 1;
	if (Building && bEnrolled && Building->Type == "library" && EduSteps.IsValidIndex(Next))
	{
		StudyProgress += DeltaTime;
		if (StudyProgress >= EduSteps[Next].StudyTime)
		{
			Education = Next;
			bEnrolled = false;
			StudyProgress = 0.f;
			Feed(FString::Printf("GRADUATED: %s", EduSteps[Next].Name));
			SyncProfile();
		}
	}

	// A job id that the catalogue does not know counts as no job.
	const FYorlJob* Current = Job.IsEmpty() ? nullptr : JobDef(Job);
	if (!Current || !Building || !Current->BuildingTypes.Contains(Building->Type))
	{
		// Only the label is cleared. WorkTimer keeps its seconds, so 10 s at one workplace and 5 s
		// at the next make a wage period.
		JobLabel = FString();
		return;
	}
	JobLabel = Current->Name;
	WorkTimer += DeltaTime;
	if (WorkTimer < WageEvery)
	{
		return;
	}
	// The timer restarts when the request is sent, so later frames do not claim the same seconds
	// again. The copy keeps the true length, such as 15.02 s when a frame overshoots.
	const float Worked = WorkTimer;
	WorkTimer = 0.f;
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("mapId", MapId);
	Body->SetNumberField("buildingId", Building->Id);
	Body->SetStringField("jobId", Job);
	Body->SetNumberField("seconds", Worked);
	Body->SetNumberField("x", Position.X);
	Body->SetNumberField("y", Position.Y);
	Transact("POST", "/tx/earn/wage", Body,
	         [this](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	         {
		         if (!bOk || !Reply)
		         {
			         return;
		         }
		         TakeBackendCash(*Reply);
		         int64 Take = 0;
		         if (Reply->TryGetNumberField("take", Take) && Take > 0)
		         {
			         Feed(FString::Printf("PAYCHECK  +%s", Money(Take)));
		         }
	         });
}
