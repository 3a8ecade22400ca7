// One frame of a car the player drives in the built start city: the driving model with its swept move, the
// building rectangles, the prop trace, the four ground traces, the lean and the chase camera. The car is possessed
// (so it passes through the city's placed meshes) and drives at full throttle along the city's longest straight
// road, put back at its start before the end; a frame is one tick at 60 frames a second.
// Goal: a driven car's frame well under 0.5 ms.

#include "BoxComponent.h"
#include "City/YorlCity.h"
#include "Game/YorlGame.h"
#include "BenchGame.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "HitResult.h"
#include "LevelFile.h"
#include "Pawns/YorlCar.h"
#include "PlayerController.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "World/YorlWorldSync.h"
#include "WorldCollisionQueryParams.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr const char* SedanPath = "/Game/Vehicles/car_sedan/StaticMeshes/car_sedan.car_sedan";

// The start city, loaded and built by its director.
UWorld& StartCity()
{
	static UWorld* World = []
	{
		UWorld* Made = NewObject<UWorld>();
		Made->SetGameInstance(&BenchGame());
		BenchGame().SetWorld(Made);
		Made->BeginPlay();
		FLevelFile::Load(*Made, FLevelFile::FilePathForLevel("Zaziroradoz"));
		return Made;
	}();
	return *World;
}

// The longest straight run of road along X in the city, as its first cell's centre (map units) and its length in
// cells.
struct FRoadRun
{
	FVector2D Start = FVector2D::ZeroVector;
	int32 Cells = 0;
};

FRoadRun LongestRoadRun(const FYorlCity& City)
{
	FRoadRun Best;
	for (int32 J = 0; J < City.H; ++J)
	{
		int32 Run = 0;
		for (int32 I = 0; I <= City.W; ++I)
		{
			if (I < City.W && City.IsDriveRoadAt(I, J))
			{
				++Run;
				continue;
			}
			if (Run > Best.Cells)
			{
				Best = {FYorlCity::CellCentre(I - Run, J), Run};
			}
			Run = 0;
		}
	}
	return Best;
}

// Where a car stands at map point Point: its box as high above the ground as its mesh hangs below it.
FVector StandingPlace(const AYorlCar& Car, const AYorlWorldSync& Director, FVector2D Point)
{
	const FVector At(Point.X * 6.25, Point.Y * 6.25 * Director.Sy, 0.0);
	FHitResult Ground;
	StartCity().LineTraceSingleByChannel(Ground, At + FVector(0, 0, 20000), At - FVector(0, 0, 20000), ECC_WorldStatic,
	                                     FCollisionQueryParams("YorlBench", false, &Car));
	return FVector(At.X, At.Y, Ground.ImpactPoint.Z + Car.Box->GetScaledBoxExtent().Z + 32.0);
}

// The car drives at full throttle along the city's longest straight road, put back at its start before the end.
void DrivenCarFrameInBuiltCity(benchmark::State& State)
{
	UWorld& World = StartCity();
	const AYorlWorldSync* Director =
	    Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(&World, StaticClass<AYorlWorldSync>()));
	const FYorlCity* City = Director ? UYorlGame::CityOf(&BenchGame(), Director->MapId) : nullptr;
	if (!City)
	{
		State.SkipWithError("no city built: run from the repository root or set YORL_SOURCE_DIR");
		return;
	}
	const FTransform Place(FRotator::ZeroRotator, FVector(0, 0, 100000));
	AYorlCar* Car = World.SpawnActorDeferred<AYorlCar>(nullptr, Place);
	Car->ModelPath = SedanPath;
	Car->FinishSpawning(Place);
	APlayerController* Player = World.SpawnActor<APlayerController>();
	Player->Possess(Car);
	const FRoadRun Road = LongestRoadRun(*City);
	const FVector Home = StandingPlace(*Car, *Director, Road.Start);
	// Back to the start 10 m before the road's end.
	const double Reach = Road.Cells * 200.0 - 1000.0;
	constexpr float FrameSeconds = 1.f / 60.f;
	const int32 HitsBefore = Car->Hits;
	double Travelled = 0.0;
	int64 Restarts = 0;
	for (auto _ : State)
	{
		if (Car->GetActorLocation().X - Home.X > Reach || Restarts == 0)
		{
			State.PauseTiming();
			Car->SetActorLocationAndRotation(Home, FRotator::ZeroRotator);
			Car->Speed = 0.f;
			Car->SideSpeed = 0.f;
			++Restarts;
			State.ResumeTiming();
		}
		Car->DriveInput = FVector2D(0.0, 1.0);
		Car->Tick(FrameSeconds);
		Travelled += std::abs(Car->Speed) * FrameSeconds;
	}
	State.counters["road cells"] = Road.Cells;
	State.counters["hits"] = static_cast<double>(Car->Hits - HitsBefore);
	State.counters["cm per frame"] = Travelled / static_cast<double>(State.iterations());
	State.counters["restarts"] = static_cast<double>(Restarts);
	Player->Destroy();
	Car->Destroy();
}
} // namespace

BENCHMARK(DrivenCarFrameInBuiltCity)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
