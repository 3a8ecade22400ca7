// The world director's apply step in steady state: a snapshot of N NPCs and N / 5 street cars, all already shown,
// moved a little each time, so each apply looks every id up, retargets every puppet and car and removes nothing.
// Goal: 200 NPCs and 40 cars under 200 microseconds, growing linearly with the count.

#include "Backend/YorlNet.h"
#include "BenchGame.h"
#include "GameInstance.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include <benchmark/benchmark.h>


namespace
{
FYorlSnapshot MakeSnapshot(int32 Npcs, float Shift)
{
	FYorlSnapshot Snapshot;
	Snapshot.MapId = "benchtown";
	for (int32 Index = 0; Index < Npcs; ++Index)
	{
		const float X = static_cast<float>(Index % 40) * 20.f + Shift;
		const float Y = static_cast<float>(Index / 40) * 20.f;
		Snapshot.Npcs.Add(FYorlNpcSnap{900000 + Index, Index % 7 == 0 ? "cop" : "civilian", X, Y, 30, ""});
	}
	for (int32 Index = 0; Index < Npcs / 5; ++Index)
	{
		Snapshot.Cars.Add(FYorlCarSnap{FString::Printf("car-%d", Index), "car_sedan", Index * 40.f + Shift, 500.f,
		                               0.f, 120.f, false, "land"});
	}
	return Snapshot;
}

void DirectorApply(benchmark::State& State)
{
	UWorld* World = NewObject<UWorld>();
	World->SetGameInstance(&BenchGame());
	BenchGame().SetWorld(World);
	World->BeginPlay();
	AYorlWorldSync* Director =
	    World->SpawnActorDeferred<AYorlWorldSync>(StaticClass<AYorlWorldSync>(), FTransform::Identity);
	Director->MapId = "benchtown";
	Director->FinishSpawning(FTransform::Identity);
	UYorlNet* Net = BenchGame().GetSubsystem<UYorlNet>();
	const int32 Npcs = static_cast<int32>(State.range(0));
	const FYorlSnapshot Snapshots[] = {MakeSnapshot(Npcs, 0.f), MakeSnapshot(Npcs, 1.f)};
	Net->Snapshot = Snapshots[1];
	Director->Apply();

	int32 Turn = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		Net->Snapshot = Snapshots[Turn++ & 1];
		State.ResumeTiming();
		Director->Apply();
	}
	State.SetComplexityN(Npcs);

	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	BenchGame().SetWorld(nullptr);
	CollectGarbage();
}
BENCHMARK(DirectorApply)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
} // namespace

BENCHMARK_MAIN();
