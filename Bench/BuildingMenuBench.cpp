// One frame of a building menu at 1280 x 720, measured with the shipped fonts and data: the market hall of the
// start city as the controller's menu builder describes it (the haul row, every item, the property row), laid out,
// ticked and painted into draw elements; and the same frame after the menu was rebuilt from the game state, as
// every purchase rebuilds it. Run from the repository root or set YORL_SOURCE_DIR.
#include "Backend/YorlNet.h"
#include "Controller/YorlPlayerController.h"
#include "FontLibrary.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "Paths.h"
#include "RendererFontMeasure.h"
#include "SlateApplication.h"
#include "SlateWindowElementList.h"
#include "UI/YorlMenu.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr FIntPoint Resolution{1280, 720};

// The market hall's menu on the viewport of a Slate application that measures with the renderer's faces.
class FBuildingMenuScene
{
public:
	explicit FBuildingMenuScene(FFontLibrary& Fonts)
	{
		if (const char* SourceDir = std::getenv("YORL_SOURCE_DIR"))
		{
			FPaths::SetProjectDir(SourceDir);
		}
		FSlateApplication::Create();
		FSlateApplication& App = FSlateApplication::Get();
		App.GetGameViewport().SetViewportSize(Resolution);
		App.SetRenderer(MakeShared<FSlateRenderer>(MakeShared<FRendererFontMeasure>(Fonts)));
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		World = NewObject<UWorld>();
		World->SetGameInstance(Instance);
		World->BeginPlay();
		UYorlGame* Game = Instance->GetSubsystem<UYorlGame>();
		const FYorlCity* City = Game->Cities.Find("zaziroradoz");
		const FYorlBuilding* Market = City ? City->Buildings.FindByPredicate([](const FYorlBuilding& Building)
		                                                                     { return Building.Type == "market_hall"; })
		                                   : nullptr;
		if (!Market)
		{
			return;
		}
		Game->Cash = 24500;
		// With the session running no title screen lies under the menu; the controller hosts the menu itself.
		Instance->GetSubsystem<UYorlNet>()->StartOffline();
		PC = World->SpawnActor<AYorlPlayerController>();
		PC->OpenBuilding(*Market);
	}
	~FBuildingMenuScene()
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
		FSlateApplication::Shutdown();
	}

	bool IsShown() const { return PC && PC->Menu.IsValid(); }

	// Lays out, ticks and paints the viewport, as a frame does.
	int32 Frame()
	{
		FSlateApplication::Get().Tick(1.f / 60.f);
		FSlateWindowElementList Elements(FSlateRect(0, 0, Resolution.X, Resolution.Y));
		FSlateApplication::Get().GetGameViewport().Paint(Elements);
		return Elements.GetDrawElements().Num();
	}
	// What a purchase's callback does to the open menu.
	void Rebuild() { PC->Menu->SetPage(PC->MenuBuilder()); }

private:
	UGameInstance* Instance = nullptr;
	UWorld* World = nullptr;
	AYorlPlayerController* PC = nullptr;
};

void BM_BuildingMenuLayoutAndPaint(benchmark::State& State)
{
	FFontLibrary Fonts;
	FBuildingMenuScene Scene(Fonts);
	if (!Scene.IsShown())
	{
		State.SkipWithError("no market hall: run from the repository root or set YORL_SOURCE_DIR");
		return;
	}
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Scene.Frame());
	}
}
BENCHMARK(BM_BuildingMenuLayoutAndPaint)->Unit(benchmark::kMicrosecond);

void BM_BuildingMenuRebuiltLayoutAndPaint(benchmark::State& State)
{
	FFontLibrary Fonts;
	FBuildingMenuScene Scene(Fonts);
	if (!Scene.IsShown())
	{
		State.SkipWithError("no market hall: run from the repository root or set YORL_SOURCE_DIR");
		return;
	}
	for (auto _ : State)
	{
		Scene.Rebuild();
		benchmark::DoNotOptimize(Scene.Frame());
	}
}
BENCHMARK(BM_BuildingMenuRebuiltLayoutAndPaint)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
