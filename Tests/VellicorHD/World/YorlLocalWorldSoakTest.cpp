/*
 * Runs the local world through minutes of simulated play and checks after each step that its
 * population stays bounded and that ids are not reused. Soak is the shared driver: it moves the
 * player, injects hits, crimes, missions and downs, steps the world, then inspects both the
 * snapshot and the world's own lists. UseCity has to come first, since Soak works on whatever city
 * the fixture holds. One test uses a generated block city, the other the shipped maps when their
 * data is present.
 */
#include "../../Engine/Core/TemporaryProject.h"
#include "City/YorlBlockCity.h"
#include "Paths.h"
#include "YorlWorldFixture.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>

namespace
{
// The block city with hangouts in the middle of the blocks along its diagonal.
FYorlCity BlockCity()
{
	FYorlCity City = MakeBlockCity();
	for (int32 Block = 0; Block < 11; ++Block)
	{
		// Blocks repeat every 14 tiles of 32 units, so the first hangout lies at 7 * 32 = 224 and
		// the last, for block 10, at 147 * 32 = 4704 on both axes.
		City.Hangouts.Add(FVector2D((Block * 14 + 7) * 32.0, (Block * 14 + 7) * 32.0));
	}
	return City;
}

class FLocalWorldSoakTest : public FLocalWorldTest
{
protected:
	// Drives the player in circles round Centre for Steps frames of 1/30 s, hitting people, committing crimes,
	// taking missions and getting downed and respawned, and checks after every step that the world stays small
	// and that no id ever comes back.
	void Soak(FVector2D Centre, double Radius, int32 Steps)
	{
		srand(99);
		World.RandomSource = nullptr;
		World.SpawnTimer = 0.f;
		Net->StartOffline();
		const char* Crimes[] = {"publicDischarge", "theft", "mugging", "robbery", "copKill", "heist"};
		const char* Missions[] = {"hit", "protection", "heist", "delivery"};
		std::set<int64> Seen;
		std::set<int64> Alive;
		int64 Highest = 0;
		int32 MostPeople = 0;
		int32 MostCars = 0;
		int32 Downs = 0;
		constexpr float Dt = 1.f / 30.f;
		for (int32 Index = 0; Index < Steps; ++Index)
		{
			// The angle grows by 0.25 rad per simulated second, so a radius of 900 means 225 units
			// per second, and 12000 steps make 100 rad, about 16 laps.
			const double Angle = Index * Dt * 0.25;
			Player = Centre + FVector2D(std::cos(Angle) * Radius, std::sin(Angle) * Radius);
			if (Index % 40 == 0 && !World.Peds.IsEmpty())
			{
				World.Hit(World.Peds[Index % World.Peds.Num()].Id, 35, Net, Game);
			}
			if (Index % 170 == 0)
			{
				World.Crime(Crimes[(Index / 170) % 6], 2, Net, Game);
			}
			if (Index % 900 == 0)
			{
				Take(Missions[(Index / 900) % 4], Index / 900);
			}
			if (Index % 2500 == 1250 && !Net->bDown)
			{
				Net->Hp = 0;
				Net->bDown = true;
				Net->RespawnAt = FPlatformTime::Seconds() + 5.0;
			}
			if (Net->bDown && FPlatformTime::Seconds() >= Net->RespawnAt)
			{
				++Downs;
				Net->SendRespawned();
			}

			const FYorlSnapshot Snapshot = Step(Dt);

			std::set<int64> Now;
			int32 Ambient = 0;
			for (const FYorlNpcSnap& Npc : Snapshot.Npcs)
			{
				ASSERT_TRUE(Now.insert(Npc.Id).second) << "id twice in one snapshot: " << Npc.Id;
				// Alive holds the ids of the previous snapshot, so an id may persist from step to
				// step, but one that is missing for a single step and then returns fails.
				ASSERT_TRUE(Alive.count(Npc.Id) || !Seen.count(Npc.Id)) << "id came back: " << Npc.Id;
				ASSERT_TRUE(std::isfinite(Npc.X) && std::isfinite(Npc.Y));
			}
			for (const FYorlLocalWorld::FPed& Ped : World.Peds)
			{
				Ambient += Ped.bMission ? 0 : 1;
				Highest = std::max(Highest, Ped.Id);
			}
			for (const FYorlCarSnap& Car : Snapshot.Cars)
			{
				// The number starts after one leading character. Going into the same set as the
				// people's ids, it must differ from theirs as well as from other cars'.
				const int64 Id = std::atoll(*Car.Id + 1);
				ASSERT_TRUE(Now.insert(Id).second) << "car id shared: " << Id;
				ASSERT_TRUE(Alive.count(Id) || !Seen.count(Id)) << "car id came back: " << Id;
			}
			Seen.insert(Now.begin(), Now.end());
			Alive = Now;
			ASSERT_LE(Ambient, 18 + FYorlPolice::MaxCops);
			ASSERT_LE(World.Traffic.Cars.Num(), FYorlTraffic::MaxTraffic + FYorlPolice::MaxCruisers);
			ASSERT_LE(World.Shots.Num(), 64);
			ASSERT_GE(Net->Hp, 0);
			ASSERT_LE(Net->Wanted, 5);
			MostPeople = std::max(MostPeople, World.Peds.Num());
			MostCars = std::max(MostCars, World.Traffic.Cars.Num());
		}
		// Without these lower bounds an empty world would pass the limits above.
		EXPECT_GT(MostPeople, 10);
		EXPECT_GT(MostCars, 3);
		EXPECT_GT(Game->Kills, 0);
		EXPECT_GT(Downs, 0);
		EXPECT_GT(static_cast<int64>(Seen.size()), 100);
		EXPECT_LT(Highest, World.NextId);
		std::cout << "soak: " << Seen.size() << " ids, at most " << MostPeople << " people and " << MostCars
		          << " cars, " << Game->Kills << " kills, " << Downs << " respawns\n";
	}

	void Take(const char* Kind, int32 Number)
	{
		FYorlMission& Mission = Game->Mission;
		Mission.Kind = Kind;
		Mission.Count = FString(Kind) == "heist" ? 4 : (FString(Kind) == "protection" ? 5 : 1);
		Mission.MissionId = FString::Printf("soak-%d", Number);
		Mission.MapId = City.Id;
		Mission.Dest = Player + FVector2D(200.0, 0.0);
		Mission.bActive = true;
	}
};
} // namespace

TEST_F(FLocalWorldSoakTest, BlockCityStaysBoundedThroughAChase)
{
	UseCity(BlockCity(), FVector2D(2560.0, 2560.0), true);
	Soak(FVector2D(2560.0, 2560.0), 900.0, 12000);
}

TEST_F(FLocalWorldSoakTest, ShippedCitiesStayBoundedThroughAChase)
{
	const FTemporaryProject Project(FTemporaryProject::EContent::Shipped);
	if (!FPaths::FileExists(FPaths::Combine(FPaths::ProjectContentDir(), "Data", "cities.json")))
	{
		GTEST_SKIP() << "no shipped cities.json yet";
	}
	Game->LoadData();
	for (const char* MapId : {"zaziroradoz", "lostvalley"})
	{
		const FYorlCity* Shipped = Game->Cities.Find(MapId);
		ASSERT_NE(Shipped, nullptr) << MapId;
		UseCity(*Shipped, Shipped->Spawn, true);
		// A tile is 32 units, so W * 16 is half the width. The radius, 8 units per tile, is a
		// quarter of the shorter side: 768 for 96 tiles.
		const FVector2D Centre(Shipped->W * 16.0, Shipped->H * 16.0);
		Soak(Centre, std::min(Shipped->W, Shipped->H) * 8.0, 6000);
	}
}
