// Loading the shipped data: UYorlGame::LoadData reading Content/Data/cities.json and catalog.json and running the
// road passes on every city. The whole load should stay well under 50 ms.

#include "Game/YorlGame.h"
#include "Paths.h"
#include "UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
void LoadShippedData(benchmark::State& State)
{
	const char* SourceDir = std::getenv("YORL_SOURCE_DIR");
	if (SourceDir)
	{
		FPaths::SetProjectDir(SourceDir);
	}
	int32 Cities = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		UYorlGame* Game = NewObject<UYorlGame>();
		State.ResumeTiming();
		Game->LoadData();
		State.PauseTiming();
		Cities = Game->Cities.Num();
		Game->MarkAsGarbage();
		CollectGarbage();
		State.ResumeTiming();
	}
	State.counters["cities"] = Cities;
	if (Cities == 0)
	{
		State.SkipWithError("no cities loaded: run from the repository root or set YORL_SOURCE_DIR");
	}
}
} // namespace

BENCHMARK(LoadShippedData)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
