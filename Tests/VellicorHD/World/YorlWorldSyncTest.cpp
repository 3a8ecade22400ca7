/*
 * Checks that the director actor mirrors the newest snapshot of the backend client into the level:
 * people as puppets, street cars as remote-driven cars, and the mission destination as a beacon.
 * Most tests build a snapshot by hand and pass it to Show, which stores it, raises its sequence
 * number and runs one frame; then they inspect the director's Npcs and Cars maps and the actors in
 * the level. Others start the offline session, so that the director steps its own local world and
 * publishes the snapshots itself. Map positions become level positions at 6.25 to one.
 */
#include "World/YorlWorldSync.h"
#include "../../Engine/Core/LogCapture.h"
#include "../../Engine/Core/TemporaryFolder.h"
#include "../City/YorlCityWorldTest.h"
#include "../City/YorlTileArt.h"
#include "ActorIterator.h"
#include "Backend/YorlNet.h"
#include "Character.h"
#include "LevelFile.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlNpc.h"
#include "PlatformTime.h"
#include "PlayerController.h"
#include "StaticMeshActor.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <gtest/gtest.h>

namespace
{
constexpr float Frame = 1.f / 30.f;

TEST(YorlWorldSync, LevelFilePlacesTheDirectorWithItsMapIdAndYSign)
{
	FTemporaryFolder Folder;
	const FString File = Folder.Write("Level.json", R"({"actors": [
		{"class": "YorlWorldSync", "name": "WorldSync", "properties": {"MapId": "Vegas", "Sy": -1}}
	]})");
	UWorld* World = NewObject<UWorld>();
	FLogCapture Log;

	EXPECT_EQ(FLevelFile::Load(*World, File), 1);

	TActorIterator<AYorlWorldSync> Director(World);
	ASSERT_TRUE(Director);
	EXPECT_EQ(Director->MapId, "Vegas");
	EXPECT_FLOAT_EQ(Director->Sy, -1.f);
	// A class or property the loader did not recognise would be expected to leave a log line, so
	// the empty log backs up the two values read above.
	EXPECT_TRUE(Log.Lines.IsEmpty());
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	CollectGarbage();
}

TEST(YorlWorldSync, LookForNamesTheLookOfEachKind)
{
	const struct
	{
		const char* Kind;
		int64 Id;
		const char* Look;
	} Cases[] = {
	    {"COP", 900001, "npc-npc_cop"},
	    {"fence", 7, "npc-broker"},
	    {"Elder", 7, "npc-npc_elder"},
	    {"civilian", 900005, "civ-5"},
	    {"civilian", -1, "civ-3"},
	    {"", 900012, "civ-0"},
	    {"Dino_rex", 3, "Dino_rex"},
	    {"SPIRIT_HOUNDALPHA", 3, "spirit_smokehound"},
	    {"spirit_wisp", 3, "spirit_wisp"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Kind);
		// Compared with case because FString's == ignores it and would accept a look in the wrong
		// spelling.
		EXPECT_TRUE(AYorlWorldSync::LookFor(Case.Kind, Case.Id).Equals(Case.Look, ESearchCase::CaseSensitive))
		    << *AYorlWorldSync::LookFor(Case.Kind, Case.Id);
	}
}

// A small city level with its director (map id written in capitals), a player character possessed by the first
// player controller, and the backend client of the game.
class YorlDirectorTest : public FYorlCityWorldTest
{
protected:
	void SetUp() override
	{
		FYorlCityWorldTest::SetUp();
		UseCity(YorlTileArt::MakeCity("directown", {
		                                               "ssssssss",
		                                               "s######s",
		                                               "s#ssss#s",
		                                               "s#ssss#s",
		                                               "s######s",
		                                               "ssssssss",
		                                           }));
		Net = Instance->GetSubsystem<UYorlNet>();
		Director = SpawnDirector("DIRECTOWN");
		Controller = World->SpawnActor<APlayerController>();
		Player = World->SpawnActor<ACharacter>(FVector(300.0, 300.0, 200.0));
		Controller->Possess(Player);
	}

	AYorlWorldSync* SpawnDirector(const char* MapId)
	{
		// Spawned deferred so that MapId is in place before FinishSpawning begins play; a plain
		// SpawnActor would begin play with the default id.
		AYorlWorldSync* Made =
		    World->SpawnActorDeferred<AYorlWorldSync>(StaticClass<AYorlWorldSync>(), FTransform::Identity);
		Made->MapId = MapId;
		Made->FinishSpawning(FTransform::Identity);
		return Made;
	}

	// Stores Snapshot as the backend client's newest and runs one frame.
	void Show(FYorlSnapshot Snapshot)
	{
		Net->Snapshot = std::move(Snapshot);
		// The director keeps the number of the last snapshot it took in LastSeq, so the raised
		// number is what marks this one as new.
		++Net->SnapshotSeq;
		Step(Frame);
	}

	static FYorlSnapshot Snapshot(std::initializer_list<FYorlNpcSnap> Npcs, std::initializer_list<FYorlCarSnap> Cars = {})
	{
		FYorlSnapshot Made;
		Made.MapId = "directown";
		for (const FYorlNpcSnap& Npc : Npcs)
		{
			Made.Npcs.Add(Npc);
		}
		for (const FYorlCarSnap& Car : Cars)
		{
			Made.Cars.Add(Car);
		}
		return Made;
	}

	static FYorlNpcSnap Npc(int64 Id, const char* Kind, float X, float Y, const char* State = "")
	{
		return FYorlNpcSnap{Id, Kind, X, Y, 30, State};
	}

	// The fixed values are x 40, y 48 and speed 100, which at 6.25 to one give the target (250,
	// 300) and the speed 625 expected below.
	static FYorlCarSnap Car(const char* Id, const char* ModelId, const char* Kind = "land")
	{
		return FYorlCarSnap{Id, ModelId, 40.f, 48.f, 0.f, 100.f, false, Kind};
	}

	// Null both when the id has no entry and when the entry's actor is gone, since the map holds
	// weak pointers.
	AYorlNpc* PuppetOf(int64 Id) const
	{
		const TWeakObjectPtr<AYorlNpc>* Found = Director->Npcs.Find(Id);
		return Found ? Found->Get() : nullptr;
	}

	// Counts actors in the level rather than entries in Npcs, so a puppet dropped from the map but
	// left standing would show. Those already being destroyed are skipped, because the iterator
	// may still reach them.
	int32 LivePuppets() const
	{
		int32 Count = 0;
		for (TActorIterator<AYorlNpc> It(World); It; ++It)
		{
			Count += It->IsActorBeingDestroyed() ? 0 : 1;
		}
		return Count;
	}

	UYorlNet* Net = nullptr;
	AYorlWorldSync* Director = nullptr;
	APlayerController* Controller = nullptr;
	ACharacter* Player = nullptr;
};

TEST_F(YorlDirectorTest, StartsTheLocalWorldOnceASessionRunsAndStepsItAtMostATenthOfASecond)
{
	Step(Frame);
	EXPECT_FALSE(Director->bLocalStarted);
	EXPECT_EQ(Net->SnapshotSeq, 0);

	// With a session running, a single frame starts the local world, steps it, publishes snapshot
	// 1 and applies it, which is why LastSeq is already 1.
	Net->StartOffline();
	Step(Frame);
	ASSERT_TRUE(Director->bLocalStarted);
	EXPECT_EQ(Net->SnapshotSeq, 1);
	EXPECT_EQ(Net->Snapshot.MapId, "directown");
	EXPECT_EQ(Director->LastSeq, 1);

	Director->Local.SpawnTimer = 100.f;
	// A frame of 0.5 s passes on only 0.1 s, so the timer goes from 100 to 99.9. This step also
	// publishes snapshot 2.
	Step(0.5f);
	EXPECT_NEAR(Director->Local.SpawnTimer, 99.9f, 1e-4f);

	Controller->UnPossess();
	Step(Frame);
	EXPECT_EQ(Net->SnapshotSeq, 2) << "no pawn: the world is not stepped";
}

TEST_F(YorlDirectorTest, PuppetsAreSpawnedMovedAndRemovedToMatchTheSnapshot)
{
	Show(Snapshot({Npc(900001, "cop", 32.f, 16.f, "aim"), Npc(900002, "civilian", 64.f, 80.f)}));
	AYorlNpc* Cop = PuppetOf(900001);
	ASSERT_NE(Cop, nullptr);
	EXPECT_EQ(Cop->Id, 900001);
	EXPECT_EQ(Cop->Role, "cop");
	// 32 * 6.25 = 200 and 16 * 6.25 = 100. A new puppet is placed at its target straight away
	// instead of walking there from the origin.
	EXPECT_EQ(Cop->Target, FVector(200.0, 100.0, 0.0));
	EXPECT_DOUBLE_EQ(Cop->GetActorLocation().X, 200.0);
	EXPECT_EQ(LivePuppets(), 2);

	Show(Snapshot({Npc(900001, "cop", 40.f, 16.f, "fire")}));
	// The same id keeps the same actor; only its target moves, to 40 * 6.25 = 250.
	EXPECT_EQ(PuppetOf(900001), Cop);
	EXPECT_EQ(Cop->Target, FVector(250.0, 100.0, 0.0));
	EXPECT_EQ(LivePuppets(), 1) << "the civilian left the snapshot and was removed at once";
	EXPECT_FALSE(Director->Npcs.Contains(900002));
}

TEST_F(YorlDirectorTest, APuppetThatVanishesRightAfterABlowDiesInsteadOfDisappearing)
{
	const struct
	{
		double HitAgo;
		bool bDies;
	} Cases[] = {{2.9, true}, {3.0, false}, {-1.0, false}};
	int64 Id = 900100;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.HitAgo);
		// Each case takes a new id, so a puppet still dying from the case before cannot be
		// mistaken for this one.
		Show(Snapshot({Npc(++Id, "gang", 32.f, 32.f)}));
		AYorlNpc* Puppet = PuppetOf(Id);
		ASSERT_NE(Puppet, nullptr);
		Puppet->LastHitAt = Case.HitAgo < 0.0 ? 0.0 : FPlatformTime::Seconds() - Case.HitAgo;
		const TWeakObjectPtr<AYorlNpc> Watched = Puppet;

		Show(Snapshot({}));
		EXPECT_FALSE(Director->Npcs.Contains(Id));
		// Either way the id leaves Npcs at once, but a dying puppet lives on as an actor, so only
		// the weak pointer can tell the two outcomes apart.
		EXPECT_EQ(Watched.IsValid(), Case.bDies);
		if (Case.bDies)
		{
			EXPECT_TRUE(Watched->bDead);
		}
	}
}

TEST_F(YorlDirectorTest, AFailedSpawnIsTriedAgainWithTheNextSnapshot)
{
	World->FailNextSpawnForTesting();
	Show(Snapshot({Npc(900001, "cop", 32.f, 16.f)}));
	EXPECT_EQ(PuppetOf(900001), nullptr);

	// The failed spawn must leave nothing under this id that would pass for an existing puppet, or
	// the second snapshot would not spawn one.
	Show(Snapshot({Npc(900001, "cop", 32.f, 16.f)}));
	EXPECT_NE(PuppetOf(900001), nullptr);
}

TEST_F(YorlDirectorTest, OnlyStreetCarsOfKnownModelsAreShown)
{
	const struct
	{
		const char* ModelId;
		const char* Kind;
		bool bShown;
	} Cases[] = {
	    {"POLICE_CRUISER", "LAND", true}, {"car_sedan", "land", true}, {"Taxi_Cab", "land", true},
	    {"car_sedan", "air", false},      {"truck_x", "land", false},  {"heli_scout", "land", false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.ModelId);
		Show(Snapshot({}, {Car("c1", Case.ModelId, Case.Kind)}));
		// The car was sent as c1; finding it as C1 shows that ids are matched without regard to
		// case.
		const TWeakObjectPtr<AYorlCar>* Shown = Director->Cars.Find("C1");
		ASSERT_EQ(Shown != nullptr, Case.bShown);
		int32 CarsInLevel = 0;
		for (TActorIterator<AYorlCar> It(World); It; ++It)
		{
			CarsInLevel += It->IsActorBeingDestroyed() ? 0 : 1;
		}
		EXPECT_EQ(CarsInLevel, Case.bShown ? 1 : 0);
		if (Shown)
		{
			const AYorlCar* Shown0 = Shown->Get();
			EXPECT_TRUE(Shown0->ModelPath.Contains(Case.ModelId));
			EXPECT_TRUE(Shown0->bRemote);
			EXPECT_TRUE(Shown0->bHasRemoteTarget);
			EXPECT_EQ(Shown0->RemoteTarget, FVector(250.0, 300.0, 120.0));
			EXPECT_FLOAT_EQ(Shown0->RemoteSpeed, 625.f);
		}
		// The empty snapshot removes the car, so the next case, which uses the same id, starts
		// with an empty level.
		Show(Snapshot({}));
		EXPECT_TRUE(Director->Cars.IsEmpty());
	}
}

TEST_F(YorlDirectorTest, ACarThePlayerTookOverStaysWhenTheWorldStopsListingIt)
{
	Show(Snapshot({}, {Car("c7", "car_coupe")}));
	AYorlCar* Taken = Director->Cars.FindRef("c7").Get();
	ASSERT_NE(Taken, nullptr);
	// Clearing bRemote is what marks the car as the player's. From then on the director neither
	// steers it nor removes it.
	Taken->bRemote = false;

	FYorlCarSnap Moved = Car("c7", "car_coupe");
	// Would move the target to 80 * 6.25 = 500 if the world still drove the car; it has to stay at
	// 250.
	Moved.X = 80.f;
	Show(Snapshot({}, {Moved}));
	EXPECT_EQ(Taken->RemoteTarget, FVector(250.0, 300.0, 120.0)) << "not driven by the world any more";
	Show(Snapshot({}));
	ASSERT_TRUE(Director->Cars.Contains("c7"));
	EXPECT_FALSE(Taken->IsActorBeingDestroyed());
}

TEST_F(YorlDirectorTest, ASnapshotOfAnotherMapIsNotAppliedButItsSequenceIsTaken)
{
	FYorlSnapshot Elsewhere = Snapshot({Npc(900001, "cop", 32.f, 16.f)});
	Elsewhere.MapId = "vegas";
	Show(std::move(Elsewhere));
	// Taking the number settles the foreign snapshot, so it is not looked at again in later
	// frames.
	EXPECT_EQ(Director->LastSeq, Net->SnapshotSeq);
	EXPECT_TRUE(Director->Npcs.IsEmpty());
}

TEST_F(YorlDirectorTest, AnAttackReportedAfterTheLevelEndedChangesNothing)
{
	Net->StartOffline();
	Step(Frame);
	ASSERT_TRUE(Director->bLocalStarted);
	FYorlPed& Ped = Director->Local.Peds[Director->Local.Peds.Add(FYorlPed())];
	Ped.Id = 900777;
	Ped.Hp = 30.f;
	// The blow reaches the local world within the call, with no step between: 30 - 10 leaves 20.
	Net->SendAttack(900777, "punch", 10);
	EXPECT_FLOAT_EQ(Director->Local.Peds.Last().Hp, 20.f);

	// Read after the first punch, so whatever that one did to the wanted level is not counted.
	const int32 WantedBefore = Net->Wanted;
	Director->Destroy();
	Step(Frame);
	// With the director destroyed, the client must no longer call into it. The calls have to
	// return without touching the old local world or the wanted level.
	Net->SendAttack(900777, "punch", 10);
	Net->SendCrime("assault", 3);
	EXPECT_EQ(Net->Wanted, WantedBefore);
}

TEST_F(YorlDirectorTest, TheBeaconStandsOnTheGroundAtTheDestinationOfAMissionInThisCity)
{
	FYorlMission& Mission = Game->Mission;
	Mission.MapId = "DirecTown";
	Mission.Dest = FVector2D(80.0, 48.0);
	Mission.bGetaway = true;
	Mission.bActive = true;
	Step(Frame);
	EXPECT_FALSE(Director->Beacon.IsValid()) << "no beacon is made during the getaway";

	Mission.bGetaway = false;
	Step(Frame);
	AStaticMeshActor* Beacon = Director->Beacon.Get();
	ASSERT_NE(Beacon, nullptr);
	EXPECT_FALSE(Beacon->IsHidden());
	const FVector At = Beacon->GetActorLocation();
	EXPECT_DOUBLE_EQ(At.X, 500.0);
	EXPECT_DOUBLE_EQ(At.Y, 300.0);
	FHitResult Ground;
	// The beacon is left out of the trace, or the ray from above would hit the beacon itself
	// instead of the ground.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Ground, FVector(500.0, 300.0, 3000.0), FVector(500.0, 300.0, -3000.0),
	                                            ECC_WorldStatic, FCollisionQueryParams("Ground", false, Beacon)));
	// A centre 3000 above the ground and a height scale of 60 fit a mesh 100 high: 6000 tall in
	// all, with its foot on the ground. The width may lie 8.1 percent to either side of 0.6,
	// between about 0.551 and 0.649.
	EXPECT_NEAR(At.Z, Ground.ImpactPoint.Z + 3000.0, 0.01);
	EXPECT_NEAR(Beacon->GetActorScale3D().Z, 60.0, 1e-6);
	EXPECT_NEAR(Beacon->GetActorScale3D().X, 0.6, 0.6 * 0.081);

	Mission.MapId = "vegas";
	Step(Frame);
	// Hidden, not destroyed, so the same actor is still there to be read here.
	EXPECT_TRUE(Beacon->IsHidden());
}

TEST_F(YorlDirectorTest, WithNothingUnderTheDestinationTheBeaconCentresAt3000)
{
	Game->Mission.MapId = "directown";
	// At 6.25 to one this lies at -562500 on both axes, far outside the small city, so the trace
	// finds no ground and the height is counted from 0.
	Game->Mission.Dest = FVector2D(-90000.0, -90000.0);
	Game->Mission.bActive = true;
	Step(Frame);
	ASSERT_TRUE(Director->Beacon.IsValid());
	EXPECT_DOUBLE_EQ(Director->Beacon->GetActorLocation().Z, 3000.0);
}
} // namespace
