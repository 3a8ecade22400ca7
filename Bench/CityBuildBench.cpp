// Building a level's city from its data: the terrain mesh, the dressing's props and woods, the infill's kit
// buildings and the signal poles of the shipped start city and of the largest city. These run once at level
// start, before the first frame; together they should stay within a fraction of a second.

#include "City/YorlDressingPlan.h"
#include "City/YorlInfillPlan.h"
#include "City/YorlSignalsPlan.h"
#include "City/YorlTerrainMesh.h"
#include "Game/YorlGame.h"
#include "Paths.h"
#include "UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
const FYorlCity* ShippedCity(const char* MapId)
{
	static UYorlGame* Game = []
	{
		if (const char* SourceDir = std::getenv("YORL_SOURCE_DIR"))
		{
			FPaths::SetProjectDir(SourceDir);
		}
		UYorlGame* Loaded = NewObject<UYorlGame>();
		Loaded->LoadData();
		return Loaded;
	}();
	return Game->Cities.Find(MapId);
}

template <typename FBuild>
void RunOnCity(benchmark::State& State, const char* MapId, FBuild Build)
{
	const FYorlCity* City = ShippedCity(MapId);
	if (!City)
	{
		State.SkipWithError("no shipped city: run from the repository root or set YORL_SOURCE_DIR");
		return;
	}
	int64 Items = 0;
	for (auto _ : State)
	{
		Items = Build(*City);
	}
	State.counters["items"] = static_cast<double>(Items);
}

void TerrainMesh(benchmark::State& State, const char* MapId)
{
	RunOnCity(State, MapId,
	          [](const FYorlCity& City) { return FYorlTerrainMesh::Build(City, 1.f, 0.f).Sections.Num(); });
}

void DressingPlan(benchmark::State& State, const char* MapId)
{
	RunOnCity(
	    State, MapId,
	    [](const FYorlCity& City)
	    {
		    const YorlDressingPlan::FStyle Style = YorlDressingPlan::StyleOf(City.Id);
		    return YorlDressingPlan::Cells(City, 1.f).Num() +
		           YorlDressingPlan::Woods(City, YorlDressingPlan::SeedOf(City.Id), Style.bWild, Style.bCoast).Num();
	    });
}

void InfillPlan(benchmark::State& State, const char* MapId)
{
	const auto Box = [](const FString&) -> TOptional<FBox>
	{ return FBox(FVector(-500, -500, 0), FVector(500, 500, 900)); };
	RunOnCity(State, MapId, [&Box](const FYorlCity& City) { return YorlInfillPlan::Plan(City, 1.f, Box).Num(); });
}

void SignalPoles(benchmark::State& State, const char* MapId)
{
	RunOnCity(State, MapId, [](const FYorlCity& City) { return YorlSignalsPlan::Poles(City, 1.f).Num(); });
}
} // namespace

BENCHMARK_CAPTURE(TerrainMesh, zaziroradoz, "zaziroradoz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerrainMesh, freeway, "freeway")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DressingPlan, zaziroradoz, "zaziroradoz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DressingPlan, freeway, "freeway")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InfillPlan, zaziroradoz, "zaziroradoz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InfillPlan, burbs, "burbs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SignalPoles, zaziroradoz, "zaziroradoz")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
