#pragma once

#include "../../Engine/Core/TemporaryProject.h"
#include "City/YorlCity.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "PlatformTime.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <gtest/gtest.h>

// A playing world on the virtual clock whose game instance holds a fixture city, over the shipped content so
// that the materials and basic shapes load.
class FYorlCityWorldTest : public testing::Test
{
protected:
	static constexpr float BaseHeight = 100.f;

	void SetUp() override
	{
		FPlatformTime::UseVirtualClock(1000.0);
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		Game = Instance->GetSubsystem<UYorlGame>();
		ASSERT_NE(Game, nullptr);
		World = NewObject<UWorld>();
		World->SetGameInstance(Instance);
		Instance->SetWorld(World);
		World->BeginPlay();
	}

	void TearDown() override
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		Instance->SetWorld(nullptr);
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
		FPlatformTime::UseRealClock();
	}

	// Puts City into the game state under its map id and returns the stored copy.
	const FYorlCity& UseCity(FYorlCity City)
	{
		const FString Id = City.Id;
		Game->Cities.Add(Id, std::move(City));
		return *Game->Cities.Find(Id);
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
};
