/*
 * Drives cars through small hand-drawn cities and checks where they stop, turn, spawn and vanish.
 * Each test loads a city with UseCity, places cars with AddCar, then lets Step or StepFor advance
 * the virtual clock and the world together before it reads World.Traffic.Cars or the returned
 * snapshot. UseCity resets the world, so cars and timers are set after it. The signals follow the
 * clock, so the tests about lights set the time before their first step and finish each wait
 * before that light changes.
 */
#include "YorlWorldFixture.h"

#include <numbers>

namespace
{
// Two roads two lanes wide cross at a 2 x 2 junction at columns 20-21, rows 4-5.
FYorlCity CrossCity()
{
	FYorlCity City = MakeCity("zaziroradoz", {
	                                             "....................##..................",
	                                             "....................##..................",
	                                             "....................##..................",
	                                             "....................##..................",
	                                             "########################################",
	                                             "########################################",
	                                             "....................##..................",
	                                             "....................##..................",
	                                             "....................##..................",
	                                             "....................##..................",
	                                         });
	// Enters the four cells in JunctionOf as one junction, x 640 to 704 and y 128 to 192. The
	// phase stays at its default 0, on which the light times below rest.
	AddJunction(City, 20, 4, 21, 5);
	return City;
}

// A road two cells wide, rows 1 and 2, running the whole width.
FYorlCity TwoCellRoad()
{
	return MakeCity("zaziroradoz", {
	                                   "............................................................",
	                                   "############################################################",
	                                   "############################################################",
	                                   "............................................................",
	                               });
}

// One row of ten road cells that runs to both map edges, so a car driving +x has its last cell at
// column 9, centre x 304.
FYorlCity DeadEndCity()
{
	return MakeCity("zaziroradoz", {
	                                   "..........",
	                                   "##########",
	                                   "..........",
	                               });
}

// With phase 0 the junction is green along x for t mod 20 below 8 and red from 10 on.
constexpr double GreenAlongX = 1000.0;
// 1010 mod 20 is 10, the first moment of red, which leaves ten seconds before the cycle starts
// again at 1020.
constexpr double RedAlongX = 1010.0;
// Where a car driving +x toward the junction halts: its front at most 4 before the junction's near edge at
// x = 640, its middle half a body further back.
constexpr double StopLine = 636.0 - FYorlTraffic::CarLength / 2.0;
} // namespace

using FTrafficTest = FLocalWorldTest;

TEST_F(FTrafficTest, CarStopsBeforeARedJunctionAndGoesOnGreen)
{
	// The player stands level with the junction in x but far below the road in y: out of every
	// lane, yet about 884 from the car, near enough that the car is not culled.
	UseCity(CrossCity(), FVector2D(656.0, 1000.0));
	FPlatformTime::SetVirtualSeconds(RedAlongX);
	AddCar(TileCentre(10, 5), 1, 0, 100.f);
	StepFor(6.f);
	// A reference into the Cars array is good only until the next step, which may add or remove
	// cars. After the second StepFor the car is therefore looked up again by index.
	const FYorlLocalWorld::FCar& Car = World.Traffic.Cars[0];
	EXPECT_EQ(Car.Speed, 0.f);
	EXPECT_GT(Car.X, StopLine - 2.0);
	EXPECT_LE(Car.X, StopLine);

	// 1020 mod 20 is 0, so the light is green and stays so for the 3 s that follow. Passing x =
	// 760 means the car has left the junction, whose far edge is 704.
	FPlatformTime::SetVirtualSeconds(GreenAlongX + 20.0);
	StepFor(3.f);
	EXPECT_GT(World.Traffic.Cars[0].X, 760.0);
	EXPECT_EQ(World.Traffic.Cars[0].DirX, 1);
}

// Two cars meet on a two-cell road, each placed on the other's half: each moves over to its own half by its
// heading (+x keeps to row 2, -x to row 1), they pass without slowing, and their bodies never touch.
TEST_F(FTrafficTest, OncomingCarsOnATwoCellRoadKeepToTheirHalvesAndPass)
{
	UseCity(TwoCellRoad(), FVector2D(960.0, 1000.0));
	// The cars start at x = 176 and x = 1296, 1120 apart. At 100 each they close at 200 a second,
	// meet after about 5.6 s, and after the full 8 s stand near 976 and 496, which is 480 past
	// each other.
	AddCar(TileCentre(5, 1), 1, 0, 100.f);
	AddCar(TileCentre(40, 2), -1, 0, 100.f);
	float Slowest = 100.f;
	for (int32 Frame32 = 0; Frame32 < 32 * 8; ++Frame32)
	{
		Step();
		const FVector2D East = World.Traffic.Cars[0].Place();
		const FVector2D West = World.Traffic.Cars[1].Place();
		Slowest = std::min({Slowest, World.Traffic.Cars[0].Speed, World.Traffic.Cars[1].Speed});
		// Bodies can only touch while their middles are less than a car length apart in x, so the
		// sideways gap is checked in just those frames. By then both cars must have finished
		// moving over.
		if (std::abs(East.X - West.X) < FYorlTraffic::CarLength)
		{
			ASSERT_GE(std::abs(East.Y - West.Y), FYorlTraffic::CarWidth) << "bodies touch at x " << East.X;
		}
	}
	EXPECT_GT(World.Traffic.Cars[0].X, World.Traffic.Cars[1].X + 400.0);
	EXPECT_GE(Slowest, 80.f);
	// AddCar starts a car 9.6 beside its cell centre. The tight tolerance shows that none of that
	// offset is left once the car has settled in the middle of its row.
	EXPECT_NEAR(World.Traffic.Cars[0].Place().Y, TileCentre(0, 2).Y, 1e-6);
	EXPECT_NEAR(World.Traffic.Cars[1].Place().Y, TileCentre(0, 1).Y, 1e-6);
}

// Three cars queue at a red light: the first halts with its front at most 4 before the junction, the others a
// bumper's breadth behind, no body reaching into another.
TEST_F(FTrafficTest, QueuedCarsHaltBodyToBodyBehindTheStopLine)
{
	UseCity(CrossCity(), FVector2D(656.0, 1000.0));
	FPlatformTime::SetVirtualSeconds(RedAlongX);
	// Added front to back, 128 apart, so Cars[Index - 1] below is always the car directly ahead of
	// Cars[Index].
	for (const int32 Column : {9, 5, 1})
	{
		AddCar(TileCentre(Column, 5), 1, 0, 100.f);
	}
	// Runs from 1010 to 1018, inside the red phase. A longer wait than 10 s would let the queue
	// drive off.
	StepFor(8.f);
	const TArray<FYorlLocalWorld::FCar>& Cars = World.Traffic.Cars;
	EXPECT_LE(Cars[0].X, StopLine);
	EXPECT_GT(Cars[0].X, StopLine - 2.0);
	for (int32 Index = 1; Index < Cars.Num(); ++Index)
	{
		EXPECT_EQ(Cars[Index].Speed, 0.f);
		const double Apart = Cars[Index - 1].X - Cars[Index].X;
		EXPECT_GE(Apart, FYorlTraffic::CarLength) << "car " << Index;
		EXPECT_LE(Apart, FYorlTraffic::CarLength + 8.0) << "car " << Index;
	}
}

TEST_F(FTrafficTest, CarStopsOnAmberToo)
{
	UseCity(CrossCity(), FVector2D(656.0, 1000.0));
	// 1008 mod 20 is 8, just after green ends and before red begins at 10. The 1.5 s run ends at
	// 1009.5, so the car sees amber throughout.
	FPlatformTime::SetVirtualSeconds(GreenAlongX + 8.0);
	// From 60 before the stop line an unbraked car at 100 would cross it after 0.6 s, well within
	// the run.
	AddCar(FVector2D(StopLine - 60.0, TileCentre(0, 5).Y), 1, 0, 100.f);
	StepFor(1.5f);
	EXPECT_EQ(World.Traffic.Cars[0].Speed, 0.f);
	EXPECT_LE(World.Traffic.Cars[0].X, StopLine);
}

TEST_F(FTrafficTest, CarWaitsOnGreenWhileCrossingTrafficIsInTheJunction)
{
	UseCity(CrossCity(), FVector2D(656.0, 1000.0));
	FPlatformTime::SetVirtualSeconds(GreenAlongX);
	AddCar(TileCentre(10, 5), 1, 0, 100.f);
	// The blocker stands in row 4 while the waiting car drives in row 5, so the junction counts as
	// occupied as a whole, not just the cells in the car's own path.
	AddCar(TileCentre(20, 4), 0, -1, 0.f).CruiseSpeed = 0.f;
	StepFor(5.f);
	EXPECT_EQ(World.Traffic.Cars[0].Speed, 0.f);
	EXPECT_LE(World.Traffic.Cars[0].X, StopLine);

	// Removing index 1 leaves the waiting car at index 0. The clock is at 1005 and reaches 1007,
	// still green, so the blocker was the only thing holding it.
	World.Traffic.Cars.RemoveAt(1);
	StepFor(2.f);
	EXPECT_GT(World.Traffic.Cars[0].X, 680.0);
}

TEST_F(FTrafficTest, CarInsideAJunctionIgnoresItsSignal)
{
	UseCity(CrossCity(), FVector2D(656.0, 1000.0));
	FPlatformTime::SetVirtualSeconds(RedAlongX);
	// Starts at x = 656, already inside the junction. At 100 it gets to about 756 in one second;
	// any halt for the red light would keep it short of 740.
	AddCar(TileCentre(20, 5), 1, 0, 100.f);
	StepFor(1.f);
	EXPECT_GT(World.Traffic.Cars[0].X, 740.0);
}

TEST_F(FTrafficTest, ProbePastTheEastEdgeReadsNoJunctionOfTheNextRow)
{
	// The first cell of the next row is a junction; a car driving off the east edge of row 0 must not see it.
	FYorlCity City = MakeCity("zaziroradoz", {
	                                             "....######",
	                                             "##........",
	                                             "##........",
	                                         });
	AddJunction(City, 0, 1, 1, 2);
	UseCity(City, FVector2D(0.0, 1000.0));
	FPlatformTime::SetVirtualSeconds(RedAlongX);
	// x = 300 is in column 9, the last one. A probe beyond x = 320 falls in column 10, and 10 + 10
	// * 0 is also the index of cell (0, 1), the junction's first cell, so the column has to be
	// range-checked before the lookup.
	AddCar(FVector2D(300.0, 16.0), 1, 0, 100.f);
	Step();
	EXPECT_GT(World.Traffic.Cars[0].Speed, 99.f);
}

TEST_F(FTrafficTest, TrafficKeepsStraightAndTurnsBackOnlyAtADeadEnd)
{
	UseCity(DeadEndCity(), FVector2D(160.0, 1000.0));
	AddCar(TileCentre(1, 1), 1, 0, 100.f);
	float SpeedBefore = 0.f;
	// The end of the road is 256 away, about 2.6 s at 100. The limit of 4 s only ends the loop if
	// the car never turns, and the assertion after it then fails.
	for (int32 Index = 0; Index < 32 * 4 && World.Traffic.Cars[0].DirX == 1; ++Index)
	{
		EXPECT_DOUBLE_EQ(World.Traffic.Cars[0].Y, TileCentre(1, 1).Y);
		SpeedBefore = World.Traffic.Cars[0].Speed;
		Step();
	}
	const FYorlLocalWorld::FCar& Car = World.Traffic.Cars[0];
	ASSERT_EQ(Car.DirX, -1);
	// Compared exactly: on turning, the car is set on the centre of the last cell, whatever
	// distance the step would have covered. Its speed drops to 0.6 of the value before that step,
	// 60 if it was driving at 100.
	EXPECT_EQ(FVector2D(Car.X, Car.Y), TileCentre(9, 1));
	EXPECT_FLOAT_EQ(Car.Speed, 0.6f * SpeedBefore);
}

TEST_F(FTrafficTest, CarStopsForThePlayerInItsLaneOnly)
{
	struct FCase
	{
		FVector2D FromPlace;
		bool bStops;
	};
	// In turn: 20 ahead in the lane, 10 ahead but 30 to the side, and 20 behind. Only the first
	// stops the car, and it does so within a single step, from 100 to 0.
	for (const FCase Case : {FCase{{20.0, 0.0}, true}, FCase{{10.0, 30.0}, false}, FCase{{-20.0, 0.0}, false}})
	{
		UseCity(DeadEndCity(), FVector2D(0.0, 0.0));
		FYorlLocalWorld::FCar& Car = AddCar(TileCentre(2, 1), 1, 0, 100.f);
		// Measured from the car's place in its lane, 9.6 beside the cell centre, so that the
		// offsets in the cases are relative to the body.
		Player = FVector2D(Car.X + Car.LaneX, Car.Y + Car.LaneY) + Case.FromPlace;
		Step();
		EXPECT_EQ(World.Traffic.Cars[0].Speed == 0.f, Case.bStops) << Case.FromPlace.X << "," << Case.FromPlace.Y;
	}
}

TEST_F(FTrafficTest, CarsAreCulledFarAwayAndPoliceCarsFollowTheChaseFarther)
{
	struct FCase
	{
		double Distance;
		bool bPolice;
		int32 Wanted;
		bool bKept;
	};
	// Ordinary cars are kept at 1500 and dropped at 1700 even when the player is wanted. A police
	// car is kept at 1700 only while the player is wanted, and 2500 is too far for it too.
	const FCase Cases[] = {
	    {1500.0, false, 0, true}, {1700.0, false, 1, false}, {1700.0, true, 1, true},
	    {1700.0, true, 0, false}, {2500.0, true, 1, false},
	};
	for (const FCase& Case : Cases)
	{
		// 200 cells make the city 6400 wide, so even the car 2500 away stands on road and distance
		// alone decides.
		UseCity(MakeUniformCity("zaziroradoz", 200, YorlTile::Road), FVector2D(16.0, 16.0));
		Net->Wanted = Case.Wanted;
		// Puts the police timers far off, so that no arriving police change the car count.
		World.Police.SearchTimer = World.Police.PoliceCarTimer = World.Police.CopTimer = 1e9f;
		// AddCar gives police a cruise speed of 250, so it is set to 0 to keep the car at the
		// tested distance.
		AddCar(Player + FVector2D(Case.Distance, 0.0), 0, 1, 0.f, Case.bPolice).CruiseSpeed = 0.f;
		Step();
		EXPECT_EQ(World.Traffic.Cars.Num(), Case.bKept ? 1 : 0) << Case.Distance << " police " << Case.bPolice;
	}
}

TEST_F(FTrafficTest, SpawnTopsTrafficUpToNineCarsNotCountingPolice)
{
	struct FCase
	{
		int32 Traffic;
		int32 Police;
		int32 Added;
	};
	// The second case already has ten cars, yet one is added because only eight are traffic. The
	// third shows that one pass adds a single car, however many are lacking.
	for (const FCase Case : {FCase{9, 0, 0}, FCase{8, 2, 1}, FCase{0, 3, 1}})
	{
		UseCity(MakeUniformCity("zaziroradoz", 120, YorlTile::Road), FVector2D(1920.0, 1920.0), true);
		World.SpawnTimer = 0.f;
		Net->Wanted = 1;
		World.Police.SearchTimer = World.Police.PoliceCarTimer = World.Police.CopTimer = 1e9f;
		for (int32 Index = 0; Index < Case.Traffic + Case.Police; ++Index)
		{
			AddCar(Player + FVector2D(32.0 * Index, 0.0), 0, 1, 0.f, Index >= Case.Traffic).CruiseSpeed = 0.f;
		}
		Step();
		EXPECT_EQ(World.Traffic.Cars.Num(), Case.Traffic + Case.Police + Case.Added)
		    << Case.Traffic << "+" << Case.Police;
		// The count is taken before the spawn, so the car just added is not in it yet.
		EXPECT_EQ(World.Traffic.TrafficCount, Case.Traffic);
	}
	// Refers to the last case, where the new car follows three police cars in the array. It
	// appears 850 to 1500 away, within the distance at which traffic is kept.
	const FYorlLocalWorld::FCar& Added = World.Traffic.Cars.Last();
	const double Distance = FVector2D::Distance(FVector2D(Added.X, Added.Y), Player);
	EXPECT_GT(Distance, 850.0);
	EXPECT_LT(Distance, 1500.0);
	EXPECT_GE(Added.CruiseSpeed, 95.f);
	EXPECT_LE(Added.CruiseSpeed, 145.f);
	EXPECT_FALSE(Added.bPolice);
}

TEST_F(FTrafficTest, SnapshotEntriesCarryIdLanePlaceAndAngle)
{
	struct FCase
	{
		int32 DirX;
		int32 DirY;
		float Angle;
	};
	const FCase Cases[] = {{1, 0, 0.f},
	                       {0, 1, std::numbers::pi_v<float> / 2.f},
	                       {-1, 0, std::numbers::pi_v<float>},
	                       {0, -1, -std::numbers::pi_v<float> / 2.f}};
	UseCity(MakeUniformCity("zaziroradoz", 60, YorlTile::Road), FVector2D(960.0, 960.0));
	for (int32 Index = 0; Index < 4; ++Index)
	{
		AddCar(TileCentre(10 + 10 * Index, 10 + 10 * Index), Cases[Index].DirX, Cases[Index].DirY, 0.f).CruiseSpeed =
		    0.f;
	}
	const FYorlSnapshot Snapshot = Step();
	ASSERT_EQ(Snapshot.Cars.Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		const FYorlCarSnap& Entry = Snapshot.Cars[Index];
		const FYorlLocalWorld::FCar& Car = World.Traffic.Cars[Index];
		EXPECT_FLOAT_EQ(Entry.Angle, Cases[Index].Angle);
		EXPECT_EQ(Entry.Id, FString::Printf("L%lld", Car.Id));
		// The lane offset is the heading turned a quarter, (-DirY, DirX) times 9.6: a car heading
		// (0, 1) is shown 9.6 lower in x, one heading (1, 0) 9.6 higher in y.
		EXPECT_FLOAT_EQ(Entry.X, static_cast<float>(Car.X - Cases[Index].DirY * 9.6));
		EXPECT_FLOAT_EQ(Entry.Y, static_cast<float>(Car.Y + Cases[Index].DirX * 9.6));
		EXPECT_EQ(Entry.Kind, FString("land"));
		EXPECT_FALSE(Entry.bSiren);
	}
}

TEST_F(FTrafficTest, ChasingCruiserTurnsTowardThePlayer)
{
	UseCity(CrossCity(), FVector2D(656.0, -1000.0));
	Net->Wanted = 2;
	World.Police.SearchTimer = World.Police.PoliceCarTimer = World.Police.CopTimer = 1e9f;
	// The centre of column 20 is 96 ahead, about 0.53 s at 180, so 0.6 s is enough to reach the
	// junction and turn to -y, where ordinary traffic would go straight on.
	AddCar(TileCentre(17, 4), 1, 0, 180.f, true);
	StepFor(0.6f);
	EXPECT_EQ(World.Traffic.Cars[0].DirX, 0);
	EXPECT_EQ(World.Traffic.Cars[0].DirY, -1);
	EXPECT_TRUE(Step().Cars[0].bSiren);
}

TEST_F(FTrafficTest, CruiserStopsNearThePlayerAndLetsTwoCopsOutOnce)
{
	UseCity(DeadEndCity(), FVector2D(0.0, 0.0));
	Net->Wanted = 2;
	World.Police.SearchTimer = World.Police.PoliceCarTimer = World.Police.CopTimer = 1e9f;
	FYorlLocalWorld::FCar& Cruiser = AddCar(TileCentre(1, 1), 1, 0, 180.f, true);
	// About 224 from the cruiser but 200 to the side of its lane, so it brakes for the chase and
	// not through the instant halt for a player in the lane.
	Player = FVector2D(Cruiser.X + Cruiser.LaneX + 100.0, Cruiser.Y + Cruiser.LaneY + 200.0);
	Step();
	// One frame takes off 420 / 32 = 13.125, leaving 166.875. At that rate the car stands after
	// about 0.43 s, within the half second that follows.
	EXPECT_FLOAT_EQ(World.Traffic.Cars[0].Speed, 180.f - 420.f * Frame);
	StepFor(0.5f);
	EXPECT_TRUE(World.Traffic.Cars[0].bCopsOut);
	EXPECT_EQ(CountKind("cop"), 2);
	EXPECT_TRUE(FeedHas("POLICE!"));

	// Standing by for more than 7 s with the player near lets no more out.
	StepFor(8.f);
	EXPECT_TRUE(World.Traffic.Cars[0].bCopsOut);
	EXPECT_LE(CountKind("cop"), 2);
	// The player is now about 1000 away in y: far enough to clear bCopsOut in one step, but not so
	// far that the cruiser is culled.
	Player = Player + FVector2D(0.0, 800.0);
	Step();
	EXPECT_FALSE(World.Traffic.Cars[0].bCopsOut);
}
