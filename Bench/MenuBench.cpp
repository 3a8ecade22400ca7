// One frame of the building menu with twelve rows at 1280 x 720, measured with the shipped fonts: the Slate part of
// a frame (the widgets laid out and ticked, then painted into draw elements), the same with a key moving the
// selection (which rebuilds every row), and the whole frame drawn by the renderer headless (the draw elements
// turned into canvas batches and rasterised, then read back, which waits for the rasteriser).
#include "FontLibrary.h"
#include "RenderTextureCache.h"
#include "Renderer.h"
#include "RendererFontMeasure.h"
#include "SlateApplication.h"
#include "SlateElementPainter.h"
#include "SlateWindowElementList.h"
#include "UI/YorlMenu.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr FIntPoint Resolution{1280, 720};
constexpr int32 RowCount = 12;

FYorlMenuPage TwelveRows()
{
	FYorlMenuPage Page;
	Page.Kicker = "MARKET";
	Page.Title = "THE NIGHT BAZAAR";
	Page.Subtitle = "Cash $12,480";
	for (int32 Index = 0; Index < RowCount; ++Index)
	{
		FYorlMenuRow Row;
		Row.Label = FString::Printf("LOT %d  \u00B7  LANTERN OIL", Index + 1);
		Row.Sub = Index % 2 == 0 ? FString("Burns for a week, smells of pine") : FString();
		Row.Right = FString::Printf("$%d", 40 * (Index + 1));
		Row.bEnabled = Index % 4 != 3;
		Row.OnPick = [] {};
		Page.Rows.Add(Row);
	}
	return Page;
}

// The menu shown with keyboard focus in a Slate application that measures with the renderer's faces.
class FMenuScene
{
public:
	explicit FMenuScene(FFontLibrary& Fonts)
	{
		FSlateApplication::Create();
		FSlateApplication& App = FSlateApplication::Get();
		App.GetGameViewport().SetViewportSize(Resolution);
		App.SetRenderer(MakeShared<FSlateRenderer>(MakeShared<FRendererFontMeasure>(Fonts)));
		Menu = SNew(SYorlMenu).Page(TwelveRows());
		App.GetGameViewport().AddViewportWidgetContent(Menu.ToSharedRef(), 50);
		App.SetKeyboardFocus(Menu);
	}
	~FMenuScene() { FSlateApplication::Shutdown(); }

	// Lays out, ticks and paints the viewport, as a frame does.
	FSlateWindowElementList Frame()
	{
		FSlateApplication::Get().Tick(1.f / 60.f);
		FSlateWindowElementList Elements(FSlateRect(0, 0, Resolution.X, Resolution.Y));
		FSlateApplication::Get().GetGameViewport().Paint(Elements);
		return Elements;
	}

	TSharedPtr<SYorlMenu> Menu;
};

void BM_MenuLayoutAndPaint(benchmark::State& State)
{
	FFontLibrary Fonts;
	FMenuScene Scene(Fonts);
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Scene.Frame().GetDrawElements().Num());
	}
}
BENCHMARK(BM_MenuLayoutAndPaint)->Unit(benchmark::kMicrosecond);

void BM_MenuKeyLayoutAndPaint(benchmark::State& State)
{
	FFontLibrary Fonts;
	FMenuScene Scene(Fonts);
	int32 Frame = 0;
	for (auto _ : State)
	{
		// Down to the last row and back up, so that every frame moves the selection.
		const bool bDown = (Frame++ / (RowCount - 1)) % 2 == 0;
		FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(bDown ? EKeys::Down : EKeys::Up));
		benchmark::DoNotOptimize(Scene.Frame().GetDrawElements().Num());
	}
}
BENCHMARK(BM_MenuKeyLayoutAndPaint)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameDrawn(benchmark::State& State)
{
	FRenderer Renderer(FRenderOptions{Resolution, true});
	if (!Renderer.CanDraw())
	{
		State.SkipWithError("no headless OpenGL here");
		return;
	}
	FRenderTextureCache Textures(Renderer);
	FMenuScene Scene(Renderer.GetFonts());
	for (auto _ : State)
	{
		const FSlateWindowElementList Elements = Scene.Frame();
		Renderer.BeginFrame();
		Renderer.DrawFade();
		FSlateElementPainter(Renderer.GetCanvas(), Renderer.GetFonts(), Textures).Paint(Elements);
		Renderer.EndFrame();
		benchmark::DoNotOptimize(Renderer.ReadFrame().Pixels.Num());
	}
}
BENCHMARK(BM_MenuFrameDrawn)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
