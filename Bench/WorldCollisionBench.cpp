// A line trace and a swept move in a world of a few thousand placed meshes, as the builders' ground probes and the
// pawns' moves make them every frame.
#include "AssetLoader.h"
#include "BoxComponent.h"
#include "CapsuleComponent.h"
#include "StaticMesh.h"
#include "StaticMeshActor.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// Blocks of a city: GridSize x GridSize buildings (the engine cube scaled to 6 x 6 x 12 m) every 10 m on a ground
// slab, with 4 m streets between them.
constexpr int32 GridSize = 64;
constexpr double BlockSpacing = 1000.0;

class FCityWorld
{
public:
	FCityWorld() : World(NewObject<UWorld>())
	{
		UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, "/Engine/BasicShapes/Cube.Cube");
		for (int32 Y = 0; Y < GridSize; ++Y)
		{
			for (int32 X = 0; X < GridSize; ++X)
			{
				auto* Building = World->SpawnActorDeferred<AStaticMeshActor>(nullptr, FTransform::Identity);
				Building->GetStaticMeshComponent()->SetStaticMesh(Cube);
				Building->FinishSpawning(
				    FTransform(FQuat::Identity, FVector(X * BlockSpacing, Y * BlockSpacing, 600), FVector(6, 6, 12)));
			}
		}
		auto* Ground = NewObject<UBoxComponent>(World->SpawnActor<AActor>(), nullptr, "Ground");
		const double Half = GridSize * BlockSpacing / 2;
		Ground->SetBoxExtent(FVector(Half + BlockSpacing, Half + BlockSpacing, 50));
		Ground->SetWorldLocation(FVector(Half, Half, -50));
		Ground->RegisterComponent();
		World->BeginPlay();
	}
	~FCityWorld()
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}

	UWorld* World;
};

// A vertical ground probe at a new place each time, half of them onto roofs and half onto streets.
void BM_LineTraceInCity(benchmark::State& State)
{
	FCityWorld City;
	const FCollisionQueryParams Params("YorlBench");
	int32 Step = 0;
	int32 Hits = 0;
	for (auto _ : State)
	{
		const double X = (Step % GridSize) * BlockSpacing + (Step % 2) * 500.0;
		const double Y = ((Step / GridSize) % GridSize) * BlockSpacing;
		FHitResult Hit;
		Hits += City.World->LineTraceSingleByChannel(Hit, FVector(X, Y, 3000), FVector(X, Y, -3000), ECC_WorldStatic,
		                                             Params);
		++Step;
	}
	benchmark::DoNotOptimize(Hits);
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_LineTraceInCity);

// A character capsule swept 2.5 m across a street into the next building's wall, then put back without a sweep.
void BM_CapsuleSweptMoveInCity(benchmark::State& State)
{
	FCityWorld City;
	AActor* Walker = City.World->SpawnActor<AActor>();
	auto* Capsule = NewObject<UCapsuleComponent>(Walker, nullptr, "Capsule");
	Capsule->InitCapsuleSize(38, 96);
	Capsule->SetCollisionProfileName("Pawn");
	Capsule->RegisterComponent();
	int32 Step = 0;
	for (auto _ : State)
	{
		const double X = (Step % GridSize) * BlockSpacing + 500.0;
		const double Y = ((Step / GridSize) % GridSize) * BlockSpacing + 200.0;
		Walker->SetActorLocation(FVector(X, Y, 98));
		FHitResult Hit;
		Walker->SetActorLocation(FVector(X - 250, Y, 98), true, &Hit);
		benchmark::DoNotOptimize(Hit.bBlockingHit);
		++Step;
	}
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_CapsuleSweptMoveInCity);
} // namespace

BENCHMARK_MAIN();
