// One step of the local world around a player standing in a block city, with about 50, 200 and 800 people and
// one car for every five of them. A step should stay under 100 microseconds at 200 people and 40 cars, and grow
// no faster than linearly in people.

#include "Backend/YorlNet.h"
#include "City/YorlBlockCity.h"
#include "City/YorlCity.h"
#include "Game/YorlGame.h"
#include "PlatformTime.h"
#include "UObjectGlobals.h"
#include "World/YorlLocalWorld.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>

namespace
{
const FVector2D Player{2560.0, 2560.0};

// People walking the sidewalks within 1300 of the player (a few of them gang members spoiling for a fight) and
// cars driving the roads, spread over the city round the player.
FYorlLocalWorld MakeWorld(const FYorlCity& City, int32 People, int32 CarCount)
{
	FYorlLocalWorld World;
	World.Reset(&City, City.Id);
	World.SpawnTimer = 1e9f;
	for (int32 Index = 0; Index < People; ++Index)
	{
		const FVector2D At = World.RandomSidewalkNear(Player, 100.f, 1300.f);
		const FVector2D Target = World.NextAlongSidewalk(At);
		FYorlLocalWorld::FPed& Ped = World.Peds[World.Peds.Add(FYorlLocalWorld::FPed())];
		Ped.Id = World.NextId++;
		Ped.Kind = Index % 20 == 0 ? "gang" : "civilian";
		Ped.bHostile = Index % 40 == 0;
		Ped.X = At.X;
		Ped.Y = At.Y;
		Ped.TargetX = Target.X;
		Ped.TargetY = Target.Y;
		Ped.Hp = FYorlPed::HpOf(Ped.Kind);
		Ped.Speed = 45.f;
	}
	for (int32 Index = 0; Index < CarCount; ++Index)
	{
		// Spread evenly along six roads within reach, three running along x and three along y.
		const int32 Block = Index % 6 - 2;
		const int32 Slot = Index / 6;
		const int32 Slots = (CarCount + 5) / 6;
		const bool bAlongX = Index % 2 == 0;
		const double Road = (std::floor(Player.X / (14 * 32.0)) + Block) * 14 * 32.0 + 16.0;
		const double Along = Player.X - 1000.0 + Slot * 2000.0 / Slots;
		FYorlLocalWorld::FCar& Car = World.Traffic.Cars[World.Traffic.Cars.Add(FYorlLocalWorld::FCar())];
		Car.Id = World.NextId++;
		Car.ModelId = FYorlTraffic::CarModels[Index % 8];
		Car.X = bAlongX ? Along : Road;
		Car.Y = bAlongX ? Road : Along;
		Car.DirX = bAlongX ? 1 : 0;
		Car.DirY = bAlongX ? 0 : 1;
		Car.LaneX = -Car.DirY * 9.6;
		Car.LaneY = Car.DirX * 9.6;
		Car.CruiseSpeed = Car.Speed = 110.f;
	}
	return World;
}

void LocalWorldStep(benchmark::State& State)
{
	const int32 People = static_cast<int32>(State.range(0));
	const int32 CarCount = static_cast<int32>(State.range(1));
	srand(1);
	FPlatformTime::UseVirtualClock(1000.0);
	const FYorlCity City = MakeBlockCity();
	UYorlNet* Net = NewObject<UYorlNet>();
	UYorlGame* Game = NewObject<UYorlGame>();
	const FYorlLocalWorld Start = MakeWorld(City, People, CarCount);
	FYorlLocalWorld World = Start;
	int32 Steps = 0;
	for (auto _ : State)
	{
		// A few seconds in, the start is restored, so every size keeps its population.
		if (++Steps % 256 == 0)
		{
			State.PauseTiming();
			World = Start;
			Net->Hp = Net->MaxHp;
			Net->bDown = false;
			State.ResumeTiming();
		}
		FPlatformTime::AdvanceVirtualClock(1.0 / 60.0);
		FYorlSnapshot Snapshot = World.Step(1.f / 60.f, Player, Net, Game);
		benchmark::DoNotOptimize(Snapshot);
	}
	State.SetComplexityN(People);
	State.counters["people"] = World.Peds.Num();
	State.counters["cars"] = World.Traffic.Cars.Num();
	Net->MarkAsGarbage();
	Game->MarkAsGarbage();
	FPlatformTime::UseRealClock();
}
} // namespace

BENCHMARK(LocalWorldStep)
    ->Args({50, 10})
    ->Args({200, 40})
    ->Args({800, 160})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
// The people's share alone: the same traffic at every size.
BENCHMARK(LocalWorldStep)->Args({50, 40})->Args({200, 40})->Args({800, 40})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
