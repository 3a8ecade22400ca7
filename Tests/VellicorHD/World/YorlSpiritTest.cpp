/*
 * Exercises a spirit creature, both as the player's ally and as a wild one, inside a small running
 * world. The fixture builds game instance, world, controller and player; a test spawns a spirit
 * and puppet characters, drives the spirit by Tick, Strike, Surge or TakeHit, and reads the
 * recorded attacks, the glow, the experience and the place it ends at. Blows leave through Net's
 * OnLocalAttack, which the fixture only records; one test connects it to a local world so that
 * they take effect. The last test checks the bodies in a project of its own, without the fixture.
 */
#include "World/YorlSpirit.h"
#include "../../Engine/Assets/GlbBuilder.h"
#include "../../Engine/Core/TemporaryProject.h"
#include "AnimSequence.h"
#include "AnimSingleNodeInstance.h"
#include "Backend/YorlNet.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "Pawn.h"
#include "Pawns/YorlNpc.h"
#include "PlayerController.h"
#include "PointLightComponent.h"
#include "SceneComponent.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "World/YorlLocalWorld.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

// The player's pawn: a pawn with a place in the world.
class ASpiritTestPlayer : public APawn
{
public:
	// Without a root component the pawn would have no location for the spirits to measure from.
	ASpiritTestPlayer() { SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root")); }
};
YORL_CLASS(ASpiritTestPlayer, APawn, "/Script/VellicorHDTests", "SpiritTestPlayer");

namespace
{
// A quarter is exact in binary, so 72 ticks add up to 18 seconds without rounding.
constexpr float Frame = 0.25f;
const FVector PlayerAt(0.0, 0.0, 100.0);

// One report that reached UYorlNet::SendAttack.
struct FAttack
{
	int64 NpcId;
	FString Kind;
	int32 Damage;
};

// A playing level of the shipped content with a game instance (its backend client in an offline session, a team of
// three level-5 spirits) and the first player's pawn at PlayerAt. Every SendAttack is recorded.
class YorlSpiritTest : public testing::Test
{
protected:
	void SetUp() override
	{
		srand(7);
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		Net = Instance->GetSubsystem<UYorlNet>();
		Game = Instance->GetSubsystem<UYorlGame>();
		ASSERT_NE(Net, nullptr);
		ASSERT_NE(Game, nullptr);
		World = NewObject<UWorld>();
		World->SetGameInstance(Instance);
		// World and instance are linked both ways before play begins, so that actors can reach Net
		// and Game through their world.
		Instance->SetWorld(World);
		World->BeginPlay();
		Controller = World->SpawnActor<APlayerController>();
		Player = World->SpawnActor<ASpiritTestPlayer>(PlayerAt);
		Controller->Possess(Player);

		Net->StartOffline();
		Net->OnLocalAttack.BindLambda(
		    [this](int64 NpcId, const FString& Kind, int32 Damage) {
			    Attacks.push_back({NpcId, Kind, Damage});
		    });
		Game->Team = {{"spirit_wisp", 5, 0}, {"spirit_paperfox", 5, 0}, {"spirit_smokehound", 5, 0}};
	}

	void TearDown() override
	{
		// Play ends and the world is unlinked before the instance shuts down. The collection at
		// the end may free both, after which the fixture's pointers must not be used.
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		Instance->SetWorld(nullptr);
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
	}

	AYorlSpirit* Spirit(const char* Kind, bool bAlly, FVector2D At = {0.0, 0.0}, int32 Level = 1, int32 Slot = 0)
	{
		AYorlSpirit* Made = World->SpawnActor<AYorlSpirit>(FVector(At.X, At.Y, PlayerAt.Z));
		// The slot picks the Team entry that earns this spirit's experience, and also the place
		// where an ally waits around the player.
		Made->TeamSlot = Slot;
		Made->Setup(Kind, bAlly, Level);
		return Made;
	}

	// A puppet of Role standing at At, with the next NPC id.
	AYorlNpc* Puppet(const char* Role, FVector2D At)
	{
		const FVector Place(At.X, At.Y, PlayerAt.Z);
		AYorlNpc* Made = World->SpawnActor<AYorlNpc>(Place);
		Made->Id = NextId++;
		Made->Role = Role;
		Made->SetTarget(Place, true);
		return Made;
	}

	std::vector<int64> AttackedIds() const
	{
		std::vector<int64> Ids;
		for (const FAttack& Attack : Attacks)
		{
			Ids.push_back(Attack.NpcId);
		}
		return Ids;
	}

	void TickFor(AYorlSpirit* Ticked, int32 Frames, float Dt = Frame)
	{
		// Checked before each tick, because a spirit may destroy itself during one.
		for (int32 Index = 0; Index < Frames && IsValid(Ticked); ++Index)
		{
			Ticked->Tick(Dt);
		}
	}

	// Declared first, so the shipped content is in place before the rest of the fixture and is
	// cleaned up after it.
	const FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	UGameInstance* Instance = nullptr;
	UYorlNet* Net = nullptr;
	UYorlGame* Game = nullptr;
	UWorld* World = nullptr;
	APlayerController* Controller = nullptr;
	APawn* Player = nullptr;
	std::vector<FAttack> Attacks;
	int64 NextId = 900000;
};

TEST_F(YorlSpiritTest, SetupGrowsHitPointsAndBlowsWithLevel)
{
	struct FCase
	{
		const char* Kind;
		int32 Level;
		int32 ExpectedLevel;
		float ExpectedHp;
		int32 ExpectedBlow;
		const char* ExpectedName;
	};
	// Each level above the first adds 15 percent of the base hit points and 20 percent of the base
	// blow. A level 3 fox has 45 * 1.3 = 58.5 hit points and strikes for 12 * 1.4 = 16.8, rounded
	// to 17; a level 2 hound strikes for 22 * 1.2 = 26.4, rounded to 26. Level 0 is treated as 1.
	const FCase Cases[] = {
	    {"spirit_wisp", 0, 1, 30.f, 6, "WISP"},
	    {"spirit_paperfox", 3, 3, 45.f * 1.3f, 17, "PAPER FOX"},
	    {"SPIRIT_InkJelly", 1, 1, 60.f, 9, "INK JELLY"},
	    {"spirit_smokehound", 2, 2, 80.f * 1.15f, 26, "SMOKE HOUND"},
	    // Any other kind has the wisp's numbers: floor(6 × 1.4 + 0.5).
	    {"spirit_ghost", 3, 3, 30.f * 1.3f, 8, "WISP"},
	};
	AYorlNpc* Foe = Puppet("gang", {100.0, 0.0});
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Kind);
		Attacks.clear();
		AYorlSpirit* Made = Spirit(Case.Kind, true, {0.0, 0.0}, Case.Level);

		Made->Strike(Foe);

		EXPECT_EQ(Made->Level, Case.ExpectedLevel);
		EXPECT_FLOAT_EQ(Made->MaxHp, Case.ExpectedHp);
		EXPECT_FLOAT_EQ(Made->Hp, Case.ExpectedHp);
		EXPECT_EQ(AYorlSpirit::NameOf(Case.Kind), Case.ExpectedName);
		ASSERT_EQ(Attacks.size(), 1u);
		EXPECT_EQ(Attacks[0].NpcId, Foe->Id);
		EXPECT_EQ(Attacks[0].Kind, "spirit");
		EXPECT_EQ(Attacks[0].Damage, Case.ExpectedBlow);
		Made->Destroy();
	}
}

TEST_F(YorlSpiritTest, OnlyTheWispHealsThePlayerUpToMaxHp)
{
	struct FCase
	{
		const char* Kind;
		bool bSurge;
		int32 HpBefore;
		int32 HpAfter;
	};
	// A wisp gives back 1 with a strike and 25 with a surge, cut off at 100, so 90 becomes 100 and
	// not 115. The unknown kind shares the wisp's numbers but not its healing.
	const FCase Cases[] = {
	    {"spirit_wisp", false, 98, 99}, {"spirit_wisp", false, 100, 100}, {"spirit_ghost", false, 98, 98},
	    {"spirit_wisp", true, 50, 75},  {"spirit_wisp", true, 90, 100},   {"spirit_ghost", true, 50, 50},
	};
	AYorlNpc* Foe = Puppet("gang", {100.0, 0.0});
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Kind << (Case.bSurge ? " surge from " : " strike from ")
		                                << Case.HpBefore);
		AYorlSpirit* Made = Spirit(Case.Kind, true);
		Net->Hp = Case.HpBefore;

		Case.bSurge ? Made->Surge() : Made->Strike(Foe);

		EXPECT_EQ(Net->Hp, Case.HpAfter);
		Made->Destroy();
	}
}

TEST_F(YorlSpiritTest, AllyWithoutAFoeWaitsAtItsSlotAndLeavesAfter18Seconds)
{
	// A civilian close by is no foe.
	Puppet("civilian", {200.0, 0.0});
	struct FCase
	{
		const char* Kind;
		int32 Slot;
		bool bFloats;
	};
	for (const FCase& Case :
	     {FCase{"spirit_wisp", 0, true}, FCase{"spirit_paperfox", 1, false}, FCase{"spirit_smokehound", 2, false}})
	{
		SCOPED_TRACE(Case.Kind);
		AYorlSpirit* Ally = Spirit(Case.Kind, true, {700.0, -300.0}, 1, Case.Slot);

		// 71 ticks of 0.25 stop one short of 18 seconds; the single tick further down is the one
		// that sends it away.
		TickFor(Ally, 71);

		ASSERT_TRUE(IsValid(Ally)) << "17.75 s without a foe";
		EXPECT_EQ(Ally->Target.Get(), nullptr);
		// The waiting places lie on a circle of 180 around the player, 2.1 radians apart: slot 0
		// is at 1 radian, about 97 along X and 151 along Y.
		const float Angle = 2.1f * Case.Slot + 1.f;
		const FVector Slot = PlayerAt + 180.0 * FVector(std::cos(Angle), std::sin(Angle), 0.0);
		const FVector At = Ally->GetActorLocation();
		EXPECT_NEAR(FVector::Dist2D(At, Slot), 0.0, 1e-3);
		// At this frame rate the height follows its goal at once.
		const double Hover = Case.bFloats ? 80.0 + 20.0 * std::sin(3.0 * Ally->Age) : 0.0;
		// The base height is 90 below the player, here 10, so the wisp floats between 70 and 110
		// while the others stay at 10.
		EXPECT_NEAR(At.Z, PlayerAt.Z - 90.0 + Hover, 1e-3);

		Ally->Tick(Frame);

		EXPECT_FALSE(IsValid(Ally)) << "18 s without a foe";
	}
}

TEST_F(YorlSpiritTest, AllyLetsAFoeBeyondTheLeashGoAndPicksAnother)
{
	AYorlSpirit* Ally = Spirit("spirit_inkjelly", true);
	AYorlNpc* First = Puppet("gang", {1000.0, 0.0});
	AYorlNpc* Second = Puppet("Wolf", {-1500.0, 0.0});
	// Short enough that the ally hardly moves between checks, so the distances stay close to those
	// set.
	constexpr float Short = 0.01f;

	Ally->Tick(Short);
	EXPECT_EQ(Ally->Target.Get(), First);

	First->SetActorLocation(FVector(2400.0, 0.0, PlayerAt.Z));
	Ally->Tick(Short);
	EXPECT_EQ(Ally->Target.Get(), First) << "beyond the pick range, within the leash";

	// 2400 still holds the foe and 2600 loses it, so the leash ends between them. The tick that
	// lets it go also picks the next one.
	First->SetActorLocation(FVector(2600.0, 0.0, PlayerAt.Z));
	Ally->Tick(Short);
	EXPECT_EQ(Ally->Target.Get(), Second);

	Second->Destroy();
	Ally->Tick(Short);
	EXPECT_EQ(Ally->Target.Get(), nullptr);
	// The wait starts from the full 18 in the very tick that finds no foe.
	EXPECT_FLOAT_EQ(Ally->IdleTimer, 18.f - Short);
}

TEST_F(YorlSpiritTest, InkJellyStrikesEveryFoeNearTheStruckOneWithFullDamage)
{
	AYorlNpc* Struck = Puppet("gang", {1000.0, 0.0});
	AYorlNpc* Cop = Puppet("COP", {1300.0, 0.0});
	AYorlNpc* Beast = Puppet("dino_trike", {1000.0, 340.0});
	// 400 from the struck foe is too far to be caught by the blow, while 300 and 340 are not. The
	// two puppets after this one are near enough, but a civilian and an empty role are no foes.
	Puppet("gang", {1400.0, 0.0});
	Puppet("civilian", {1100.0, 0.0});
	Puppet("", {1000.0, 50.0});
	struct FCase
	{
		const char* Kind;
		int32 Blow;
		std::vector<int64> Struck;
	};
	const FCase Cases[] = {
	    {"spirit_inkjelly", 9, {Struck->Id, Cop->Id, Beast->Id}},
	    {"spirit_paperfox", 12, {Struck->Id}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Kind);
		Attacks.clear();
		AYorlSpirit* Ally = Spirit(Case.Kind, true, {700.0, 0.0});

		Ally->Strike(Struck);

		EXPECT_EQ(AttackedIds(), Case.Struck);
		for (const FAttack& Attack : Attacks)
		{
			EXPECT_EQ(Attack.Damage, Case.Blow);
		}
		EXPECT_FLOAT_EQ(Ally->Glow->Intensity, 14000.f);
		Ally->Destroy();
	}
	// The jelly hit three and the fox one, yet each strike earns a single point.
	EXPECT_EQ(Game->Team[0].Xp, 2) << "one for each strike";
}

TEST_F(YorlSpiritTest, SurgeWithoutAFoeStillFlashesRefreshesAndEarnsTwo)
{
	Puppet("civilian", {100.0, 0.0});
	Puppet("gang", {1500.0, 0.0});
	for (const char* Kind : {"spirit_wisp", "spirit_paperfox", "spirit_inkjelly", "spirit_smokehound", "spirit_ghost"})
	{
		SCOPED_TRACE(Kind);
		Game->Team[2].Xp = 0;
		AYorlSpirit* Ally = Spirit(Kind, true, {0.0, 0.0}, 1, 2);
		Ally->IdleTimer = 3.f;

		Ally->Surge();

		EXPECT_TRUE(Attacks.empty());
		EXPECT_FLOAT_EQ(Ally->Glow->Intensity, 60000.f);
		EXPECT_FLOAT_EQ(Ally->IdleTimer, 18.f);
		EXPECT_EQ(Game->Team[2].Xp, 2);
		Ally->Destroy();
	}
}

TEST_F(YorlSpiritTest, SurgeNeedsThePlayer)
{
	Puppet("gang", {100.0, 0.0});
	AYorlSpirit* Ally = Spirit("spirit_smokehound", true);
	Ally->IdleTimer = 3.f;
	Controller->UnPossess();

	Ally->Surge();

	// Without a pawn the surge has to stop before it has any effect: no blows, no refreshed wait,
	// no flash above the ally's resting 5000 and no experience.
	EXPECT_TRUE(Attacks.empty());
	EXPECT_FLOAT_EQ(Ally->IdleTimer, 3.f);
	EXPECT_FLOAT_EQ(Ally->Glow->Intensity, 5000.f);
	EXPECT_EQ(Game->Team[0].Xp, 0);
}

TEST_F(YorlSpiritTest, SurgeStrikesByKindNearestFirst)
{
	AYorlNpc* F1 = Puppet("gang", {100.0, 0.0});
	AYorlNpc* F2 = Puppet("cop", {0.0, 250.0});
	AYorlNpc* F3 = Puppet("wolf", {-400.0, 0.0});
	AYorlNpc* F4 = Puppet("soldier_2", {0.0, -650.0});
	Puppet("swat", {900.0, 0.0});
	Puppet("gang", {1500.0, 0.0});
	Puppet("civilian", {50.0, 0.0});
	struct FCase
	{
		const char* Kind;
		std::vector<int64> Struck;
		int32 Power;
	};
	// A surge carries three times the blow. The fox lands it whole on the three nearest, 3 * 12 =
	// 36. The jelly, the hound and the unknown kind halve it and drop the fraction, so 27 becomes
	// 13, but they reach all foes up to 650 away and not the one at 900. The wisp strikes nobody.
	const FCase Cases[] = {
	    {"spirit_paperfox", {F1->Id, F2->Id, F3->Id}, 36},
	    {"spirit_inkjelly", {F1->Id, F2->Id, F3->Id, F4->Id}, 27 / 2},
	    {"spirit_smokehound", {F1->Id, F2->Id, F3->Id, F4->Id}, 66 / 2},
	    {"spirit_ghost", {F1->Id, F2->Id, F3->Id, F4->Id}, 18 / 2},
	    {"spirit_wisp", {}, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Kind);
		Attacks.clear();
		AYorlSpirit* Ally = Spirit(Case.Kind, true, {0.0, 0.0});

		Ally->Surge();

		EXPECT_EQ(AttackedIds(), Case.Struck);
		for (const FAttack& Attack : Attacks)
		{
			EXPECT_EQ(Attack.Damage, Case.Power);
		}
		Ally->Destroy();
	}
}

TEST_F(YorlSpiritTest, FoxSurgeLeapsToTheFarthestFoeInReach)
{
	Puppet("gang", {300.0, 0.0});
	AYorlNpc* Farthest = Puppet("bear", {-1000.0, 900.0});
	Puppet("gang", {400.0, 400.0});
	Puppet("gang", {0.0, -600.0});
	Puppet("gang", {2000.0, 0.0});
	AYorlSpirit* Fox = Spirit("spirit_paperfox", true, {200.0, 0.0});

	Fox->Surge();

	EXPECT_EQ(Attacks.size(), 3u);
	// The bear is about 1345 from the player, the farthest that counts, since the one at 2000 is
	// out of reach. The fox lands 60 above it.
	EXPECT_EQ(Fox->GetActorLocation(), Farthest->GetActorLocation() + FVector(0.0, 0.0, 60.0));
}

TEST_F(YorlSpiritTest, DeadPuppetIsStillStruckButLeftOutOfTheSurge)
{
	AYorlNpc* Fallen = Puppet("gang", {100.0, 0.0});
	Fallen->bDead = true;
	AYorlSpirit* Ally = Spirit("spirit_smokehound", true);

	Ally->Tick(Frame);

	EXPECT_EQ(Ally->Target.Get(), Fallen);
	// The foe lies along positive X, where a yaw of 0 would point; the spirit faces it at a
	// quarter turn from that.
	EXPECT_NEAR(Ally->GetActorRotation().Yaw, -90.0, 1e-6) << "turned to face it";
	ASSERT_EQ(AttackedIds(), std::vector<int64>{Fallen->Id});
	Ally->Surge();
	EXPECT_EQ(Attacks.size(), 1u);
}

TEST_F(YorlSpiritTest, WildSpiritDriftsAwayFromTheCloseByPlayerAtUpTo220)
{
	AYorlSpirit* Wild = Spirit("spirit_wisp", false, {300.0, 0.0});
	// Pointed straight at the player, so that only keeping its distance can carry the spirit away.
	Wild->Wander = FVector(-1.0, 0.0, 0.0);
	constexpr float Dt = 0.1f;
	double Away = FVector::Dist2D(Wild->GetActorLocation(), PlayerAt);
	while (Away < 600.0)
	{
		const FVector Before = Wild->GetActorLocation();

		Wild->Tick(Dt);

		const FVector After = Wild->GetActorLocation();
		EXPECT_LE(FVector::Dist2D(Before, After), 220.0 * Dt + 1e-6);
		const double Now = FVector::Dist2D(After, PlayerAt);
		// Demanding a gain in every tick also keeps the loop from running for ever.
		ASSERT_GT(Now, Away);
		Away = Now;
	}
}

TEST_F(YorlSpiritTest, WildSpiritGoesWhenThePlayerIsFarAway)
{
	AYorlSpirit* Near = Spirit("spirit_wisp", false, {3990.0, 0.0});
	AYorlSpirit* Far = Spirit("spirit_wisp", false, {0.0, 4001.0});

	// In 0.01 seconds a drift of 220 a second covers about 2 units, too little to carry the near
	// one past the limit.
	Near->Tick(0.01f);
	Far->Tick(0.01f);

	EXPECT_TRUE(IsValid(Near));
	EXPECT_FALSE(IsValid(Far));
}

TEST_F(YorlSpiritTest, HitFlashesAWildSpiritAndZeroHitPointsDestroyIt)
{
	AYorlSpirit* Wild = Spirit("spirit_wisp", false, {1000.0, 0.0});

	Wild->TakeHit(10.f);
	Wild->Tick(0.1f);
	EXPECT_FLOAT_EQ(Wild->Glow->Intensity, 20000.f);
	Wild->Tick(0.15f);
	EXPECT_FLOAT_EQ(Wild->Glow->Intensity, 20000.f) << "the flash holds until it runs out";
	Wild->Tick(0.1f);
	// A tenth of a second closes 0.4 of the gap to the resting 2500: 20000 falls by 7000 to 13000.
	EXPECT_FLOAT_EQ(Wild->Glow->Intensity, 20000.f + 0.4f * (2500.f - 20000.f)) << "then eases back";

	ASSERT_TRUE(IsValid(Wild));
	Wild->TakeHit(20.f);
	EXPECT_FLOAT_EQ(Wild->Hp, 0.f);
	EXPECT_FALSE(IsValid(Wild));
}

TEST_F(YorlSpiritTest, ShippedKindWalksAsItsSkeletalMeshFittedToItsHeight)
{
	struct FCase
	{
		const char* Kind;
		double Height;
	};
	// A kind in other letters is the same kind, with the same body.
	for (const FCase& Case : {FCase{"Spirit_Wisp", 70.0}, FCase{"spirit_paperfox", 90.0},
	                          FCase{"spirit_inkjelly", 110.0}, FCase{"SPIRIT_SMOKEHOUND", 120.0}})
	{
		SCOPED_TRACE(Case.Kind);
		AYorlSpirit* Made = Spirit(Case.Kind, false);

		const USkeletalMesh* Mesh = Made->Skel->GetSkeletalMeshAsset();
		ASSERT_NE(Mesh, nullptr);
		EXPECT_TRUE(Made->Skel->ShouldBeDrawn());
		EXPECT_FALSE(Made->Stat->ShouldBeDrawn());
		const UAnimSingleNodeInstance* Walk = Made->Skel->GetSingleNodeInstance();
		ASSERT_NE(Walk, nullptr);
		ASSERT_NE(Walk->GetAnimationAsset(), nullptr);
		EXPECT_TRUE(Walk->GetAnimationAsset()->GetName().Equals(FString(Case.Kind) + "walk", ESearchCase::IgnoreCase));
		EXPECT_TRUE(Walk->IsLooping());
		const FVector Scale = Made->Skel->GetRelativeScale3D();
		// BoxExtent is half the size, hence the 2. The same factor on all three axes keeps the
		// proportions.
		EXPECT_NEAR(Scale.Z * 2.0 * Mesh->GetImportedBounds().BoxExtent.Z, Case.Height, 1e-3);
		EXPECT_EQ(Scale, FVector(Scale.Z));
		Made->Destroy();
	}
}

TEST_F(YorlSpiritTest, AllyFightsAFoeNearThePlayerThroughTheLocalWorld)
{
	FYorlLocalWorld Local;
	// The local world is never stepped here, so nothing is added to Peds and this reference stays
	// good.
	FYorlLocalWorld::FPed& Gangster = Local.Peds[Local.Peds.Add(FYorlLocalWorld::FPed())];
	Gangster.Id = Local.NextId++;
	Gangster.Kind = "gang";
	Gangster.Hp = 200.f;
	// Replaces the fixture's binding: blows are still recorded, but now also take effect in the
	// local world.
	Net->OnLocalAttack.BindLambda(
	    [this, &Local](int64 NpcId, const FString& Kind, int32 Damage)
	    {
		    Attacks.push_back({NpcId, Kind, Damage});
		    Local.Hit(NpcId, Damage, Net, Game);
	    });
	AYorlNpc* Foe = World->SpawnActor<AYorlNpc>(PlayerAt + FVector(600.0, 200.0, 0.0));
	// The shared id is what ties the puppet to its character in the local world.
	Foe->Id = Gangster.Id;
	Foe->Role = "gang";
	Foe->SetTarget(Foe->GetActorLocation(), true);
	AYorlSpirit* Hound = Spirit("spirit_smokehound", true, {-100.0, 0.0});

	for (int32 Index = 0; Index < 120; ++Index)
	{
		World->Tick(1.f / 30.f);
	}

	EXPECT_EQ(Hound->Target.Get(), Foe);
	// It closes in until it is within 0.8 of its reach, aiming at 0.6 of it.
	const double Apart = FVector::Dist2D(Hound->GetActorLocation(), Foe->GetActorLocation());
	// With a reach of 150 that is between 90 and 120: the spirit closes in until it is under 120
	// and does not press on past 90.
	EXPECT_LE(Apart, 0.8 * 150.0);
	EXPECT_GE(Apart, 0.6 * 150.0);
	ASSERT_GE(Attacks.size(), 2u);
	for (const FAttack& Attack : Attacks)
	{
		EXPECT_EQ(Attack.NpcId, Foe->Id);
		EXPECT_EQ(Attack.Damage, 22);
	}
	EXPECT_FLOAT_EQ(Gangster.Hp, 200.f - 22.f * static_cast<float>(Attacks.size()));
	EXPECT_TRUE(Gangster.bHostile);
	EXPECT_EQ(Game->Team[0].Xp, static_cast<int32>(Attacks.size()));
}

// A project of its own for the kinds without a skeletal mesh.
TEST(YorlSpiritBody, StaticMeshStandsInForAMissingSkeletalOneElseOnlyTheLight)
{
	FTemporaryProject Project;
	FGlbBuilder Statue;
	// A single triangle 35 high, which the scale expected further down depends on: 70 / 35 = 2.
	const int Positions = Statue.AddFloats({0, 0, 0, 20, 0, 0, 0, 0, 35}, "VEC3");
	const int Mesh = Statue.Add("meshes", {{"primitives", {{{"attributes", {{"POSITION", Positions}}}}}}});
	Statue.Add("scenes", {{"nodes", {Statue.Add("nodes", {{"name", "statue"}, {"mesh", Mesh}})}}});
	Statue.Json["scene"] = 0;
	const std::filesystem::path Folder(Project.Path() + "/Content/Characters/Creatures/spirit_statue/StaticMeshes");
	std::filesystem::create_directories(Folder);
	// The stream is a temporary and closes at the end of the statement, so the file is complete
	// before Setup looks for it.
	std::ofstream(Folder / "spirit_statue.glb", std::ios::binary) << Statue.Bytes();
	UWorld* World = NewObject<UWorld>();
	World->BeginPlay();

	AYorlSpirit* Stone = World->SpawnActor<AYorlSpirit>();
	Stone->Setup("spirit_statue", false, 1);
	AYorlSpirit* Light = World->SpawnActor<AYorlSpirit>();
	// The test writes no mesh for this kind, so just the wild spirit's resting glow of 2500
	// remains.
	Light->Setup("spirit_nothing", false, 1);

	ASSERT_NE(Stone->Stat->GetStaticMesh(), nullptr);
	EXPECT_TRUE(Stone->Stat->ShouldBeDrawn());
	EXPECT_FALSE(Stone->Skel->ShouldBeDrawn());
	EXPECT_NEAR(Stone->Stat->GetRelativeScale3D().Z, 70.0 / 35.0, 1e-6) << "the wisp's height";
	EXPECT_EQ(Light->Stat->GetStaticMesh(), nullptr);
	EXPECT_EQ(Light->Skel->GetSkeletalMeshAsset(), nullptr);
	EXPECT_FLOAT_EQ(Light->Glow->Intensity, 2500.f);
	EXPECT_EQ(Light->Glow->GetLightColor(), FLinearColor(0.55f, 0.9f, 1.f, 1.f));
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	CollectGarbage();
}
} // namespace
