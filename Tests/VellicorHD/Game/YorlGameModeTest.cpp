/*
 * Takes the game mode class from the shipped project's configuration, spawns it in a bare world
 * and checks that starting a player creates the game's own controller, HUD and character.
 */
#include "Game/YorlGameMode.h"
#include "../../Engine/Core/TemporaryProject.h"
#include "ConfigCacheIni.h"
#include "Controller/YorlPlayerController.h"
#include "Engine.h"
#include "GameplayStatics.h"
#include "Pawns/YorlCharacter.h"
#include "PlayerController.h"
#include "UI/YorlHUD.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <gtest/gtest.h>

namespace
{
TEST(YorlGameMode, IsTheConfiguredGameModeAndStartsThePlayerAsTheGamesClasses)
{
	const FTemporaryProject Project(FTemporaryProject::EContent::Shipped);
	// Reset before and after the lookup, so that neither a configuration cached earlier nor the
	// one read here carries over into another test.
	GConfig->Reset();
	UClass* GameModeClass = UEngine::GetGameModeClass();
	GConfig->Reset();
	ASSERT_EQ(GameModeClass, StaticClass<AYorlGameMode>());

	UWorld* World = NewObject<UWorld>();
	AGameModeBase* GameMode = World->SpawnActor<AGameModeBase>(GameModeClass);
	ASSERT_NE(GameMode, nullptr);
	APlayerController* Player = GameMode->StartPlayer();

	EXPECT_NE(Cast<AYorlPlayerController>(Player), nullptr);
	EXPECT_NE(Cast<AYorlHUD>(Player ? Player->GetHUD() : nullptr), nullptr);
	EXPECT_NE(Cast<AYorlCharacter>(UGameplayStatics::GetPlayerPawn(World, 0)), nullptr);
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	CollectGarbage();
}
} // namespace
