/*
 * Opens a building menu through a player controller, draws the page it builds in a separate menu
 * widget and checks the drawn texts against their clip rectangles and the screen. The world is set
 * up by hand, without an engine: the offline session starts first, then cash and an item go into
 * the game state before the menu opens.
 */
#include "../UI/YorlScreenShotFixture.h"
#include "Backend/YorlNet.h"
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
	Instance->GetSubsystem<UYorlNet>()->StartOffline();
	UYorlGame* Game = Instance->GetSubsystem<UYorlGame>();
	ASSERT_NE(Game, nullptr);
	const FYorlBuilding* Market =
	    Game->Cities.FindChecked("zaziroradoz")
	        .Buildings.FindByPredicate([](const FYorlBuilding& Building) { return Building.Type == "market_hall"; });
	ASSERT_NE(Market, nullptr);
	Game->Cash = 24500;
	Game->Items.Add(Game->ItemDefs[0].Id, 3);
	AYorlPlayerController* PC = World->SpawnActor<AYorlPlayerController>();
	PC->OpenBuilding(*Market);
	ASSERT_TRUE(PC->Menu.IsValid());
	// Taken before CloseMenu, which empties MenuBuilder; the page is a value of its own, so it can
	// still be drawn afterwards.
	const FYorlMenuPage Page = PC->MenuBuilder();
	PC->CloseMenu();

	const TArray<FSlateDrawElement> Elements = Draw(SNew(SYorlMenu).Page(Page), "building-menu");
	// The rows scrolled out of the list are clipped away; every text that shows is whole.
	for (const FSlateDrawElement& Element : Elements)
	{
		if (Element.Type != ESlateDrawElementType::Text || Element.Text.IsEmpty())
		{
			continue;
		}
		const FSlateRect Drawn = DrawnRect(Element);
		const FSlateRect& Clip = Element.ClipRect;
		// Any vertical overlap counts as showing: with a clip from 100 to 500, text from 490 to
		// 510 shows and text from 500 to 520 does not. What shows must fit the clip sideways and
		// the screen on all four sides.
		const bool bShows = Drawn.Bottom > Clip.Top && Drawn.Top < Clip.Bottom;
		EXPECT_TRUE(!bShows || (Drawn.Left >= Clip.Left && Drawn.Right <= Clip.Right && Drawn.Left >= 0 &&
		                        Drawn.Right <= Resolution.X && Drawn.Top >= 0 && Drawn.Bottom <= Resolution.Y))
		    << *Element.Text << " is cut off";
	}
	for (const FString& Shown : {FString("MARKET"), UYorlGame::DisplayName(*Market), FString("Sell your haul"),
	                             FString::Printf("Buy %s", Market->Name)})
	{
		EXPECT_NE(Find(Elements, Shown), nullptr) << *Shown;
	}

	// The world ends before the instance it refers to shuts down, and both are marked so that the
	// collection can take them.
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	Instance->Shutdown();
	Instance->MarkAsGarbage();
	CollectGarbage();
}
} // namespace
