#include "../UI/YorlScreenShotFixture.h"
#include "Controller/YorlPlayerController.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "UI/YorlMenu.h"
#include "UObjectGlobals.h"
#include "World.h"

namespace
{
// The market hall of the start city as a player with some cash and a bag of goods finds it.
TEST_F(YorlScreenShotTest, BuildingMenuOfAMarketHall)
{
	UGameInstance* Instance = NewObject<UGameInstance>();
	Instance->Init();
	UWorld* World = NewObject<UWorld>();
	World->SetGameInstance(Instance);
	World->BeginPlay();
	UYorlGame* Game = Instance->GetSubsystem<UYorlGame>();
	ASSERT_NE(Game, nullptr);
	const FYorlBuilding* Market = Game->Cities.FindChecked("zaziroradoz").Buildings.FindByPredicate(
	    [](const FYorlBuilding& Building) { return Building.Type == "market_hall"; });
	ASSERT_NE(Market, nullptr);
	Game->Cash = 24500;
	Game->Items.Add(Game->ItemDefs[0].Id, 3);
	AYorlPlayerController* PC = World->SpawnActor<AYorlPlayerController>();
	PC->OpenBuilding(*Market);
	ASSERT_TRUE(PC->Menu.IsValid());

	const TArray<FSlateDrawElement> Elements = Draw(PC->Menu.ToSharedRef(), "building-menu");
	ExpectTextsInside(Elements, FSlateRect(0, 0, Resolution.X, Resolution.Y));
	for (const FString& Shown : {FString("MARKET"), UYorlGame::DisplayName(*Market), FString("Sell your haul"),
	                             FString::Printf("Buy %s", Market->Name)})
	{
		EXPECT_NE(Find(Elements, Shown), nullptr) << *Shown;
	}

	PC->CloseMenu();
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	Instance->Shutdown();
	Instance->MarkAsGarbage();
	CollectGarbage();
}
} // namespace
