#pragma once

#include "../../Engine/Core/TemporaryProject.h"
#include "City/YorlCity.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "ProceduralMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <gtest/gtest.h>

// A level for the city builder's actors: the shipped kit and props, a game state that holds the test's cities,
// and a flat ground slab whose top lies at SlabTop.
class FCityWorldTest : public testing::Test
{
protected:
	static constexpr double SlabTop = 120.0;
	// Wide enough for the woods round the test cities, cm.
	static constexpr double SlabHalfSize = 40000.0;

	void SetUp() override
	{
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		Game = Instance->GetSubsystem<UYorlGame>();
		ASSERT_NE(Game, nullptr);
		World = MakeWorld();
	}

	void TearDown() override
	{
		for (UWorld* Made : Worlds)
		{
			Made->EndPlay(EEndPlayReason::Quit);
			Made->MarkAsGarbage();
		}
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
	}

	// A further level of the same game, with its own slab.
	UWorld* MakeWorld()
	{
		UWorld* Made = NewObject<UWorld>();
		Made->SetGameInstance(Instance);
		AActor* Ground = Made->SpawnActor<AActor>();
		UProceduralMeshComponent* Slab = NewObject<UProceduralMeshComponent>(Ground);
		Ground->SetRootComponent(Slab);
		Slab->RegisterComponent();
		Slab->CreateMeshSection(
		    0,
		    {FVector(-SlabHalfSize, -SlabHalfSize, SlabTop), FVector(SlabHalfSize, -SlabHalfSize, SlabTop),
		     FVector(-SlabHalfSize, SlabHalfSize, SlabTop), FVector(SlabHalfSize, SlabHalfSize, SlabTop)},
		    {0, 2, 1, 1, 2, 3}, {}, {}, {}, {}, true);
		Worlds.Add(Made);
		return Made;
	}

	FYorlCity& AddCity(FYorlCity City)
	{
		const FString Id = City.Id;
		return Game->Cities.Add(Id, std::move(City));
	}

	FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	UGameInstance* Instance = nullptr;
	UYorlGame* Game = nullptr;
	UWorld* World = nullptr;
	TArray<UWorld*> Worlds;
};
