/*
 * Checks the local world's police: crimes raise heat, heat raises the wanted level, and the level
 * decides which cops and cruisers come and how they behave until a bust, a lost search or a
 * respawn clears them. Tests either commit a crime through World.Crime or set level and heat
 * directly, then step the world and read the results from Net, Game and World. The timers in
 * World.Police drive arrivals and the end of the search, so tests hold them back or set them to
 * zero to pick the moment.
 */
#include "YorlWorldFixture.h"

namespace
{
const FVector2D Middle{1600.0, 1600.0};

// No road for cruisers and no sidewalk: foot cops would stand on the player.
FYorlCity OpenCountry()
{
	return MakeUniformCity("zaziroradoz", 100, YorlTile::Grass);
}
// Sidewalk everywhere: foot cops come from 500 to 800 away, cruisers never.
FYorlCity Promenade()
{
	return MakeUniformCity("zaziroradoz", 100, YorlTile::Sidewalk);
}
} // namespace

class FPoliceTest : public FLocalWorldTest
{
protected:
	// Wanted at Level with its heat, the dispatch and the search held back.
	void BeWanted(int32 Level, float Heat)
	{
		Net->Wanted = Level;
		World.Police.Heat = Heat;
		// 1e9 seconds outlast any test here. A test that wants one of these events has to set its
		// timer again after this call.
		World.Police.SearchTimer = World.Police.PoliceCarTimer = World.Police.CopTimer = 1e9f;
	}

	// Steps with the player shuffling on the spot fast enough never to count as standing still.
	void ShuffleFor(float Seconds)
	{
		const FVector2D Home = Player;
		int32 Steps = 0;
		for (float Done = 0.f; Done < Seconds; Done += Frame)
		{
			// The first step goes to 3 off Home and the next one back, so the player moves in each
			// frame yet never gets further than 3 away.
			Player = Home + FVector2D(++Steps % 2 == 0 ? 0.0 : 3.0, 0.0);
			Step();
		}
		Player = Home;
	}
};

TEST_F(FPoliceTest, CrimeTurnsIntoHeatAndStarsByItsWitnesses)
{
	struct FCase
	{
		const char* Kind;
		int32 Stars;
		int32 Witnesses;
		int32 WantedBefore;
		float HeatBefore;
		int32 Wanted;
		float Heat;
		const char* Line;
	};
	// A crime adds heat by its kind, and the first star lifts the heat to at least 1: an assault
	// adds 0.7, so 1 becomes 1.7, but from 0 the result is 1. A discharge in public needs one
	// witness and a mugging two; an unwitnessed theft counts only once the player is wanted. In
	// these rows heat 4 brings one star, 5 and 8 two, 13 three, 28 four and 58 five.
	const FCase Cases[] = {
	    {"publicDischarge", 0, 0, 0, 0.f, 0, 0.f, nullptr},
	    {"publicDischarge", 0, 1, 0, 0.f, 1, 1.f, "POLICE ARE ON THEIR WAY  -  break line of sight"},
	    {"PUBLICDISCHARGE", 0, 1, 1, 1.f, 1, 1.4f, nullptr},
	    {"mugging", 0, 1, 0, 0.f, 0, 0.f, nullptr},
	    {"mugging", 0, 2, 0, 0.f, 1, 1.f, "POLICE ARE ON THEIR WAY  -  break line of sight"},
	    {"theft", 0, 0, 0, 0.f, 0, 0.f, nullptr},
	    {"theft", 0, 0, 1, 1.f, 1, 2.f, nullptr},
	    {"assault", 0, 0, 0, 0.f, 1, 1.f, "POLICE ARE ON THEIR WAY  -  break line of sight"},
	    {"copAssault", 0, 0, 0, 0.f, 1, 2.5f, "POLICE ARE ON THEIR WAY  -  break line of sight"},
	    {"robbery", 0, 0, 0, 0.f, 2, 5.f, "2 STARS  -  POLICE WILL SHOOT"},
	    {"copKill", 0, 0, 0, 0.f, 2, 8.f, "2 STARS  -  POLICE WILL SHOOT"},
	    {"heist", 3, 0, 0, 0.f, 3, 13.f, "3 STARS  -  EVERY CRUISER IN TOWN"},
	    {"arson", 0, 0, 0, 0.f, 1, 4.f, "POLICE ARE ON THEIR WAY  -  break line of sight"},
	    {"civilianKill", 0, 0, 3, 24.f, 4, 28.f, "THE CITY WANTS YOU DEAD"},
	    {"copKill", 0, 0, 5, 50.f, 5, 58.f, nullptr},
	    // A crime never lowers the level.
	    {"assault", 0, 0, 3, 1.f, 3, 1.7f, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		UseCity(OpenCountry(), Middle);
		Step();
		Game->FeedLines.Reset();
		World.Peds.Reset();
		Net->Wanted = Case.WantedBefore;
		World.Police.Heat = Case.HeatBefore;
		World.Police.GunfireAlert = 0.f;
		for (int32 Index = 0; Index < Case.Witnesses; ++Index)
		{
			// The second witness stands at about 600.08 and still counts, while the civilian at
			// 650 does not, so the range ends between them.
			AddPed("civilian", Player + FVector2D(600.0, 10.0 * Index));
		}
		// Neither beasts nor mission characters, nor anyone 650 away, bear witness.
		AddPed("dino_compy", Player + FVector2D(10.0, 0.0));
		AddPed("guard", Player + FVector2D(0.0, 10.0)).bMission = true;
		AddPed("civilian", Player + FVector2D(650.0, 0.0));

		World.Crime(Case.Kind, Case.Stars, Net, nullptr);
		EXPECT_EQ(Net->Wanted, Case.Wanted) << Case.Kind << " " << Case.Witnesses;
		EXPECT_FLOAT_EQ(World.Police.Heat, Case.Heat) << Case.Kind << " " << Case.Witnesses;
		EXPECT_EQ(Game->FeedLines.Num(), Case.Line ? 1 : 0) << Case.Kind;
		if (Case.Line && !Game->FeedLines.IsEmpty())
		{
			EXPECT_EQ(Game->FeedLines[0].Value, FString(Case.Line));
		}
		if (Net->Wanted > 0 && Case.Heat != Case.HeatBefore)
		{
			// One star gives 14 seconds of search, two give 18 and five give 30. Rows that add no
			// heat are skipped.
			EXPECT_FLOAT_EQ(World.Police.SearchTimer, 4.f * Case.Wanted + 10.f) << Case.Kind;
		}
	}
}

TEST_F(FPoliceTest, LoudCrimesAlarmCiviliansEvenWithoutWitnesses)
{
	UseCity(OpenCountry(), Middle);
	for (const char* Kind : {"publicDischarge", "robbery", "civilianKill", "copKill", "assault"})
	{
		World.Police.GunfireAlert = 0.f;
		World.Crime(Kind, 1, Net, Game);
		EXPECT_FLOAT_EQ(World.Police.GunfireAlert, 7.f) << Kind;
	}
	World.Police.GunfireAlert = 0.f;
	World.Crime("theft", 1, Net, Game);
	EXPECT_FLOAT_EQ(World.Police.GunfireAlert, 0.f);
}

TEST_F(FPoliceTest, StarsDropOneByOneOutOfSightUntilThePoliceClearUp)
{
	UseCity(OpenCountry(), Middle);
	World.Police.CopTimer = World.Police.PoliceCarTimer = 1e9f;
	// No step comes between UseCity and Crime here, so the world is handed the player's place
	// directly.
	World.PlayerPos = Player;
	World.Crime("robbery", 1, Net, Game);
	ASSERT_EQ(Net->Wanted, 2);
	// Two stars make the search last 4 * 2 + 10 = 18 seconds: 17.9 must not end it, 18.05 must.
	StepFor(17.9f);
	EXPECT_EQ(Net->Wanted, 2);
	EXPECT_FALSE(Net->bSeen);
	StepFor(0.15f);
	EXPECT_EQ(Net->Wanted, 1);
	EXPECT_FLOAT_EQ(World.Police.Heat, 1.f);
	EXPECT_NEAR(World.Police.SearchTimer, 11.f, 0.1f);
	EXPECT_TRUE(FeedHas("THE SEARCH IS THINNING"));

	// The last star has 11 seconds, counted from the drop at about 18. The two waits end at about
	// 28.85 and 29.15, either side of 29.
	StepFor(10.8f);
	EXPECT_EQ(Net->Wanted, 1);
	StepFor(0.3f);
	EXPECT_EQ(Net->Wanted, 0);
	EXPECT_TRUE(FeedHas("YOU LOST THEM"));
	EXPECT_FLOAT_EQ(World.Police.Heat, 0.f);
}

TEST_F(FPoliceTest, BeingSeenHoldsTheSearchOpen)
{
	UseCity(OpenCountry(), Middle);
	BeWanted(2, 5.f);
	// One second would run out well within the five below if the cop's sight did not renew it.
	World.Police.SearchTimer = 1.f;
	AddPed("cop", Player + FVector2D(500.0, 0.0), 80.f);
	StepFor(5.f);
	EXPECT_TRUE(Net->bSeen);
	EXPECT_EQ(Net->Wanted, 2);
	EXPECT_GE(World.Police.SearchTimer, 9.f);
}

TEST_F(FPoliceTest, CopBesideTheStillPlayerAtOneStarBustsAndFines)
{
	struct FCase
	{
		int64 Cash;
		int32 Wanted;
		bool bShuffling;
		bool bBusted;
		int64 CashAfter;
		const char* Card;
	};
	// The fine is a twentieth of the cash, held between 50 and 2500: 30000 gives 1500, 400 would
	// give 20 and pays 50, 1000000 would give 50000 and pays 2500. With 30 in hand the cash stops
	// at 0, though the card still names 50.
	const FCase Cases[] = {
	    {30000, 1, false, true, 28500, "-$1,500 FINE"},
	    {400, 1, false, true, 350, "-$50 FINE"},
	    {30, 1, false, true, 0, "-$50 FINE"},
	    {1000000, 1, false, true, 997500, "-$2,500 FINE"},
	    {30000, 1, true, false, 30000, ""},
	    {30000, 2, false, false, 30000, ""},
	};
	for (const FCase& Case : Cases)
	{
		UseCity(OpenCountry(), Middle);
		World.Police.BustTimer = 0.f;
		Game->Cash = Case.Cash;
		Game->CardTitle = Game->CardSubtitle = "";
		Net->Hp = 100;
		BeWanted(Case.Wanted, Case.Wanted == 1 ? 1.f : 5.f);
		AddPed("cop", Player + FVector2D(10.0, 0.0), 80.f).bHostile = true;
		Step();
		if (Case.bShuffling)
		{
			ShuffleFor(2.4f);
		}
		else
		{
			StepFor(2.4f);
		}
		// Standing beside the cop for 2.4 seconds is not yet enough for a bust; one more second
		// completes it.
		EXPECT_EQ(Net->Wanted, Case.Wanted) << Case.Cash;
		if (Case.bShuffling)
		{
			ShuffleFor(1.f);
		}
		else
		{
			StepFor(1.f);
		}
		EXPECT_EQ(Game->Cash, Case.CashAfter) << Case.Cash;
		EXPECT_EQ(Net->Wanted, Case.bBusted ? 0 : Case.Wanted) << Case.Cash;
		EXPECT_EQ(Game->CardTitle, FString(Case.bBusted ? "BUSTED" : ""));
		EXPECT_EQ(Game->CardSubtitle, FString(Case.Card));
		EXPECT_EQ(CountKind("cop"), Case.bBusted ? 0 : 1);
	}
}

TEST_F(FPoliceTest, CopsCloseInAtOneStarButKeepOffAndShootFromTwo)
{
	struct FCase
	{
		int32 Wanted;
		double KeepOff;
		bool bShoots;
	};
	// From 400 away the cop has to run at 1.6 times its speed, 216 a second: closing to 24 then
	// takes about 1.74 of the 2 seconds, while at 135 it would cover only 270.
	for (const FCase Case : {FCase{1, 24.0, false}, FCase{2, 160.0, true}})
	{
		UseCity(OpenCountry(), Middle);
		BeWanted(Case.Wanted, Case.Wanted == 1 ? 1.f : 5.f);
		FYorlLocalWorld::FPed& Cop = AddPed("cop", Player + FVector2D(400.0, 0.0), 80.f);
		Cop.bHostile = true;
		Cop.Speed = 135.f;
		Cop.AttackTimer = 0.5f;
		// Kept because a step may change Peds, after which the reference Cop can no longer be
		// relied on.
		const int64 Id = Cop.Id;
		bool bFired = false;
		for (float Done = 0.f; Done < 2.f; Done += Frame)
		{
			// Step stands first in the expression so that the world still moves on once a shot has
			// been seen.
			bFired = !Step().Shots.IsEmpty() || bFired;
		}
		const FYorlLocalWorld::FPed* After = FindPed(Id);
		ASSERT_NE(After, nullptr);
		const double Distance = FVector2D::Distance(FVector2D(After->X, After->Y), Player);
		EXPECT_LE(Distance, Case.KeepOff) << Case.Wanted;
		// The cop stops as soon as it is near enough, so it can pass the line by no more than one
		// frame's stride.
		EXPECT_GT(Distance, Case.KeepOff - 135.0 * 1.6 * Frame) << Case.Wanted;
		EXPECT_EQ(bFired, Case.bShoots) << Case.Wanted;
		EXPECT_EQ(Net->Wanted, Case.Wanted);
	}
}

TEST_F(FPoliceTest, FootCopsComeOnlyWhileNoCruiserIsOutTwoAtMostNineSecondsApart)
{
	UseCity(Promenade(), Middle);
	BeWanted(1, 1.f);
	World.Police.CopTimer = 0.f;
	ShuffleFor(0.1f);
	EXPECT_EQ(CountKind("cop"), 1);
	const FYorlLocalWorld::FPed& First = World.Peds[0];
	const double Distance = FVector2D::Distance(FVector2D(First.X, First.Y), Player);
	// Slightly under the 500 at which they appear, to allow for the walk within the first tenth of
	// a second.
	EXPECT_GT(Distance, 470.0);
	EXPECT_LT(Distance, 800.0);
	// 8.8 seconds after the start the second cop is not yet due; at 9.2 it is there.
	ShuffleFor(8.7f);
	EXPECT_EQ(CountKind("cop"), 1);
	ShuffleFor(0.4f);
	EXPECT_EQ(CountKind("cop"), 2);
	ShuffleFor(20.f);
	EXPECT_EQ(CountKind("cop"), 2);

	UseCity(Promenade(), Middle);
	BeWanted(1, 1.f);
	World.Police.CopTimer = 0.f;
	AddCar(Player + FVector2D(1000.0, 0.0), 1, 0, 0.f, true);
	ShuffleFor(2.f);
	EXPECT_EQ(CountKind("cop"), 0);
}

TEST_F(FPoliceTest, CruisersComeUpToTheWantedLevelAndThreeAtMost)
{
	for (const int32 Level : {1, 2, 3, 5})
	{
		UseCity(MakeUniformCity("zaziroradoz", 100, YorlTile::Road), Middle);
		BeWanted(Level, 50.f);
		World.Police.PoliceCarTimer = 0.f;
		ShuffleFor(30.f);
		int32 Cruisers = 0;
		for (const FYorlLocalWorld::FCar& Car : World.Traffic.Cars)
		{
			Cruisers += Car.bPolice ? 1 : 0;
		}
		EXPECT_EQ(Cruisers, std::min(Level, 3)) << Level;
	}
}

TEST_F(FPoliceTest, CopsNeverOutnumberTheCap)
{
	UseCity(MakeCity("zaziroradoz",
	                 {
	                     "..........",
	                     "##########",
	                     "..........",
	                 }),
	        FVector2D(0.0, 0.0));
	BeWanted(2, 5.f);
	for (int32 Index = 0; Index < FYorlPolice::MaxCops; ++Index)
	{
		AddPed("cop", FVector2D(-500.0, 10.0 * Index), 80.f);
	}
	FYorlLocalWorld::FCar& Cruiser = AddCar(TileCentre(1, 1), 1, 0, 0.f, true);
	Player = FVector2D(Cruiser.X + 100.0, Cruiser.Y + 100.0);
	Step();
	// The cruiser still counts as emptied although the cap let nobody out, and no shout reaches
	// the feed.
	EXPECT_TRUE(World.Traffic.Cars[0].bCopsOut);
	EXPECT_EQ(CountKind("cop"), FYorlPolice::MaxCops);
	EXPECT_FALSE(FeedHas("POLICE!"));
	World.Police.SpawnCop(Player, World.Peds, FYorlWorldContext{City, World.RandomSource, World.NextId});
	EXPECT_EQ(CountKind("cop"), FYorlPolice::MaxCops);
}

// Six cops give chase from one side and close in on a player who sprints off and stops: they end side by side, a
// body's width apart, at one star (closing in) and at two (keeping off to shoot).
TEST_F(FPoliceTest, CopsChasingThePlayerKeepABodysWidthApart)
{
	for (const int32 Level : {1, 2})
	{
		UseCity(OpenCountry(), Middle);
		BeWanted(Level, Level == 1 ? 1.f : 5.f);
		for (int32 Index = 0; Index < FYorlPolice::MaxCops; ++Index)
		{
			AddPed("cop", Middle + FVector2D(-400.0, 3.0 * Index), 80.f).bHostile = true;
		}
		for (int32 Frame32 = 0; Frame32 < 32 * 12; ++Frame32)
		{
			// 128 frames of running at 300 a second, then 256 of standing still for the cops to
			// gather.
			Player.X += Frame32 < 32 * 4 ? 300.0 * Frame : 0.0;
			// Health is refilled and the bust put off in every frame, since either ending would
			// cut the chase short.
			Net->Hp = Net->MaxHp;
			World.Police.BustTimer = 0.f;
			Step();
		}
		ASSERT_EQ(CountKind("cop"), FYorlPolice::MaxCops);
		for (const FYorlLocalWorld::FPed& A : World.Peds)
		{
			for (const FYorlLocalWorld::FPed& B : World.Peds)
			{
				if (A.Id < B.Id)
				{
					EXPECT_GE(FVector2D::Distance(A.Position(), B.Position()), 0.95 * FYorlCrowd::BodyWidth)
					    << "level " << Level << ": cops " << A.Id << " and " << B.Id;
				}
			}
		}
	}
}

TEST_F(FPoliceTest, RespawnEndsTheChase)
{
	UseCity(OpenCountry(), Middle);
	BeWanted(3, 13.f);
	AddPed("cop", Player + FVector2D(300.0, 0.0), 80.f).bHostile = true;
	AddCar(Player + FVector2D(600.0, 0.0), 1, 0, 0.f, true);
	Net->Hp = 0;
	Net->bDown = true;
	Step();
	EXPECT_EQ(Net->Wanted, 3);

	Net->StartOffline();
	Net->SendRespawned();
	Step();
	EXPECT_EQ(Net->Wanted, 0);
	EXPECT_EQ(Net->Hp, 100);
	EXPECT_FALSE(Net->bSeen);
	EXPECT_EQ(CountKind("cop"), 0);
	// The cruiser is not removed but becomes ordinary traffic with a cruise speed of 120, whereas
	// the cop on foot disappears.
	EXPECT_FALSE(World.Traffic.Cars[0].bPolice);
	EXPECT_FLOAT_EQ(World.Traffic.Cars[0].CruiseSpeed, 120.f);
	EXPECT_FLOAT_EQ(World.Police.Heat, 0.f);
	EXPECT_FALSE(Step().Cars[0].bSiren);
}

// Every cruiser, all three in sight of the player, drives on as traffic; a spawn pass adds traffic only while
// fewer than its limit drive, so the cars never exceed the traffic limit plus the cruiser limit. Two spawn passes
// run: the first while the cruisers are still police. A new chase sends no cruiser while the cars are at that
// limit.
TEST_F(FPoliceTest, ClearUpTurnsEveryCruiserIntoTrafficAndDeletesNone)
{
	constexpr int32 Cruisers = FYorlPolice::MaxCruisers;
	// With no traffic the two passes add one car each: 3 + 2 = 5. With 8 the first pass adds one
	// to the 11 cars; then all 12 count as traffic and the second pass adds none.
	const struct
	{
		int32 Traffic;
		int32 Cars;
	} Cases[] = {{0, 5}, {8, 12}, {FYorlTraffic::MaxTraffic, FYorlTraffic::MaxTraffic + Cruisers}};
	for (const auto& Case : Cases)
	{
		UseCity(MakeUniformCity("zaziroradoz", 100, YorlTile::Road), Middle, true);
		// Nobody is wanted although the cruisers are still police, which is what sets off the
		// clear-up.
		BeWanted(0, 0.f);
		for (int32 Index = 0; Index < Case.Traffic + Cruisers; ++Index)
		{
			AddCar(Player + FVector2D(64.0 * Index, 64.0), 0, 1, 0.f, Index >= Case.Traffic).CruiseSpeed = 0.f;
		}
		for (int32 Pass = 0; Pass < 2; ++Pass)
		{
			World.SpawnTimer = 0.f;
			Step();
		}
		EXPECT_EQ(World.Traffic.Cars.Num(), Case.Cars) << Case.Traffic;
		for (const FYorlLocalWorld::FCar& Car : World.Traffic.Cars)
		{
			EXPECT_FALSE(Car.bPolice);
		}
	}
	// Goes on with the full street left by the last case.
	BeWanted(3, 13.f);
	World.Police.PoliceCarTimer = 0.f;
	StepFor(2.f);
	EXPECT_EQ(World.Traffic.Cars.Num(), FYorlTraffic::MaxTraffic + Cruisers);
	EXPECT_EQ(World.Traffic.CountCruisers(), 0);
}
