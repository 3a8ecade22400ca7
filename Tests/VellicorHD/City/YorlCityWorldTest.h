#pragma once

#include "../../Engine/Core/TemporaryProject.h"
#include "City/YorlCity.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "PlatformTime.h"
#include "ProceduralMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <gtest/gtest.h>

// Levels for the city builder's actors: playing worlds on the virtual clock whose game instance holds the test's
// cities, over the shipped content so that the kit, the props, the materials and the basic shapes load. World is
// made bare; MakeWorld makes further levels of the same game, with a flat ground slab when asked.
class FYorlCityWorldTest : public testing::Test
{
protected:
	static constexpr float BaseHeight = 100.f;
	// The top of the ground slab, and its half size: wide enough for the woods round the test cities, cm.
	static constexpr double SlabTop = 120.0;
	static constexpr double SlabHalfSize = 40000.0;

	void SetUp() override
	{
		FPlatformTime::UseVirtualClock(1000.0);
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		Game = Instance->GetSubsystem<UYorlGame>();
		ASSERT_NE(Game, nullptr);
		World = MakeWorld(false);
		Instance->SetWorld(World);
	}

	void TearDown() override
	{
		for (UWorld* Made : Worlds)
		{
			Made->EndPlay(EEndPlayReason::Quit);
			Made->MarkAsGarbage();
		}
		Instance->SetWorld(nullptr);
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
		FPlatformTime::UseRealClock();
	}

	// A level of the game, playing; with bSlab a ground slab whose top lies at SlabTop.
	UWorld* MakeWorld(bool bSlab)
	{
		UWorld* Made = NewObject<UWorld>();
		Made->SetGameInstance(Instance);
		Made->BeginPlay();
		if (bSlab)
		{
			AddSlab(*Made);
		}
		Worlds.Add(Made);
		return Made;
	}

	// Puts City into the game state under its map id and returns the stored copy.
	FYorlCity& UseCity(FYorlCity City)
	{
		const FString Id = City.Id;
		return Game->Cities.Add(Id, std::move(City));
	}

	// Advances the clock and the world by one step.
	void Step(float Seconds)
	{
		FPlatformTime::AdvanceVirtualClock(Seconds);
		World->Tick(Seconds);
	}

	const FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	UGameInstance* Instance = nullptr;
	UYorlGame* Game = nullptr;
	UWorld* World = nullptr;

private:
	static void AddSlab(UWorld& Level)
	{
		AActor* Ground = Level.SpawnActor<AActor>();
		UProceduralMeshComponent* Slab = NewObject<UProceduralMeshComponent>(Ground);
		Ground->SetRootComponent(Slab);
		Slab->RegisterComponent();
		Slab->CreateMeshSection(
		    0,
		    {FVector(-SlabHalfSize, -SlabHalfSize, SlabTop), FVector(SlabHalfSize, -SlabHalfSize, SlabTop),
		     FVector(-SlabHalfSize, SlabHalfSize, SlabTop), FVector(SlabHalfSize, SlabHalfSize, SlabTop)},
		    {0, 2, 1, 1, 2, 3}, {}, {}, {}, {}, true);
	}

	TArray<UWorld*> Worlds;
};
