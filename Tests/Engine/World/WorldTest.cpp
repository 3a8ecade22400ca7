/*
 * Checks in which order a UWorld calls the actors and components in it, and when it lets them go.
 * Recorders spawned with SpawnRecorder leave lines of text in the list behind Events() for calls
 * such as BeginPlay, Tick and EndPlay, and a test joins that list into one string to compare it
 * with the order it expects. Tests of lifetime and time also read the world and the actors
 * directly. What a recorder logs depends on whether it was spawned before or after the world's
 * BeginPlay, so the order of setup, BeginPlay and frames matters in each test.
 */
#include "World.h"

#include "ActorIterator.h"
#include "RecordingActor.h"
#include "SceneComponent.h"

#include <gtest/gtest.h>

YORL_CLASS(URecordingComponent, UActorComponent, "/Script/WorldTests", "RecordingComponent");
YORL_CLASS(ARecordingActor, AActor, "/Script/WorldTests", "RecordingActor");

namespace
{
constexpr float FrameSeconds = 0.1f;

// The marker goes in before the tick, so lines ahead of the first marker come from setup or
// BeginPlay, and lines after marker N belong to frame N. Two markers in a row mean a frame in
// which nothing was logged.
void RunFrames(UWorld& World, int32 Frames)
{
	for (int32 Frame = 1; Frame <= Frames; ++Frame)
	{
		Events().Add(FString::Printf("-- frame %d", Frame));
		World.Tick(FrameSeconds);
	}
}

TEST_F(WorldTest, BeginPlayAndTickFollowTheListTheGroupsAndTheIntervals)
{
	struct FCase
	{
		const char* Name;
		TFunction<void(UWorld&)> Setup;
		int32 Frames;
		TArray<FString> Expected;
	};
	const FCase Cases[] = {
	    {"groups, then each actor's components after it",
	     [](UWorld& W)
	     {
		     // AComp begins before its actor A but ticks after it. B is spawned before C, yet its
		     // TG_PostPhysics group puts its tick behind the physics step, while A and C tick
		     // ahead of that step.
		     ARecordingActor* A = SpawnRecorder(W, "A");
		     NewObject<URecordingComponent>(A, nullptr, "AComp")->RegisterComponent();
		     SpawnRecorder(W, "B", TG_PostPhysics);
		     SpawnRecorder(W, "C");
		     W.SetPhysicsStep([](float) { Events().Add("Physics"); });
	     },
	     1,
	     {"BeginPlay AComp", "BeginPlay A", "BeginPlay B", "BeginPlay C", "-- frame 1", "Tick A 0.10",
	      "Tick AComp 0.10", "Tick C 0.10", "Physics", "Tick B 0.10"}},
	    {"an interval ticks with the accumulated time",
	     [](UWorld& W) { SpawnRecorder(W, "A")->SetActorTickInterval(0.25f); },
	     4,
	     {"BeginPlay A", "-- frame 1", "-- frame 2", "-- frame 3", "Tick A 0.30", "-- frame 4"}},
	    {"spawned in BeginPlay: begins at once, ticks in the first frame",
	     [](UWorld& W)
	     { SpawnRecorder(W, "A")->OnBeginPlay = [](ARecordingActor& A) { SpawnRecorder(*A.GetWorld(), "D"); }; },
	     1,
	     {"BeginPlay A", "BeginPlay D", "-- frame 1", "Tick A 0.10", "Tick D 0.10"}},
	    {"spawned in Tick: begins at once, ticks from the next frame",
	     [](UWorld& W)
	     {
		     SpawnRecorder(W, "A")->OnTick = [](ARecordingActor& A)
		     {
			     // A ticks in both frames. Without this check the second tick would spawn another
			     // recorder and add a BeginPlay line that the case does not expect.
			     if (!A.GetWorld()->FindActorByName("E"))
			     {
				     SpawnRecorder(*A.GetWorld(), "E");
			     }
		     };
	     },
	     2,
	     {"BeginPlay A", "-- frame 1", "Tick A 0.10", "BeginPlay E", "-- frame 2", "Tick A 0.10", "Tick E 0.10"}},
	    {"destroyed earlier in the frame: ends at once and never ticks",
	     [](UWorld& W)
	     {
		     // A ticks before C, so C is destroyed ahead of its own turn in the same frame:
		     // "EndPlay C" comes from inside A's tick and no "Tick C" may follow.
		     SpawnRecorder(W, "A")->OnTick = [](ARecordingActor& A) { A.GetWorld()->FindActorByName("C")->Destroy(); };
		     SpawnRecorder(W, "C");
	     },
	     1,
	     {"BeginPlay A", "BeginPlay C", "-- frame 1", "Tick A 0.10", "EndPlay C"}},
	    {"tick off, or destroyed before play: no calls",
	     [](UWorld& W)
	     {
		     SpawnRecorder(W, "A")->SetActorTickEnabled(false);
		     SpawnRecorder(W, "B")->Destroy();
	     },
	     1,
	     {"BeginPlay A", "-- frame 1"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case runs in a world of its own with an emptied event list. The comparison comes
		// before EndPlay, so that lines logged while the world ends do not count.
		UWorld* CaseWorld = NewObject<UWorld>();
		Events().Reset();
		Case.Setup(*CaseWorld);
		CaseWorld->BeginPlay();
		RunFrames(*CaseWorld, Case.Frames);
		EXPECT_EQ(Joined(Events()), Joined(Case.Expected));
		CaseWorld->EndPlay(EEndPlayReason::Quit);
		CaseWorld->MarkAsGarbage();
		CollectGarbage();
	}
}

TEST_F(WorldTest, DeferredSpawnRunsTheConstructorAtOnceAndBeginPlayAtFinishSpawning)
{
	World->BeginPlay();
	const FTransform Where(FRotator(0.0, 90.0, 0.0), FVector(100.0, 0.0, 0.0));

	ARecordingActor* Actor = World->SpawnActorDeferred<ARecordingActor>(StaticClass<ARecordingActor>(), Where);
	ASSERT_NE(Actor, nullptr);
	EXPECT_TRUE(Events().IsEmpty());
	// Set between the two halves of the spawn. The 7 must turn up in the BeginPlay line below,
	// which shows that BeginPlay sees what the caller filled in.
	Actor->Payload = 7;
	const FTransform Final(FRotator(0.0, 45.0, 0.0), FVector(0.0, 200.0, 0.0));
	Actor->FinishSpawning(Final);

	EXPECT_EQ(Joined(Events()), FString::Printf("BeginPlay %s 7\n", *Actor->GetName()).ToStdString());
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	World->FinishSpawning(Actor, Where);
	EXPECT_EQ(Events().Num(), 1) << "a second FinishSpawning does nothing";
}

TEST_F(WorldTest, DestroyedActorsAreGoneAtOnceAndFreedAtTheFramesEnd)
{
	World->BeginPlay();
	ARecordingActor* A = SpawnRecorder(*World, "A");
	ARecordingActor* B = SpawnRecorder(*World, "B");
	USceneComponent* Root = NewObject<USceneComponent>(B);
	Root->RegisterComponent();
	// Weak pointers show when an object stops being valid without keeping it alive. The raw
	// pointers may be read only up to CollectGarbage below.
	const TWeakObjectPtr<ARecordingActor> WeakA = A;
	const TWeakObjectPtr<USceneComponent> WeakRoot = Root;

	TArray<FString> Visited;
	for (TActorIterator<ARecordingActor> It(World); It; ++It)
	{
		Visited.Add(It->GetName());
		// Changes the actor list in the middle of the walk: B, still ahead, goes away and C is
		// added behind. Neither may be visited.
		if (It->GetName() == "A")
		{
			B->Destroy();
			SpawnRecorder(*World, "C");
		}
	}

	EXPECT_EQ(Joined(Visited), "A\n") << "the walk skips what is destroyed and ignores new spawns";
	A->Destroy();
	EXPECT_FALSE(WeakA.IsValid());
	EXPECT_FALSE(WeakRoot.IsValid()) << "components go with their actor";
	EXPECT_TRUE(A->IsActorBeingDestroyed()) << "still allocated until the frame's end";
	CollectGarbage();
	EXPECT_EQ(World->GetActors().Num(), 1);
	EXPECT_EQ(World->GetActors()[0]->GetName(), "C");
	EXPECT_EQ(World->FindActorByName("A"), nullptr);
	EXPECT_EQ(SpawnRecorder(*World, "A")->GetName(), "A") << "the name of a destroyed actor is free again";
	EXPECT_NE(SpawnRecorder(*World, "a")->GetName(), "a") << "names are unique ignoring case";
}

TEST_F(WorldTest, SpawnFailsForBadClassesForAnEndedWorldAndWhenATestAsks)
{
	// A null class and a class that is no actor both give null.
	EXPECT_EQ(World->SpawnActor(nullptr, FTransform::Identity), nullptr);
	EXPECT_EQ(World->SpawnActor(StaticClass<USceneComponent>(), FTransform::Identity), nullptr);
	World->FailNextSpawnForTesting();
	EXPECT_EQ(World->SpawnActor<ARecordingActor>(), nullptr);
	EXPECT_NE(World->SpawnActor<ARecordingActor>(), nullptr) << "only the next spawn fails";
	World->EndPlay(EEndPlayReason::Quit);
	EXPECT_EQ(World->SpawnActor<ARecordingActor>(), nullptr);
}

TEST_F(WorldTest, LifeSpanRunsOnDilatedGameTimeAlsoWithTheTickOff)
{
	World->BeginPlay();
	ARecordingActor* Actor = SpawnRecorder(*World, "A");
	Actor->SetActorTickEnabled(false);
	Actor->SetLifeSpan(1.f);
	// Each 0.1 s tick now counts as 0.05 s of game time, so 19 ticks make 0.95 s of game time and
	// 1.9 s of real time, just short of the life span of 1 s.
	World->SetTimeDilation(0.5f);

	for (int32 Frame = 0; Frame < 19; ++Frame)
	{
		World->Tick(FrameSeconds);
	}
	EXPECT_TRUE(IsValid(Actor)) << "0.95 s of game time have passed";
	EXPECT_NEAR(World->GetTimeSeconds(), 0.95, 1e-6);
	EXPECT_NEAR(World->GetRealTimeSeconds(), 1.9, 1e-6);
	EXPECT_FLOAT_EQ(World->GetUnscaledDeltaSeconds(), FrameSeconds);
	// A double step adds 0.1 s of game time and reaches 1.05 s, clearly past the limit, so
	// rounding cannot decide the result.
	World->Tick(FrameSeconds * 2.f);
	EXPECT_FALSE(IsValid(Actor));
	EXPECT_EQ(Joined(Events()), "BeginPlay A\nEndPlay A\n");
}

TEST_F(WorldTest, InitialLifeSpanStartsWhenTheSpawnFinishes)
{
	FActorSpawnParameters Parameters;
	Parameters.bDeferConstruction = true;
	ARecordingActor* Actor = World->SpawnActor<ARecordingActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	// Must be set before FinishSpawning to count. Of the 0.3 s, the first tick of 0.2 s leaves 0.1
	// s, and the second tick uses up the rest.
	Actor->InitialLifeSpan = 0.3f;
	World->FinishSpawning(Actor, FTransform::Identity);
	World->BeginPlay();

	World->Tick(0.2f);
	EXPECT_TRUE(IsValid(Actor));
	EXPECT_NEAR(Actor->GetLifeSpan(), 0.1f, 1e-5);
	World->Tick(0.2f);
	EXPECT_FALSE(IsValid(Actor));
}

TEST_F(WorldTest, TimeDilationIsClampedAndIgnoresNonNumbers)
{
	World->SetTimeDilation(100.f);
	EXPECT_EQ(World->GetTimeDilation(), UWorld::MaxTimeDilation);
	World->SetTimeDilation(-1.f);
	EXPECT_EQ(World->GetTimeDilation(), UWorld::MinTimeDilation);
	// NaN compares unequal to itself, so the check below would fail if it were ever stored. The
	// minimum set just before must still be there.
	World->SetTimeDilation(std::numeric_limits<float>::quiet_NaN());
	EXPECT_EQ(World->GetTimeDilation(), UWorld::MinTimeDilation);
}
} // namespace
