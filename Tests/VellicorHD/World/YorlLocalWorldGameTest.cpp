// The local world together with the real game state and the offline backend: the cash the world pays or takes
// reaches the save and survives the backend's next reply, and the mission characters the world spawns are the
// ones the mission logic counts.

#include "Game/YorlGameOpsFixture.h"
#include "YorlWorldFixture.h"

#include <initializer_list>

namespace
{
// Far from the destination of every "nowhere" offer, (1000, 0): no mission character notices the player there.
const FVector2D Watchpoint{1000.0, 2400.0};
constexpr int32 WatchpointMetres = 150;

class FWorldGameTest : public FGameOpsTest
{
protected:
	FYorlCity City;
	FYorlLocalWorld World;
	FScriptedRandom Random;
	FVector2D Player = Watchpoint;

	static constexpr int32 ShotDamage = 25;

	// Plays a save with this cash in a new level of the map id (EnterCity), with the attack and crime hooks bound
	// as the level's world director binds them.
	void PlayIn(const char* MapId, int64 StartCash = 100000)
	{
		FString Save = FString(StartSave);
		Save.ReplaceInline("100000", *FString::Printf("%lld", static_cast<long long>(StartCash)));
		Play(std::string(*Save));
		EnterCity(MapId);
		Net()->OnLocalAttack.BindLambda([this](int64 NpcId, const FString&, int32 Damage)
		                                { World.Hit(NpcId, Damage, Net(), Game()); });
		Net()->OnLocalCrime.BindLambda([this](const FString& Kind, int32 Stars)
		                               { World.Crime(Kind, Stars, Net(), Game()); });
	}

	// A new level: a fresh world simulates open grass under the map id, as the level's world director starts it.
	// The spawn pass is held back.
	void EnterCity(const char* MapId)
	{
		City = MakeUniformCity(MapId, 100, YorlTile::Grass);
		World = FYorlLocalWorld();
		Random = FScriptedRandom();
		World.RandomSource = Random.Source();
		World.Reset(&City, City.Id);
		World.SpawnTimer = 1e9f;
	}

	// The world steps and the mission logic counts the NPCs of its snapshot; the backend has not answered yet.
	FYorlSnapshot StepAndCount(float Dt = 0.1f)
	{
		Advance(Dt);
		FYorlSnapshot Snapshot = World.Step(Dt, Player, Net(), Game());
		TSet<int64> Present;
		for (const FYorlNpcSnap& Npc : Snapshot.Npcs)
		{
			Present.Add(Npc.Id);
		}
		Game()->TickMission(Dt, City.Id, Player, Present);
		return Snapshot;
	}

	// One whole frame: the step, the mission logic and the backend's answers.
	FYorlSnapshot Frame(float Dt = 0.1f)
	{
		FYorlSnapshot Snapshot = StepAndCount(Dt);
		Tick();
		return Snapshot;
	}

	void FramesFor(float Seconds)
	{
		for (int32 Frames = static_cast<int32>(Seconds * 10.f); Frames > 0; --Frames)
		{
			Frame();
		}
	}

	// Lets every request and the syncs they held back be answered.
	static void Settle()
	{
		for (int32 Round = 0; Round < 3; ++Round)
		{
			Tick();
		}
	}

	FYorlLocalWorld::FPed& AddPed(const char* Kind, FVector2D Position, float Hp)
	{
		return AddPedTo(World, Kind, Position, Hp);
	}

	bool IsAlive(int64 NpcId) const
	{
		return World.Peds.ContainsByPredicate([NpcId](const FYorlLocalWorld::FPed& Ped) { return Ped.Id == NpcId; });
	}

	// Shoots the NPC through the backend client, as the player's weapons do, until it falls; returns what the
	// kill paid.
	int64 Kill(int64 NpcId)
	{
		const int64 CashBefore = Game()->Cash;
		for (int32 Shots = 0; IsAlive(NpcId) && Shots < 100; ++Shots)
		{
			Net()->SendAttack(NpcId, "shot", ShotDamage);
		}
		EXPECT_FALSE(IsAlive(NpcId));
		return Game()->Cash - CashBefore;
	}

	// The cash as the game, the save, a "/profile" request, a reload and a fresh game instance all see it.
	void ExpectCashEverywhere(int64 Expected)
	{
		EXPECT_EQ(Game()->Cash, Expected);
		EXPECT_EQ(SavedCash(), static_cast<double>(Expected));
		EXPECT_EQ(Ask("/profile").Cash(), static_cast<double>(Expected));
		Game()->LoadProfile();
		Tick();
		EXPECT_EQ(Game()->Cash, Expected);
		Restart();
		EXPECT_EQ(Game()->Cash, Expected);
	}
};
} // namespace

TEST_F(FWorldGameTest, KillRewardsReachTheSaveAndOutliveTheNextReply)
{
	struct FCase
	{
		const char* Kind;
		float Hp;
		bool bMission;
		// The one draw of the reward, when the kind draws one.
		std::initializer_list<float> Draws;
		int64 Reward;
		// A profile reload is on its way when the killing shot lands.
		bool bReloading;
	};
	const FCase Cases[] = {
	    {"civilian", 30.f, false, {0.5f}, 63, false}, {"civilian", 30.f, false, {0.5f}, 63, true},
	    {"gang", 60.f, false, {1.f}, 400, false},     {"gang", 60.f, false, {0.f}, 5, true},
	    {"guard", 90.f, true, {0.25f}, 34, false},    {"dino_rex", 650.f, false, {}, 2600, true},
	    {"dino_compy", 20.f, false, {}, 80, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Kind << (Case.bReloading ? ", reloading" : ""));
		PlayIn(StartCity);
		Frame();
		FYorlLocalWorld::FPed& Victim = AddPed(Case.Kind, Player + FVector2D(40.0, 0.0), Case.Hp);
		Victim.bMission = Case.bMission;
		const int64 Id = Victim.Id;
		Random.Then(Case.Draws);
		// Hurt to one shot from death; nothing is paid yet.
		while (World.Peds.Last().Hp > ShotDamage)
		{
			Net()->SendAttack(Id, "shot", ShotDamage);
		}
		ASSERT_TRUE(IsAlive(Id));
		EXPECT_EQ(Game()->Cash, 100000);
		if (Case.bReloading)
		{
			Game()->LoadProfile();
		}
		Net()->SendAttack(Id, "shot", ShotDamage);
		ASSERT_FALSE(IsAlive(Id));
		EXPECT_EQ(Random.Left(), 0);
		EXPECT_EQ(Game()->Kills, 1);
		Settle();
		ExpectCashEverywhere(100000 + Case.Reward);
	}
}

TEST_F(FWorldGameTest, ABustsFineReachesTheSaveAndOutlivesTheNextReply)
{
	struct FCase
	{
		int64 Cash;
		int64 CashAfter;
		// Every frame begins with a profile reload on its way, so one is when the cop makes the arrest.
		bool bReloading;
	};
	const FCase Cases[] = {
	    {30000, 28500, false}, {30000, 28500, true}, {100000, 97500, true}, {400, 350, false}, {30, 0, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Cash << (Case.bReloading ? ", reloading" : ""));
		PlayIn(StartCity, Case.Cash);
		ASSERT_EQ(Game()->Cash, Case.Cash);
		Net()->Wanted = 1;
		World.Police.Heat = 1.f;
		World.Police.SearchTimer = World.Police.PoliceCarTimer = World.Police.CopTimer = 1e9f;
		AddPed("cop", Player + FVector2D(10.0, 0.0), 80.f).bHostile = true;
		float Waited = 0.f;
		while (Net()->Wanted == 1 && Waited < 4.f)
		{
			if (Case.bReloading)
			{
				Game()->LoadProfile();
			}
			Frame();
			Waited += 0.1f;
		}
		EXPECT_EQ(Net()->Wanted, 0);
		EXPECT_GT(Waited, 2.5f);
		EXPECT_LT(Waited, 2.75f);
		EXPECT_EQ(Game()->CardTitle, "BUSTED");
		Settle();
		ExpectCashEverywhere(Case.CashAfter);
	}
}

// The characters the world spawns for a mission are the ones the mission logic counts: guards that need not fall
// do not finish it, a protection job's second wave arrives in the very snapshot that lacks the first, so the job
// is never counted done in between, and the rewards of the kills last beside the payout.
TEST_F(FWorldGameTest, MissionCharactersOfTheWorldAreCountedByTheMission)
{
	struct FCase
	{
		const char* Kind;
		int32 FirstListed;
		// Mission characters that need not fall, such as a hit's guards.
		int32 Unlisted;
		int32 SecondWave;
		bool bClaims;
	};
	const FCase Cases[] = {
	    {"hit", 1, 2, 0, true},
	    {"protection", 2, 0, 3, true},
	    {"heist", 4, 0, 0, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Kind);
		PlayIn("nowhere");
		const TArray<FYorlMission> Offers = Game()->MakeOffers("nowhere", FVector2D(0.0, 0.0));
		ASSERT_EQ(Offers.Num(), 3);
		FYorlMission Offer = Offers[FString(Case.Kind) == "protection" ? 2 : 1];
		if (FString(Case.Kind) == "heist")
		{
			Offer.Kind = "heist";
			Offer.Count = 4;
			Offer.Title = "HEIST: LAST MOTEL";
		}
		ASSERT_EQ(Offer.Kind, Case.Kind);
		FOutcome Started;
		Game()->TakeMission(Offer, Into(Started));
		Tick();
		ASSERT_TRUE(Started.bOk);
		const FYorlMission& Mission = Game()->Mission;
		ASSERT_TRUE(Mission.bActive);
		EXPECT_TRUE(Mission.NpcIds.IsEmpty());
		const int64 Payout = Mission.Payout;

		const auto Status = [&Mission, &Case](int32 Left)
		{
			if (FString(Case.Kind) == "heist")
			{
				return Left > 0 ? FString::Printf("%s  ·  %d GUARDS LEFT", Mission.Title, Left)
				                : FString::Printf("%s  ·  CRACKING THE VAULT 0%%", Mission.Title);
			}
			return Left > 0 ? FString::Printf("%s  ·  %d LEFT  ·  %dm", Mission.Title, Left, WatchpointMetres)
			                : FString::Printf("%s  ·  DONE - GET CLEAR", Mission.Title);
		};

		const FYorlSnapshot First = Frame();
		ASSERT_EQ(Mission.NpcIds.Num(), Case.FirstListed);
		for (const int64 Id : Mission.NpcIds)
		{
			EXPECT_TRUE(First.Npcs.ContainsByPredicate([Id](const FYorlNpcSnap& Npc) { return Npc.Id == Id; }));
		}
		TArray<int64> Unlisted;
		for (const FYorlLocalWorld::FPed& Ped : World.Peds)
		{
			if (Ped.bMission && !Mission.NpcIds.Contains(Ped.Id))
			{
				Unlisted.Add(Ped.Id);
			}
		}
		ASSERT_EQ(Unlisted.Num(), Case.Unlisted);
		EXPECT_EQ(Game()->StatusLine, Status(Case.FirstListed));

		// Long past the wait of a hit or protection claim, so a count of 0 would claim at once.
		FramesFor(6.f);
		EXPECT_EQ(Game()->StatusLine, Status(Case.FirstListed));
		int64 Expected = 100000;
		if (!Unlisted.IsEmpty())
		{
			Expected += Kill(Unlisted[0]);
			Frame();
			EXPECT_TRUE(Mission.bActive);
			EXPECT_EQ(Game()->StatusLine, Status(Case.FirstListed));
		}

		for (const int64 Id : TArray<int64>(Mission.NpcIds))
		{
			const int64 Reward = Kill(Id);
			EXPECT_GE(Reward, 5);
			EXPECT_LE(Reward, 400);
			Expected += Reward;
		}
		if (Case.SecondWave > 0)
		{
			Frame();
			ASSERT_EQ(Mission.NpcIds.Num(), Case.FirstListed + Case.SecondWave);
			EXPECT_TRUE(Mission.bActive);
			EXPECT_EQ(Game()->StatusLine, Status(Case.SecondWave));
			EXPECT_TRUE(Fed("MORE OF THEM - HOLD THE DOOR"));
			for (int32 Index = Case.FirstListed; Index < Mission.NpcIds.Num(); ++Index)
			{
				Expected += Kill(Mission.NpcIds[Index]);
			}
		}

		// The claim goes out in this frame; a guard who falls while it is on its way pays a reward the claim's
		// reply must not undo.
		StepAndCount();
		EXPECT_EQ(Game()->StatusLine, Status(0));
		EXPECT_EQ(Mission.bClaimed, Case.bClaims);
		for (int32 Index = 1; Index < Unlisted.Num(); ++Index)
		{
			Expected += Kill(Unlisted[Index]);
		}
		Settle();
		EXPECT_EQ(Mission.bActive, !Case.bClaims);
		EXPECT_EQ(Game()->Kills, Case.FirstListed + Case.SecondWave + Case.Unlisted);
		ExpectCashEverywhere(Expected + (Case.bClaims ? Payout : 0));
	}
}

// A job's characters are those its city's current level spawned. A hit or protection job taken in another city,
// or left there with its characters standing, is not claimed on the first frame back in its own city, before that
// city's simulation has stepped, and is claimed once the characters it then spawns have fallen.
TEST_F(FWorldGameTest, AJobIsDoneOnlyByTheCharactersOfTheCurrentLevel)
{
	struct FCase
	{
		const char* Kind;
		// Taken in the job's city, whose characters were spawned before the player flew off.
		bool bLeftStanding;
	};
	const FCase Cases[] = {{"hit", false}, {"hit", true}, {"protection", false}, {"protection", true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Kind << (Case.bLeftStanding ? ", left standing" : ", taken away"));
		PlayIn(Case.bLeftStanding ? "nowhere" : "elsewhere");
		const FYorlMission Offer =
		    Game()->MakeOffers("nowhere", FVector2D(0.0, 0.0))[Case.Kind == FString("hit") ? 1 : 2];
		ASSERT_EQ(Offer.Kind, Case.Kind);
		FOutcome Started;
		Game()->TakeMission(Offer, Into(Started));
		Tick();
		ASSERT_TRUE(Started.bOk);
		const FYorlMission& Mission = Game()->Mission;
		Frame();
		EXPECT_EQ(Mission.NpcIds.IsEmpty(), !Case.bLeftStanding);
		if (Case.bLeftStanding)
		{
			EnterCity("elsewhere");
		}
		FramesFor(6.f);

		EnterCity("nowhere");
		// The player character's tick may come before the world director's step in a level's first frame.
		Game()->TickMission(0.1f, "nowhere", Player, TSet<int64>());
		Settle();
		EXPECT_TRUE(Mission.bActive);
		EXPECT_EQ(Game()->Cash, 100000);

		int64 Expected = 100000;
		for (int32 Wave = 0; Wave < 3 && Mission.bActive; ++Wave)
		{
			Frame();
			for (const int64 Id : TArray<int64>(Mission.NpcIds))
			{
				if (IsAlive(Id))
				{
					Expected += Kill(Id);
				}
			}
		}
		Frame();
		Settle();
		EXPECT_FALSE(Mission.bActive);
		ExpectCashEverywhere(Expected + Mission.Payout);
	}
}
