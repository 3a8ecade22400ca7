/*
 * Checks the people of the local world one rule at a time: who appears where, who is removed, how
 * they walk, react to hits and gunfire and attack, and how the player heals. A typical test builds
 * a small map, hands it to UseCity, arranges people, timers or scripted random draws, then steps
 * the world or calls one of its methods and compares the outcome with tight limits. Where a test
 * loops over whole scenarios, it calls UseCity again and resets timers or counters by hand. People
 * are looked up by id after a step or a hit, because adding and removing entries can invalidate
 * references into the array.
 */
#include "City/YorlBlockCity.h"
#include "City/YorlRoads.h"
#include "YorlWorldFixture.h"

#include <algorithm>
#include <set>

namespace
{
// 96 x 96 tiles: each art cell is 8 x 8 tiles. Sidewalks frame a road cross, a plaza, lawn and a pond; the
// player stands in the middle, so the walkers' spawn ring (800 to 1300) meets all of them.
FYorlCity MixedCity()
{
	FYorlCity City = MakeCity("zaziroradoz", {
	                                             "ssssssssssss",
	                                             "s....s#s...s",
	                                             "s.pp.s#s.~~s",
	                                             "s.pp.s#s.~~s",
	                                             "ssssss#sssss",
	                                             "############",
	                                             "ssssss#sssss",
	                                             "s....s#s...s",
	                                             "s.::.s#s.ppp",
	                                             "s....s#s.ppp",
	                                             "s....s#s...s",
	                                             "ssssssssssss",
	                                         });
	FYorlCity Big;
	Big.Id = City.Id;
	Big.W = City.W * 8;
	Big.H = City.H * 8;
	for (int32 Y = 0; Y < Big.H; ++Y)
	{
		for (int32 X = 0; X < Big.W; ++X)
		{
			// Integer division repeats each art cell over 8 x 8 tiles: tile (17, 9) reads cell (2,
			// 1). The art is 12 cells wide, so the city is 96 tiles or 3072 units across.
			Big.Tiles.Add(City.Tiles[X / 8 + City.W * (Y / 8)]);
		}
	}
	Big.JunctionOf.Init(-1, Big.W * Big.H);
	return Big;
}

FYorlCity GrassCity(const char* Id, int32 Size = 100)
{
	return MakeUniformCity(Id, Size, YorlTile::Grass);
}

// 48 tiles of 32 units: the exact centre of the 96-tile mixed city, and 64 units short of the
// centre of the default 100-tile grass city on both axes.
const FVector2D Middle{1536.0, 1536.0};
} // namespace

using FLocalWorldPeopleTest = FLocalWorldTest;

TEST_F(FLocalWorldPeopleTest, StepWithoutTilesReturnsOnlyMapIdAndTime)
{
	FYorlCity Empty;
	World.Reset(&Empty, "nowhere");
	World.PlayerPos = FVector2D(1.0, 2.0);
	const FYorlSnapshot Snapshot = World.Step(Frame, FVector2D(50.0, 60.0), Net, Game);
	EXPECT_EQ(Snapshot.MapId, FString("nowhere"));
	EXPECT_DOUBLE_EQ(Snapshot.Time, 1000.0);
	EXPECT_TRUE(Snapshot.Npcs.IsEmpty() && Snapshot.Cars.IsEmpty() && Snapshot.Shots.IsEmpty());
	EXPECT_EQ(World.PlayerPos, FVector2D(1.0, 2.0));
	EXPECT_EQ(World.LastPos, FVector2D(0.0, 0.0));
	EXPECT_EQ(World.Game, nullptr);

	// A tile array that does not cover the grid is no city to walk either.
	FYorlCity Short = GrassCity("short", 10);
	// A 10 x 10 city needs 100 tiles; with 50 the step must give up as it does for an empty city,
	// before it stores Game.
	Short.Tiles.SetNum(50);
	World.Reset(&Short, "short");
	EXPECT_TRUE(World.Step(Frame, FVector2D(50.0, 60.0), Net, Game).Npcs.IsEmpty());
	EXPECT_EQ(World.Game, nullptr);
}

TEST_F(FLocalWorldPeopleTest, FirstStepTakesThePlayerAsLastPosition)
{
	UseCity(GrassCity("zaziroradoz"), FVector2D(300.0, 400.0));
	Step();
	// Had the last position stayed at the origin, the first step would look like a jump of 500
	// units, the length of (300, 400).
	EXPECT_EQ(World.LastPos, FVector2D(300.0, 400.0));
	EXPECT_EQ(World.PlayerPos, FVector2D(300.0, 400.0));
	EXPECT_EQ(World.Game, Game);
}

TEST_F(FLocalWorldPeopleTest, CullKeepsMissionCharactersAndChasingCopsButDropsFarPeople)
{
	struct FCase
	{
		const char* Kind;
		double Distance;
		bool bMission;
		bool bKept;
	};
	// The distances bracket the limits: ordinary people are dropped somewhere between 1499 and
	// 1501, while a cop during a chase is kept at 2000 but not at 2500. The mission character at
	// 5000 is still on the map, which is 400 * 32 = 12800 units wide with the player in its
	// middle.
	const FCase Cases[] = {
	    {"civilian", 1499.0, false, true}, {"gang", 1501.0, false, false}, {"gang", 5000.0, true, true},
	    {"cop", 2000.0, false, true},      {"cop", 2500.0, false, false},
	};
	UseCity(GrassCity("zaziroradoz", 400), FVector2D(6400.0, 6400.0));
	// Wanted, so the police stay; the dispatch is held back.
	Net->Wanted = 1;
	World.Police.SearchTimer = World.Police.PoliceCarTimer = World.Police.CopTimer = 1e9f;
	TArray<int64> Ids;
	for (const FCase& Case : Cases)
	{
		FYorlLocalWorld::FPed& Ped = AddPed(Case.Kind, Player + FVector2D(Case.Distance, 0.0));
		Ped.bMission = Case.bMission;
		Ids.Add(Ped.Id);
	}
	Step();
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		EXPECT_EQ(FindPed(Ids[Index]) != nullptr, Cases[Index].bKept)
		    << Cases[Index].Kind << " at " << Cases[Index].Distance;
	}
}

TEST_F(FLocalWorldPeopleTest, SpawnStopsAtEighteenPeopleNotCountingMissionCharacters)
{
	// In the third case 17 ambient and 6 mission people make 23, yet one more still comes, because
	// the cap of 18 looks at ambient people alone.
	struct FCase
	{
		int32 Ambient;
		int32 Mission;
		int32 Added;
	};
	for (const FCase Case : {FCase{18, 0, 0}, FCase{17, 0, 1}, FCase{17, 6, 1}, FCase{0, 0, 1}})
	{
		FYorlCity Walks = GrassCity("zaziroradoz");
		Walks.Tiles.Init(2, Walks.W * Walks.H);
		UseCity(Walks, Middle, true);
		World.SpawnTimer = 0.f;
		for (int32 Index = 0; Index < Case.Ambient + Case.Mission; ++Index)
		{
			AddPed("gang", Player).bMission = Index >= Case.Ambient;
		}
		Step();
		EXPECT_EQ(World.Peds.Num(), Case.Ambient + Case.Mission + Case.Added) << Case.Ambient << "+" << Case.Mission;
		// The timer is rearmed in the full case too, so a full street is tried again after 0.7 s
		// rather than at the very next step.
		EXPECT_FLOAT_EQ(World.SpawnTimer, 0.7f);
	}
}

TEST_F(FLocalWorldPeopleTest, WalkersAppearInTheRingAndKeepToSidewalksAndPlazas)
{
	UseCity(MixedCity(), Middle, true);
	std::set<int64> Known;
	int32 Walkers = 0;
	for (int32 Frame32 = 0; Frame32 < 32 * 90; ++Frame32)
	{
		const FYorlSnapshot Snapshot = Step();
		for (const FYorlNpcSnap& Npc : Snapshot.Npcs)
		{
			const uint8 Code = CodeAtPoint(City, Npc.X, Npc.Y);
			ASSERT_TRUE(YorlTile::IsWalkway(Code)) << *Npc.Kind << " " << Npc.Id << " on code " << int32(Code);
			if (Known.insert(Npc.Id).second)
			{
				++Walkers;
				const double Distance = FVector2D::Distance(FVector2D(Npc.X, Npc.Y), Player);
				// The 3 units of slack on either side of the ring cover the distance a newcomer
				// may walk within the step that first shows it.
				EXPECT_GT(Distance, 797.0);
				EXPECT_LT(Distance, 1303.0);
			}
		}
		EXPECT_LE(Snapshot.Npcs.Num(), 18);
	}
	// Walkers that stroll out of reach are culled and replaced.
	EXPECT_GE(World.Peds.Num(), 15);
	EXPECT_GE(Walkers, 18);
}

TEST_F(FLocalWorldPeopleTest, NoSidewalkNearThePlayerMeansNoWalkers)
{
	UseCity(GrassCity("zaziroradoz"), Middle, true);
	StepFor(30.f);
	EXPECT_TRUE(World.Peds.IsEmpty());
}

TEST_F(FLocalWorldPeopleTest, IdlePeopleStandAtHangoutsInReachAndNeverWalk)
{
	FYorlCity Park = GrassCity("zaziroradoz");
	// Only the spot at 900 lies within the spawn ring of 800 to 1300; 400 is too near and 1400 too
	// far, so the whole crowd must gather at one hangout.
	const FVector2D Near = Middle + FVector2D(400.0, 0.0);
	const FVector2D InReach = Middle + FVector2D(0.0, 900.0);
	const FVector2D Far = Middle + FVector2D(-1400.0, 0.0);
	Park.Hangouts = {Near, InReach, Far};
	UseCity(Park, Middle, true);
	// Seven fit round the spot a body's width apart, though later ones take a few tries to find room.
	StepFor(300.f);
	ASSERT_FALSE(World.Peds.IsEmpty());
	EXPECT_EQ(World.Peds.Num(), 7);
	TArray<FVector2D> Before;
	for (const FYorlLocalWorld::FPed& Ped : World.Peds)
	{
		EXPECT_TRUE(Ped.bIdle);
		EXPECT_LE(std::abs(Ped.X - InReach.X), 14.0);
		EXPECT_LE(std::abs(Ped.Y - InReach.Y), 14.0);
		Before.Add(FVector2D(Ped.X, Ped.Y));
	}
	StepFor(5.f);
	for (int32 Index = 0; Index < Before.Num(); ++Index)
	{
		// Exact equality by index holds only if nobody moves at all and nobody is removed from the
		// list in between.
		EXPECT_EQ(FVector2D(World.Peds[Index].X, World.Peds[Index].Y), Before[Index]);
	}
}

// The block city after the lot pass: lots four cells deep line every block, on pavement like the plazas. The
// hangouts lie on every walkway cell, lots included, as a dressing blind to the lots would put them; the player
// walks along a road while shots keep the civilians fleeing.
TEST_F(FLocalWorldPeopleTest, WalkersFleeingAndIdlePeopleKeepOffLots)
{
	FYorlCity Lots = MakeBlockCity();
	YorlRoads::LayBlocks(Lots);
	ASSERT_FALSE(Lots.Lots.IsEmpty());
	for (int32 J = 0; J < Lots.H; ++J)
	{
		for (int32 I = 0; I < Lots.W; ++I)
		{
			if (YorlTile::IsWalkway(Lots.CodeAt(I, J)))
			{
				// Writing to the array directly bypasses AddHangout, which would refuse the cells
				// on lots, so the world itself has to keep idle people off them.
				Lots.Hangouts.Add(FYorlCity::CellCentre(I, J));
			}
		}
	}
	UseCity(std::move(Lots), FVector2D(1200.0, 2256.0), true);
	int32 Seen = 0;
	int32 Idle = 0;
	for (int32 Frame32 = 0; Frame32 < 32 * 90; ++Frame32)
	{
		Player.X += 60.0 * Frame;
		// The alert is set anew before each step in cycles of 320 steps, 160 on and 160 off, so
		// the 2880 steps hold nine spells of fleeing and nine of calm.
		World.Police.GunfireAlert = Frame32 % (32 * 10) < 32 * 5 ? 1.f : 0.f;
		Step();
		for (const FYorlLocalWorld::FPed& Ped : World.Peds)
		{
			int32 I = 0;
			int32 J = 0;
			ASSERT_TRUE(City.CellOf(Ped.Position(), I, J));
			ASSERT_FALSE(City.IsOnLot(I, J))
			    << *Ped.Kind << (Ped.bIdle ? " idle" : "") << " on a lot at " << I << ", " << J;
			Idle += Ped.bIdle ? 1 : 0;
		}
		Seen += World.Peds.Num();
	}
	// Seen adds up people over steps, so this asks for an average above 10 people per step.
	// Without it an empty street would pass the lot check.
	EXPECT_GT(Seen, 32 * 90 * 10);
	EXPECT_GT(Idle, 0);
}

TEST(YorlCityTest, AHangoutOnALotIsRefused)
{
	FYorlCity City = MakeBlockCity();
	YorlRoads::LayBlocks(City);
	const FYorlCity::FLot& Lot = City.Lots[0];
	EXPECT_FALSE(City.AddHangout(FYorlCity::CellCentre(Lot.X, Lot.Y)));
	EXPECT_TRUE(City.AddHangout(FYorlCity::CellCentre(2, 2)));
	// A count of one shows that the refused hangout was not stored and that the block city starts
	// with none of its own.
	EXPECT_EQ(City.Hangouts.Num(), 1);
}

TEST_F(FLocalWorldPeopleTest, NextAlongSidewalkRunsAlongTheFirstOpenDirection)
{
	UseCity(MakeCity("zaziroradoz",
	                 {
	                     "........",
	                     ".ssss...",
	                     ".s......",
	                     "........",
	                 }),
	        FVector2D(0.0, 0.0));
	// The draws are used in order: direction, run length, then jitter in X and Y. A length draw of
	// 0 gives a run of 2 and 0.99 a run of 7; a jitter draw of 0.5 gives none, and 0 and 1 give 8
	// units either way. The number of draws is checked because one draw too many would shift the
	// scripted values that follow.
	struct FCase
	{
		FVector2D From;
		std::initializer_list<float> Draws;
		FVector2D Expected;
		int32 DrawsTaken;
	};
	const FCase Cases[] = {
	    // East first, a run of up to 7: three tiles east, no jitter.
	    {TileCentre(1, 1), {0.f, 0.99f, 0.5f, 0.5f}, TileCentre(4, 1), 4},
	    // A run of 2 stops after two tiles; jitter reaches 8 units.
	    {TileCentre(1, 1), {0.f, 0.f, 1.f, 0.f}, TileCentre(3, 1) + FVector2D(8.0, -8.0), 4},
	    // West first: nothing there, so south (+y) is next in the table.
	    {TileCentre(1, 1), {0.3f, 0.99f, 0.5f, 0.5f}, TileCentre(1, 2), 4},
	    // Boxed in on grass: the point itself, and no more draws.
	    {TileCentre(6, 3), {0.5f, 0.5f}, TileCentre(6, 3), 2},
	};
	for (const FCase& Case : Cases)
	{
		const int32 Before = Random.Drawn();
		Random.Then(Case.Draws);
		const FVector2D Target = World.NextAlongSidewalk(Case.From);
		EXPECT_NEAR(Target.X, Case.Expected.X, 1e-3);
		EXPECT_NEAR(Target.Y, Case.Expected.Y, 1e-3);
		EXPECT_EQ(Random.Drawn() - Before, Case.DrawsTaken);
	}
	Random.Then({});
	// A search that finds no sidewalk hands back the starting point.
	EXPECT_EQ(World.RandomSidewalkNear(TileCentre(6, 3), 1.f, 2.f), TileCentre(6, 3));
}

TEST_F(FLocalWorldPeopleTest, HitHurtsKnocksBackAndReportsTheRightCrime)
{
	struct FCase
	{
		const char* Kind;
		float Hp;
		int32 Damage;
		bool bAlive;
		int32 Wanted;
		bool bHostile;
		int64 MinCash;
		int64 MaxCash;
	};
	const FCase Cases[] = {
	    {"civilian", 30.f, 10, true, 1, false, 0, 0},
	    // The knock-back is 6 at the least and 30 at the most.
	    {"civilian", 30.f, 1, true, 1, false, 0, 0},
	    {"dino_bronto", 420.f, 100, true, 0, true, 0, 0},
	    {"civilian", 30.f, 30, false, 1, false, 5, 120},
	    {"gang", 60.f, 10, true, 0, true, 0, 0},
	    {"gang", 60.f, 60, false, 1, true, 5, 400},
	    {"cop", 80.f, 10, true, 1, true, 0, 0},
	    {"dino_trike", 220.f, 10, true, 0, true, 0, 0},
	    {"dino_rex", 650.f, 700, false, 0, true, 2600, 2600},
	    {"dino_compy", 20.f, 25, false, 0, false, 80, 80},
	};
	for (const FCase& Case : Cases)
	{
		UseCity(GrassCity("lostvalley"), Middle);
		// Cleared for each case, so that one victim's crime or reward does not count towards the
		// next.
		Net->Wanted = 0;
		Game->Cash = 0;
		Game->Kills = 0;
		World.Police.Heat = 0.f;
		// No step runs here, so the position that Hit pushes people away from has to be set by
		// hand.
		World.PlayerPos = Player;
		FYorlLocalWorld::FPed& Ped = AddPed(Case.Kind, Player + FVector2D(100.0, 0.0), Case.Hp);
		Ped.bHostile = FYorlBeast::Of(Case.Kind) && FYorlBeast::Of(Case.Kind)->bHostile;
		Ped.TargetX = Player.X + 300.0;
		const int64 Id = Ped.Id;
		World.Hit(Id, Case.Damage, Net, Game);
		const FYorlLocalWorld::FPed* After = FindPed(Id);
		ASSERT_EQ(After != nullptr, Case.bAlive) << Case.Kind;
		EXPECT_EQ(Net->Wanted, Case.Wanted) << Case.Kind;
		EXPECT_GE(Game->Cash, Case.MinCash) << Case.Kind;
		EXPECT_LE(Game->Cash, Case.MaxCash) << Case.Kind;
		EXPECT_EQ(Game->Kills, Case.bAlive ? 0 : 1) << Case.Kind;
		if (After)
		{
			EXPECT_FLOAT_EQ(After->Hp, Case.Hp - Case.Damage);
			EXPECT_EQ(After->bHostile, Case.bHostile) << Case.Kind;
			// Damage 10 pushes by 12, damage 1 is raised from 1.2 to 6, and damage 100 is cut from
			// 120 to 30. X grows because the target stands east of the player.
			EXPECT_NEAR(After->X, Player.X + 100.0 + std::clamp(1.2 * Case.Damage, 6.0, 30.0), 1e-9);
		}
	}
}

TEST_F(FLocalWorldPeopleTest, HitCivilianTurnsBackAndStartledBeastsFlee)
{
	UseCity(GrassCity("lostvalley"), Middle);
	World.PlayerPos = Player;
	FYorlLocalWorld::FPed& Civilian = AddPed("civilian", Player + FVector2D(0.0, 100.0));
	Civilian.TargetY = Civilian.Y + 200.0;
	const int64 CivilianId = Civilian.Id;
	const int64 CompyId = AddPed("dino_compy", Player + FVector2D(100.0, 0.0), 20.f).Id;
	World.Hit(CivilianId, 1, Net, Game);
	World.Hit(CompyId, 1, Net, Game);
	const FYorlLocalWorld::FPed* Turned = FindPed(CivilianId);
	// Relative to the player, the civilian is pushed from 100 to 106 while its target was at 300.
	// The new target lies 400 the opposite way, at -294, so it reverses its walk even though that
	// leads past the player.
	EXPECT_NEAR(Turned->TargetY, Turned->Y - 400.0, 1e-9);
	const FYorlLocalWorld::FPed* Fleeing = FindPed(CompyId);
	// The compy instead runs straight away from the player, to 106 + 500 = 606 east of it.
	EXPECT_NEAR(Fleeing->TargetX, Fleeing->X + 500.0, 1e-9);
	EXPECT_FALSE(Fleeing->bHostile);

	// A mission character pays when killed but reports no crime; an unknown id changes nothing.
	Net->Wanted = 0;
	FYorlLocalWorld::FPed& Guard = AddPed("guard", Player + FVector2D(50.0, 0.0), 90.f);
	Guard.bMission = true;
	const int64 GuardId = Guard.Id;
	const int32 Count = World.Peds.Num();
	World.Hit(123, 50, Net, Game);
	EXPECT_EQ(World.Peds.Num(), Count);
	World.Hit(GuardId, 90, Net, Game);
	EXPECT_EQ(FindPed(GuardId), nullptr);
	EXPECT_EQ(Net->Wanted, 0);
	EXPECT_GE(Game->Cash, 5);
}

// A wild valley whose ring round the player is mostly built over: beasts come only on the open cells between.
TEST_F(FLocalWorldPeopleTest, BeastsSpawnOnOpenGroundNeverInABuilding)
{
	FYorlCity Valley = GrassCity("lostvalley");
	for (int32 Block = 0; Block < 10; ++Block)
	{
		for (int32 Row = 0; Row < 10; ++Row)
		{
			FYorlBuilding Hall;
			Hall.X = Block * 320.f;
			Hall.Y = Row * 320.f;
			// Halls of 288 at a pitch of 320 leave lanes one tile wide, so 0.9 * 0.9 = 81 percent
			// of the ground they span is built over and a spawn that ignored them would soon land
			// inside one.
			Hall.W = Hall.H = 288.f;
			Valley.Buildings.Add(Hall);
		}
	}
	YorlRoads::Straighten(Valley);
	UseCity(std::move(Valley), Middle);
	std::set<int64> Known;
	for (int32 Frame32 = 0; Frame32 < 32 * 60; ++Frame32)
	{
		Step();
		for (FYorlLocalWorld::FPed& Ped : World.Peds)
		{
			if (!Known.insert(Ped.Id).second)
			{
				continue;
			}
			int32 I = 0;
			int32 J = 0;
			ASSERT_TRUE(City.CellOf(Ped.Position(), I, J));
			EXPECT_FALSE(City.IsUnderBuilding(I, J)) << *Ped.Kind << " born in a building at " << I << ", " << J;
		}
		// Beasts that wander off make room for more.
		World.Peds.Reset();
	}
	EXPECT_GT(Known.size(), 20u);
}

TEST_F(FLocalWorldPeopleTest, BeastsSpawnInTheWildMapsOnly)
{
	// A rex picked while one lives is a trike; a compy pick is a group of three even at eleven beasts.
	struct FCase
	{
		float Pick;
		int32 Living;
		const char* LivingKind;
		const char* Added;
		int32 AddedCount;
	};
	const FCase Cases[] = {
	    {0.99f, 1, "dino_rex", "dino_trike", 1},   {0.99f, 0, "", "dino_rex", 1},
	    {0.1f, 11, "dino_ptera", "dino_compy", 3}, {0.45f, 0, "", "dino_trike", 1},
	    {0.1f, 12, "dino_ptera", "dino_compy", 0},
	};
	for (const FCase& Case : Cases)
	{
		UseCity(GrassCity("WildWood"), Middle);
		World.BeastTimer = 0.f;
		for (int32 Index = 0; Index < Case.Living; ++Index)
		{
			AddPed(Case.LivingKind, Player + FVector2D(1000.0, 0.0));
		}
		// The first draw of the step picks the species. The limit of 12 is tested before a group
		// is added, so 11 beasts and three compies make 14, while at 12 nothing comes.
		Random.Then({Case.Pick});
		Step();
		EXPECT_EQ(CountKind(Case.Added) - (FString(Case.Added) == Case.LivingKind ? Case.Living : 0), Case.AddedCount)
		    << Case.Added << " after " << Case.Living;
	}

	UseCity(GrassCity("zaziroradoz"), Middle);
	World.BeastTimer = 0.f;
	StepFor(10.f);
	EXPECT_TRUE(World.Peds.IsEmpty());
}

TEST_F(FLocalWorldPeopleTest, BeastDownsThePlayerAndHostilesWanderWhileDown)
{
	UseCity(GrassCity("lostvalley"), Middle);
	// With further beasts put off, the raptor stays the only entry and can be read as Npcs[0].
	World.BeastTimer = 1e9f;
	Net->Hp = 5;
	FYorlLocalWorld::FPed& Raptor = AddPed("dino_raptor", Player + FVector2D(40.0, 0.0), 70.f);
	Raptor.bHostile = true;
	Raptor.AttackTimer = 0.f;
	Raptor.Speed = 150.f;
	const int64 Id = Raptor.Id;
	FYorlSnapshot Snapshot = Step();
	EXPECT_EQ(Net->Hp, 0);
	EXPECT_TRUE(Net->bDown);
	EXPECT_DOUBLE_EQ(Net->RespawnAt, FPlatformTime::Seconds() + 5.0);
	EXPECT_DOUBLE_EQ(Net->LastHitAt, FPlatformTime::Seconds());
	EXPECT_EQ(Snapshot.Npcs[0].State, FString("fire"));

	StepFor(3.f);
	Snapshot = Step();
	EXPECT_EQ(Snapshot.Npcs[0].State, FString(""));
	EXPECT_EQ(Net->Hp, 0);
	// The attack set the timer to 1.1, and over 3 s later it still holds exactly that value: it
	// does not run while the player is down.
	EXPECT_EQ(FindPed(Id)->AttackTimer, 1.1f);
}

TEST_F(FLocalWorldPeopleTest, HealthComesBackFiveSecondsAfterTheLastHurt)
{
	UseCity(GrassCity("zaziroradoz"), Middle);
	// 1/64 is exact in binary, so 320 steps add up to 5 s without rounding and the step after them
	// is the first to heal.
	constexpr float Dt = 1.f / 64.f;
	StepFor(10.f, Dt);
	EXPECT_EQ(Net->Hp, 100);

	Net->Hp = 50;
	World.RegenTimer = 0.f;
	for (int32 Index = 0; Index < 320; ++Index)
	{
		Step(Dt);
	}
	EXPECT_EQ(Net->Hp, 50);
	Step(Dt);
	EXPECT_EQ(Net->Hp, 51);
	// 25 steps are 0.391 s and 26 are 0.406 s, which puts the time between two points of health at
	// about 0.4 s.
	for (int32 Index = 0; Index < 25; ++Index)
	{
		Step(Dt);
	}
	EXPECT_EQ(Net->Hp, 51);
	Step(Dt);
	EXPECT_EQ(Net->Hp, 52);

	Net->bDown = true;
	StepFor(3.f, Dt);
	EXPECT_EQ(Net->Hp, 52);
}

TEST_F(FLocalWorldPeopleTest, GunmanFiresTracersThatFlyWhetherOrNotTheyHit)
{
	UseCity(GrassCity("zaziroradoz"), Middle);
	FYorlLocalWorld::FPed& Gunman = AddPed("gang", Player + FVector2D(300.0, 0.0), 60.f);
	Gunman.bHostile = true;
	Gunman.Speed = 60.f;
	// The hit chance at 300 is 0.5 - 0.35 * 300 / 520, about 0.30.
	Random.Then({0.31f});
	FYorlSnapshot Snapshot = Step();
	EXPECT_EQ(Net->Hp, 100);
	ASSERT_EQ(Snapshot.Shots.Num(), 1);
	// The gunman stands east of the player, so the tracer flies west, at about 900 units per
	// second.
	EXPECT_LT(Snapshot.Shots[0].VX, -899.0);
	EXPECT_EQ(Snapshot.Npcs[0].State, FString("fire"));
	StepFor(0.5f);
	EXPECT_EQ(World.Shots.Num(), 1);
	EXPECT_EQ(Step().Npcs[0].State, FString("aim"));
	StepFor(0.1f);
	EXPECT_TRUE(World.Shots.IsEmpty());

	// The next shot, 1.8 s after the first, hits for 6.
	Random.Then({0.29f});
	// The waits since the first shot are 0.5 s, one frame, 0.1 s and 1.2 s, which ends just past
	// the moment the second shot is due.
	StepFor(1.2f);
	EXPECT_EQ(Net->Hp, 94);
}

TEST_F(FLocalWorldPeopleTest, CiviliansFleeGunfireAndLookAtAPlayerTooClose)
{
	UseCity(GrassCity("zaziroradoz"), Middle);
	const int64 Fleeing = AddPed("civilian", Player + FVector2D(200.0, 0.0)).Id;
	const int64 Close = AddPed("civilian", Player + FVector2D(0.0, 50.0)).Id;
	World.Police.GunfireAlert = 7.f;
	Step();
	// Fleeing covers 140 units per second, directly away from the player.
	EXPECT_NEAR(FindPed(Fleeing)->X, Player.X + 200.0 + 140.0 * Frame, 1e-6);
	World.Police.GunfireAlert = 0.f;
	const FYorlSnapshot Snapshot = Step();
	// Snapshot entries follow the order in which people were added, so index 1 is the close
	// civilian.
	EXPECT_EQ(Snapshot.Npcs[1].Id, Close);
	EXPECT_EQ(Snapshot.Npcs[1].State, FString("look"));
	EXPECT_FLOAT_EQ(FindPed(Close)->ScareTimer, 1.5f);
}
