// Shipped levels played headless for ten simulated minutes, the player walking a loop round the start and
// knocking down a passer-by now and then: after every frame the level shows exactly what the snapshot holds.

#include "../../Engine/Core/TemporaryProject.h"
#include "ActorIterator.h"
#include "Backend/YorlNet.h"
#include "Character.h"
#include "GameInstance.h"
#include "LevelFile.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlNpc.h"
#include "PlatformTime.h"
#include "PlayerController.h"
#include "PlayerStart.h"
#include "Ticker.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// 6000 frames of 0.1 s make 600 s, during which the player walks five loops of 120 s.
constexpr float Frame = 0.1f;
constexpr int32 Frames = 6000;
constexpr double LoopRadiusCm = 2500.0;
// A loop is about 157 m round, so the player moves at roughly 1.3 m/s, a walking pace.
constexpr double LoopSeconds = 120.0;
// A puppet glides toward its target; between snapshots it trails it by about a frame of the NPC's speed.
constexpr double TrailCm = 600.0;
constexpr int32 MostShownNpcs = 120;
constexpr int32 MostShownCars = 16;
constexpr int32 BlowEveryFrames = 150;

class YorlDirectorRunTest : public testing::TestWithParam<const char*>
{
protected:
	void SetUp() override
	{
		// The clock and the seed are fixed before the game instance starts, so its start-up and
		// the run see the same time and draws on each run.
		FPlatformTime::UseVirtualClock(5000.0);
		srand(23);
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		Net = Instance->GetSubsystem<UYorlNet>();
		World = NewObject<UWorld>();
		World->SetGameInstance(Instance);
		Instance->SetWorld(World);
		World->BeginPlay();
		ASSERT_GT(FLevelFile::Load(*World, FLevelFile::FilePathForLevel(GetParam())), 0);
		Director = *TActorIterator<AYorlWorldSync>(World);
		ASSERT_NE(Director, nullptr);
		Start = (*TActorIterator<APlayerStart>(World))->GetActorLocation();
		Player = World->SpawnActor<ACharacter>(Start);
		World->SpawnActor<APlayerController>()->Possess(Player);
		// Offline play starts last, once the level, its director and a possessed player are in
		// place.
		Net->StartOffline();
	}

	void TearDown() override
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		Instance->SetWorld(nullptr);
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
		// The virtual clock is global and would otherwise stay in force for the tests that follow.
		FPlatformTime::UseRealClock();
	}

	void PlayFrame(int32 Index)
	{
		// The circle passes through the start: frame 0 gives no offset, frame 300 (30 s) gives
		// (-2500, 2500) and frame 600 gives (-5000, 0).
		const double Angle = 2.0 * PI * Index * Frame / LoopSeconds;
		Player->SetActorLocation(Start + FVector(LoopRadiusCm * (std::cos(Angle) - 1.0), LoopRadiusCm * std::sin(Angle), 0.0));
		// The player and the clock move before the ticker and the world tick, so both work with
		// the new frame's place and time.
		FPlatformTime::AdvanceVirtualClock(Frame);
		FTSTicker::GetCoreTicker().Tick(Frame);
		World->Tick(Frame);
	}

	// Knocks the puppet nearest the player down as the character's blow would: a flinch, then the attack report.
	void StrikeNearest()
	{
		AYorlNpc* Nearest = nullptr;
		double Best = 1e18;
		for (const auto& Shown : Director->Npcs)
		{
			AYorlNpc* Puppet = Shown.Value.Get();
			// A puppet that no longer exists gets the best distance so far, and the check below
			// passes over it.
			const double Distance = Puppet ? FVector::Dist(Puppet->GetActorLocation(), Player->GetActorLocation()) : Best;
			if (Puppet && Puppet->Role == "civilian" && Distance < Best)
			{
				Best = Distance;
				Nearest = Puppet;
			}
		}
		if (Nearest)
		{
			Nearest->Flinch(Player->GetActorLocation());
			Net->SendAttack(Nearest->Id, "punch", 1000);
		}
	}

	// Every NPC of the snapshot has its puppet, every listed street car its world-driven car, and nothing else
	// is shown alive.
	void ExpectLevelMatchesSnapshot(const TMap<int64, TWeakObjectPtr<AYorlNpc>>& Before)
	{
		const FYorlSnapshot& Snapshot = Net->Snapshot;
		// Equal counts, together with the lookup of each snapshot id below, mean the director
		// holds no puppet the snapshot lacks.
		ASSERT_EQ(Director->Npcs.Num(), Snapshot.Npcs.Num());
		for (const FYorlNpcSnap& Entry : Snapshot.Npcs)
		{
			const AYorlNpc* Puppet = Director->Npcs.FindRef(Entry.Id).Get();
			ASSERT_NE(Puppet, nullptr) << Entry.Id;
			EXPECT_EQ(Puppet->Id, Entry.Id);
			EXPECT_EQ(Puppet->Role, Entry.Kind);
			// Map units become centimetres and Sy mirrors Y: an entry at (100, 40) with Sy -1
			// gives (625, -250).
			const FVector Target(Entry.X * 6.25f, Entry.Y * 6.25f * Director->Sy, 0.0);
			EXPECT_NEAR(Puppet->Target.X, Target.X, 1e-3);
			EXPECT_NEAR(Puppet->Target.Y, Target.Y, 1e-3);
			EXPECT_LT(FVector::Dist2D(Puppet->GetActorLocation(), Target), TrailCm) << Entry.Id;
		}
		int32 Alive = 0;
		for (TActorIterator<AYorlNpc> It(World); It; ++It)
		{
			// A killed NPC may still lie in the world as a body after leaving the director's
			// table, so dead and dying actors are not counted.
			Alive += It->IsActorBeingDestroyed() || It->bDead ? 0 : 1;
		}
		EXPECT_EQ(Alive, Snapshot.Npcs.Num());
		for (const auto& Earlier : Before)
		{
			// A puppet that left the table may still exist only as a dead body; one removed for
			// another reason must already be destroyed, which makes its weak pointer invalid.
			if (!Director->Npcs.Contains(Earlier.Key) && Earlier.Value.IsValid())
			{
				EXPECT_TRUE(Earlier.Value->bDead) << "a removed NPC that was not killed is gone: " << Earlier.Key;
			}
		}
		int32 Listed = 0;
		for (const FYorlCarSnap& Entry : Snapshot.Cars)
		{
			// Snapshot cars that fail this test are not expected in the level, and the count below
			// would reveal one that is shown.
			if (Entry.Kind == "land" && (Entry.ModelId.StartsWith("car_") || Entry.ModelId == "police_cruiser" ||
			                             Entry.ModelId == "taxi_cab"))
			{
				++Listed;
				const AYorlCar* Car = Director->Cars.FindRef(Entry.Id).Get();
				ASSERT_NE(Car, nullptr) << *Entry.Id;
				EXPECT_NEAR(Car->RemoteTarget.X, Entry.X * 6.25f, 1e-3);
			}
		}
		EXPECT_EQ(Director->Cars.Num(), Listed);
		EXPECT_LE(Snapshot.Npcs.Num(), MostShownNpcs);
		EXPECT_LE(Listed, MostShownCars);
	}

	const FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	UGameInstance* Instance = nullptr;
	UYorlNet* Net = nullptr;
	UWorld* World = nullptr;
	AYorlWorldSync* Director = nullptr;
	ACharacter* Player = nullptr;
	FVector Start;
};

TEST_P(YorlDirectorRunTest, TenMinutesOfPlayShowExactlyTheSnapshotAfterEveryFrame)
{
	int32 MostNpcs = 0;
	int32 Killed = 0;
	// A failed ASSERT in the helper returns from the helper alone, so the loop has to look for it
	// to stop.
	for (int32 Index = 0; Index < Frames && !HasFatalFailure(); ++Index)
	{
		// This must be a copy, since the frame changes the director's table. Its weak pointers do
		// not keep removed puppets alive.
		const TMap<int64, TWeakObjectPtr<AYorlNpc>> Before = Director->Npcs;
		if (Index > 0 && Index % BlowEveryFrames == 0)
		{
			StrikeNearest();
		}
		PlayFrame(Index);
		ExpectLevelMatchesSnapshot(Before);
		MostNpcs = FMath::Max(MostNpcs, Director->Npcs.Num());
		for (const auto& Earlier : Before)
		{
			// Before is taken anew each frame, so a body is counted in the frame its puppet leaves
			// the table and not again while it lies there.
			Killed += !Director->Npcs.Contains(Earlier.Key) && Earlier.Value.IsValid() ? 1 : 0;
		}
	}
	EXPECT_GT(MostNpcs, 10) << "the city is populated";
	EXPECT_GT(Killed, 0) << "a struck passer-by falls as a ragdoll";
}

INSTANTIATE_TEST_SUITE_P(StartAndWildCity, YorlDirectorRunTest, testing::Values("Zaziroradoz", "Lostvalley"));
} // namespace
