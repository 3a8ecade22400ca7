/*
 * Checks how the local world turns the game's active mission into characters on the street. Tests
 * write a mission straight into Game->Mission, step the world, then compare World.Peds and
 * Mission.NpcIds, the list of those the player has to defeat. The world sets a mission up on the
 * first step that sees its new id in the right city, so the mission has to be taken before
 * stepping.
 */
#include "YorlWorldFixture.h"

#include <set>

namespace
{
const FVector2D Dest{1600.0, 1600.0};
// Far enough from the destination that nobody there notices the player.
const FVector2D Away{1600.0, 2600.0};
} // namespace

class FMissionNpcsTest : public FLocalWorldTest
{
protected:
	void SetUp() override
	{
		FLocalWorldTest::SetUp();
		UseCity(MakeUniformCity("zaziroradoz", 100, YorlTile::Grass), Away);
	}

	// Leaves NpcIds untouched, so the old list stands until a step sets the new mission up. A
	// second set-up needs another MissionId.
	void Take(const char* Kind, int32 Count, const char* MissionId = "m1", const char* MapId = "zaziroradoz")
	{
		FYorlMission& Mission = Game->Mission;
		Mission.Kind = Kind;
		Mission.Count = Count;
		Mission.MissionId = MissionId;
		Mission.MapId = MapId;
		Mission.Dest = Dest;
		Mission.bActive = true;
	}

	std::set<int64> Listed() const { return std::set<int64>(Game->Mission.NpcIds.begin(), Game->Mission.NpcIds.end()); }

	// Takes ids rather than walking World.Peds, because a hit may remove the character from that
	// array. 10000 is far above the hit points checked here, such as 60 or 140.
	void KillAll(const std::set<int64>& Ids)
	{
		for (const int64 Id : Ids)
		{
			World.Hit(Id, 10000, Net, Game);
		}
	}
};

TEST_F(FMissionNpcsTest, EachKindSetsUpItsCharactersAndListsThoseToDefeat)
{
	struct FCase
	{
		const char* Kind;
		int32 Count;
		int32 Spawned;
		int32 Listed;
		const char* ListedKind;
		double Spread;
		int32 WaveLeft;
	};
	// Protection with a count of 5 starts with 2 attackers and holds 3 back in WaveLeft; with a
	// count of 1 there is nothing to hold back.
	const FCase Cases[] = {
	    {"hit", 1, 3, 1, "hit_target", 90.0, 0},  {"heist", 4, 4, 4, "guard", 110.0, 0},
	    {"protection", 5, 2, 2, "gang", 90.0, 3}, {"protection", 1, 1, 1, "gang", 90.0, 0},
	    {"delivery", 1, 0, 0, "", 0.0, 0},
	};
	int32 MissionNumber = 0;
	for (const FCase& Case : Cases)
	{
		World.Peds.Reset();
		// Every case needs an id of its own, m1 to m5, since a repeated id sets nothing up.
		Take(Case.Kind, Case.Count, *FString::Printf("m%d", ++MissionNumber));
		const FYorlSnapshot Snapshot = Step();
		ASSERT_EQ(Snapshot.Npcs.Num(), Case.Spawned) << Case.Kind;
		EXPECT_EQ(Game->Mission.NpcIds.Num(), Case.Listed) << Case.Kind;
		EXPECT_EQ(World.WaveLeft, Case.WaveLeft) << Case.Kind;
		const std::set<int64> Ids = Listed();
		for (const FYorlNpcSnap& Npc : Snapshot.Npcs)
		{
			const FYorlLocalWorld::FPed* Ped = FindPed(Npc.Id);
			EXPECT_TRUE(Ped->bMission);
			// Half as much again leaves room for an offset on both axes: 90 along X and 90 along Y
			// is about 127 away, under the 135 allowed.
			EXPECT_LE(FVector2D::Distance(FVector2D(Npc.X, Npc.Y), Dest), Case.Spread * 1.5);
			if (Ids.count(Npc.Id))
			{
				EXPECT_EQ(Npc.Kind, FString(Case.ListedKind));
			}
			else
			{
				// A hit's two guards fight but need not fall.
				EXPECT_EQ(Npc.Kind, FString("guard"));
				EXPECT_TRUE(Ped->bHostile);
			}
		}
	}
}

TEST_F(FMissionNpcsTest, ProtectionSendsItsSecondWaveOnceTheFirstIsGone)
{
	Take("protection", 5);
	Step();
	const std::set<int64> First = Listed();
	ASSERT_EQ(First.size(), 2u);
	StepFor(20.f);
	EXPECT_EQ(Game->Mission.NpcIds.Num(), 2);

	KillAll(First);
	const FYorlSnapshot Snapshot = Step();
	ASSERT_EQ(Game->Mission.NpcIds.Num(), 5);
	EXPECT_TRUE(FeedHas("MORE OF THEM - HOLD THE DOOR"));
	EXPECT_EQ(World.WaveLeft, 0);
	// New ids are appended, so places 2 to 4 hold the second wave, behind the two that fell.
	for (int32 Index = 2; Index < 5; ++Index)
	{
		const FYorlLocalWorld::FPed* Attacker = FindPed(Game->Mission.NpcIds[Index]);
		ASSERT_NE(Attacker, nullptr);
		// They start 600 out; the tolerance is one frame's walk at 70 a second, as the step that
		// adds them may also move them.
		EXPECT_NEAR(FVector2D::Distance(FVector2D(Attacker->X, Attacker->Y), Dest), 600.0, 70.0 * Frame + 1e-3);
		EXPECT_EQ(FVector2D(Attacker->TargetX, Attacker->TargetY), Dest);
		EXPECT_TRUE(Attacker->bHostile && Attacker->bMission);
		EXPECT_TRUE(
		    Snapshot.Npcs.ContainsByPredicate([Attacker](const FYorlNpcSnap& Npc) { return Npc.Id == Attacker->Id; }));
	}
	KillAll(Listed());
	StepFor(5.f);
	EXPECT_TRUE(World.Peds.IsEmpty());
	EXPECT_EQ(Game->Mission.NpcIds.Num(), 5);
}

TEST_F(FMissionNpcsTest, DeliveryIsAmbushedOnceNearTheDestination)
{
	Take("delivery", 1);
	// 530 away is still too far and 510 is near enough, so the trigger distance lies between.
	Player = Dest + FVector2D(0.0, 530.0);
	StepFor(2.f);
	EXPECT_TRUE(World.Peds.IsEmpty());
	Player = Dest + FVector2D(0.0, 510.0);
	Step();
	ASSERT_EQ(CountKind("gang"), 3);
	EXPECT_TRUE(FeedHas("AMBUSH - THEY WANT THE PACKAGE"));
	EXPECT_TRUE(Game->Mission.NpcIds.IsEmpty());
	for (const FYorlLocalWorld::FPed& Ped : World.Peds)
	{
		EXPECT_TRUE(Ped.bHostile && Ped.bMission);
		EXPECT_FLOAT_EQ(Ped.Hp, 60.f);
	}
	KillAll({World.Peds[0].Id, World.Peds[1].Id, World.Peds[2].Id});
	Player = Away;
	StepFor(1.f);
	Player = Dest;
	StepFor(1.f);
	EXPECT_TRUE(World.Peds.IsEmpty());
}

TEST_F(FMissionNpcsTest, ANewMissionStartsAFreshListAndTheOldCharactersStay)
{
	Take("hit", 1, "m1");
	Step();
	ASSERT_EQ(World.Peds.Num(), 3);
	// The same id in another letter case, or after the mission ended, sets nothing up again.
	Game->Mission.MissionId = "M1";
	Step();
	Game->Mission.bActive = false;
	Step();
	Game->Mission.bActive = true;
	Step();
	EXPECT_EQ(World.Peds.Num(), 3);

	Take("heist", 2, "m2");
	Step();
	EXPECT_EQ(World.Peds.Num(), 5);
	EXPECT_EQ(Game->Mission.NpcIds.Num(), 2);
	EXPECT_EQ(CountKind("hit_target"), 1);

	// Without a game the mission block does not run at all.
	Take("heist", 2, "m3");
	World.Step(Frame, Player, Net, nullptr);
	EXPECT_EQ(World.Peds.Num(), 5);
}

TEST_F(FMissionNpcsTest, CharactersAppearOnlyInTheMissionsCity)
{
	Take("hit", 1, "m1", "vegas");
	StepFor(2.f);
	EXPECT_TRUE(World.Peds.IsEmpty());
	// The id must not be noted while the player is in the wrong city, or arriving in the right one
	// later would set nothing up.
	EXPECT_TRUE(World.MissionId.IsEmpty());

	FYorlCity Vegas = MakeUniformCity("Vegas", 100, YorlTile::Grass);
	UseCity(Vegas, Away);
	Step();
	EXPECT_EQ(World.Peds.Num(), 3);
	EXPECT_EQ(Game->Mission.NpcIds.Num(), 1);
}

TEST_F(FMissionNpcsTest, HitTargetsRunFromAPlayerWhoComesClose)
{
	Take("hit", 1);
	Step();
	const int64 TargetId = Game->Mission.NpcIds[0];
	const FYorlLocalWorld::FPed* Target = FindPed(TargetId);
	EXPECT_FLOAT_EQ(Target->Speed, 55.f);
	EXPECT_FLOAT_EQ(Target->Hp, 140.f);

	Player = FVector2D(Target->X - 300.0, Target->Y);
	Step();
	// Looked up again after the step, because a step may change Peds and leave the old pointer
	// dangling.
	Target = FindPed(TargetId);
	EXPECT_FLOAT_EQ(Target->Speed, 125.f);
	EXPECT_GT(Target->TargetX, Target->X + 590.0);
	StepFor(2.f);
	Target = FindPed(TargetId);
	// Starting 300 apart, two seconds at 125 add 250, which makes about 550.
	EXPECT_GT(FVector2D::Distance(FVector2D(Target->X, Target->Y), Player), 500.0);
}
