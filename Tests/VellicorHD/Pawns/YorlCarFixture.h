#pragma once

#include "../City/YorlCityWorldTest.h"
#include "Backend/YorlNet.h"
#include "BoxComponent.h"
#include "Pawns/YorlCar.h"
#include "PlayerController.h"

#include <cstdlib>

// Vehicles in a playing level with a game instance, over the shipped content: a ground slab whose top lies at
// SlabTop, the first player's controller, and the backend client. The random draws start from a fixed seed.
class FYorlCarFixture : public FYorlCityWorldTest
{
protected:
	static constexpr const char* SedanPath = "/Game/Vehicles/car_sedan/StaticMeshes/car_sedan.car_sedan";
	static constexpr const char* HeliPath = "/Game/Vehicles/heli_light/StaticMeshes/heli_light.heli_light";
	static constexpr const char* PlanePath = "/Game/Vehicles/plane_light/StaticMeshes/plane_light.plane_light";

	void SetUp() override
	{
		FYorlCityWorldTest::SetUp();
		World = MakeWorld(true);
		Instance->SetWorld(World);
		Net = Instance->GetSubsystem<UYorlNet>();
		ASSERT_NE(Net, nullptr);
		Controller = World->SpawnActor<APlayerController>();
		srand(11);
	}

	// A vehicle of Kind with the model at ModelPath, spawned the way the world director and the hangar spawn one.
	AYorlCar* SpawnVehicle(const FVector& At, int32 Kind = 0, const char* ModelPath = SedanPath)
	{
		const FTransform Place(FRotator::ZeroRotator, At);
		AYorlCar* Car = World->SpawnActorDeferred<AYorlCar>(nullptr, Place);
		Car->Kind = Kind;
		Car->ModelPath = ModelPath;
		Car->FinishSpawning(Place);
		return Car;
	}

	// A car standing on the slab at (X, Y).
	AYorlCar* ParkedCar(double X, double Y = 0.0)
	{
		AYorlCar* Car = SpawnVehicle(FVector(X, Y, SlabTop + 300.0));
		Car->SetActorLocation(FVector(X, Y, SlabTop + Car->Box->GetScaledBoxExtent().Z + 32.0));
		return Car;
	}

	UYorlNet* Net = nullptr;
	APlayerController* Controller = nullptr;
};
