// Spawning and destroying many actors, as a city's builders and the traffic do.
#include "LevelFile.h"
#include "StaticMeshActor.h"
#include "World.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr int32 ActorCount = 10000;

// Spawns ActorCount placed meshes (each with its registered mesh component) into a playing world, destroys them
// all, and frees them at the frame's end.
void BM_SpawnAndDestroyActors(benchmark::State& State)
{
	UWorld* World = NewObject<UWorld>();
	World->BeginPlay();
	TArray<AActor*> Actors;
	Actors.Reserve(ActorCount);
	for (auto _ : State)
	{
		for (int32 Index = 0; Index < ActorCount; ++Index)
		{
			Actors.Add(World->SpawnActor<AStaticMeshActor>(FVector(Index * 100.0, 0.0, 0.0), FRotator::ZeroRotator));
		}
		for (AActor* Actor : Actors)
		{
			Actor->Destroy();
		}
		World->Tick(1.f / 60.f);
		CollectGarbage();
		Actors.Reset();
	}
	State.SetItemsProcessed(State.iterations() * ActorCount);
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	CollectGarbage();
}
BENCHMARK(BM_SpawnAndDestroyActors)->Unit(benchmark::kMillisecond);

// One frame of a world of ActorCount ticking actors.
class ATickingBenchActor : public AActor
{
public:
	ATickingBenchActor() { PrimaryActorTick.bCanEverTick = true; }
	void Tick(float DeltaSeconds) override { Seconds += DeltaSeconds; }
	float Seconds = 0.f;
};
YORL_CLASS(ATickingBenchActor, AActor, "/Script/WorldBench", "TickingBenchActor");

void BM_TickActors(benchmark::State& State)
{
	UWorld* World = NewObject<UWorld>();
	for (int32 Index = 0; Index < ActorCount; ++Index)
	{
		World->SpawnActor<ATickingBenchActor>();
	}
	World->BeginPlay();
	for (auto _ : State)
	{
		World->Tick(1.f / 60.f);
	}
	State.SetItemsProcessed(State.iterations() * ActorCount);
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	CollectGarbage();
}
BENCHMARK(BM_TickActors)->Unit(benchmark::kMillisecond);
// A level file of ActorCount placed meshes with their properties, as a city's file holds.
std::string WriteLevelFile()
{
	const std::string Path =
	    (std::filesystem::temp_directory_path() / ("yorl-world-bench-" + std::to_string(::getpid()) + ".json"))
	        .string();
	std::ofstream File(Path);
	File << "{\"actors\": [";
	for (int32 Index = 0; Index < ActorCount; ++Index)
	{
		File << (Index ? "," : "") << "{\"class\": \"StaticMeshActor\", \"name\": \"Mesh" << Index
		     << "\", \"location\": [" << Index * 100 << ", 0, 0], \"rotation\": [0, 90, 0], \"scale\": [2, 2, 2], "
		     << "\"properties\": {\"StaticMesh\": \"/Game/City/Kit/Wall.Wall\", \"Materials\": [null, "
		     << "\"/Game/City/M_Brick.M_Brick\"], \"Tags\": [\"YorlDress\"]}}";
	}
	File << "]}";
	return Path;
}

// Loads that file into a new world, then ends and frees the world.
void BM_LoadLevelFile(benchmark::State& State)
{
	const std::string Path = WriteLevelFile();
	for (auto _ : State)
	{
		UWorld* World = NewObject<UWorld>();
		benchmark::DoNotOptimize(FLevelFile::Load(*World, FString(Path)));
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}
	State.SetItemsProcessed(State.iterations() * ActorCount);
	std::remove(Path.c_str());
}
BENCHMARK(BM_LoadLevelFile)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
