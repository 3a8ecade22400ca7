// Opening the shipped levels: loading a level file and the world director's setup, which builds the city (lot
// buildings, terrain, props and woods, signals), for each level of the travel table, with the city's cell count
// beside its time; and, in the built start city, the cost of a downward line trace, of a swept character move and
// of one frame of a walking character's movement (a few sweeps).
// Goals: the start city builds in under 1 s; a trace costs under 5 microseconds; a frame of movement well under
// 0.5 ms.

#include "ActorIterator.h"
#include "CapsuleComponent.h"
#include "Character.h"
#include "CharacterMovementComponent.h"
#include "Controller.h"
#include "City/YorlCity.h"
#include "Game/YorlGame.h"
#include "BenchGame.h"
#include "GameInstance.h"
#include "HitResult.h"
#include "LevelFile.h"
#include "PlayerStart.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "World/YorlWorldSync.h"
#include "WorldCollisionQueryParams.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace
{
constexpr const char* LevelNames[] = {
    "Zaziroradoz", "Florida",  "Burbs",  "Theflats", "Route66",    "Vegas",   "Oldvegas", "VegasOutskirts", "Yorlwood",
    "Lostvalley",  "Wildwood", "Oceana", "Cove",     "Loophollow", "Freeway", "Highway",  "Openwater",      "Thedeep"};

// A playing world with the level loaded; its director has built the city.
UWorld* OpenLevel(const char* Level)
{
	UWorld* World = NewObject<UWorld>();
	World->SetGameInstance(&BenchGame());
	BenchGame().SetWorld(World);
	World->BeginPlay();
	FLevelFile::Load(*World, FLevelFile::FilePathForLevel(Level));
	return World;
}

void CloseLevel(UWorld* World)
{
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	BenchGame().SetWorld(nullptr);
	CollectGarbage();
}

void OpenAndBuildLevel(benchmark::State& State, const char* Level)
{
	int64 Cells = 0;
	for (auto _ : State)
	{
		UWorld* World = OpenLevel(Level);
		State.PauseTiming();
		for (TActorIterator<AYorlWorldSync> Director(World); Director; ++Director)
		{
			if (const FYorlCity* City = BenchGame().GetSubsystem<UYorlGame>()->Cities.Find(Director->MapId))
			{
				Cells = static_cast<int64>(City->W) * City->H;
			}
		}
		CloseLevel(World);
		State.ResumeTiming();
	}
	State.counters["cells"] = static_cast<double>(Cells);
	if (Cells == 0)
	{
		State.SkipWithError("no city built: run from the repository root or set YORL_SOURCE_DIR");
	}
}

// The built start city, opened once for the query benchmarks.
UWorld& StartCity()
{
	static UWorld* World = OpenLevel("Zaziroradoz");
	return *World;
}

FVector StartPoint()
{
	TActorIterator<APlayerStart> Start(&StartCity());
	return Start ? Start->GetActorLocation() : FVector::ZeroVector;
}

// Where a character's capsule (half height 96 cm) stands on the ground at the start.
FVector StandingPlaceAtStart()
{
	const FVector Start = StartPoint();
	FHitResult Ground;
	StartCity().LineTraceSingleByChannel(Ground, Start + FVector(0, 0, 3000), Start - FVector(0, 0, 3000),
	                                     ECC_WorldStatic, FCollisionQueryParams("YorlBench"));
	return (Ground.bBlockingHit ? Ground.Location : Start) + FVector(0, 0, 97);
}

void TraceDownInBuiltCity(benchmark::State& State)
{
	const FVector Start = StartPoint();
	const FCollisionQueryParams Params("YorlBench", false, nullptr);
	int64 Hits = 0;
	int32 Step = 0;
	for (auto _ : State)
	{
		const FVector At = Start + FVector((Step % 64) * 150.0, (Step / 64 % 64) * 150.0, 0.0);
		++Step;
		FHitResult Hit;
		Hits += StartCity().LineTraceSingleByChannel(Hit, At + FVector(0, 0, 3000), At - FVector(0, 0, 3000),
		                                             ECC_Visibility, Params);
	}
	State.counters["hit share"] = static_cast<double>(Hits) / static_cast<double>(State.iterations());
}

void SweptCharacterMoveInBuiltCity(benchmark::State& State)
{
	AActor* Walker = StartCity().SpawnActor<AActor>();
	UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>(Walker);
	Capsule->InitCapsuleSize(38.f, 96.f);
	Capsule->SetCollisionProfileName("Pawn");
	Walker->SetRootComponent(Capsule);
	Capsule->RegisterComponent();
	const FVector Home = StandingPlaceAtStart();
	Walker->SetActorLocation(Home);
	for (auto _ : State)
	{
		FHitResult Hit;
		Walker->SetActorLocation(Home + FVector(10, 0, 0), true, &Hit);
		Walker->SetActorLocation(Home);
	}
	Walker->Destroy();
}

// The player's character walking from the start along a slowly turning heading, one frame of movement at 60 frames
// a second per iteration, back at the start every ten seconds of walking.
void CharacterMovementFrameInBuiltCity(benchmark::State& State)
{
	ACharacter* Walker = StartCity().SpawnActor<ACharacter>(StandingPlaceAtStart());
	Walker->GetCapsuleComponent()->SetCapsuleSize(38.f, 96.f);
	AController* Controller = StartCity().SpawnActor<AController>();
	Controller->Possess(Walker);
	UCharacterMovementComponent& Movement = *Walker->GetCharacterMovement();
	Movement.MaxWalkSpeed = 420.f;
	Movement.MaxAcceleration = 2600.f;
	Movement.bOrientRotationToMovement = true;
	Movement.RotationRate = FRotator(0, 720, 0);
	const FVector Home = Walker->GetActorLocation();
	constexpr float FrameSeconds = 1.f / 60.f;
	int64 Frame = 0;
	int64 GroundFrames = 0;
	for (auto _ : State)
	{
		if (Frame % 600 == 0)
		{
			Walker->SetActorLocation(Home);
			Movement.StopMovementImmediately();
		}
		const double Heading = FMath::DegreesToRadians(double(Frame % 3600) * 0.2);
		Walker->AddMovementInput(FVector(std::cos(Heading), std::sin(Heading), 0.0));
		Movement.TickComponent(FrameSeconds, LEVELTICK_All, nullptr);
		GroundFrames += Movement.IsMovingOnGround();
		++Frame;
	}
	State.counters["on ground"] = static_cast<double>(GroundFrames) / static_cast<double>(State.iterations());
	Controller->Destroy();
	Walker->Destroy();
}
} // namespace

BENCHMARK(TraceDownInBuiltCity)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweptCharacterMoveInBuiltCity)->Unit(benchmark::kMicrosecond);
BENCHMARK(CharacterMovementFrameInBuiltCity)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
	for (const char* Level : LevelNames)
	{
		benchmark::RegisterBenchmark((std::string("OpenAndBuildLevel/") + Level).c_str(), OpenAndBuildLevel, Level)
		    ->Unit(benchmark::kMillisecond)
		    ->Iterations(2);
	}
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
