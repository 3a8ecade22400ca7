/*
 * Draws each frame by bringing the world, the HUD and Slate together on one renderer. BeginFrame
 * opens the frame and DrawFrame completes it: camera and lights are read from the world first,
 * then the scene, HUD, fade and Slate are drawn in layers. Without a world, the HUD is skipped but
 * the rest still runs.
 */
#include "GameFrame.h"

#include "Canvas.h"
#include "ConsoleManager.h"
#include "HUD.h"
#include "InputEventQueue.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "SlateApplication.h"
#include "SlateElementPainter.h"
#include "SlateWindowElementList.h"
#include "UObjectGlobals.h"
#include "WindowInput.h"
#include "World.h"

FGameFrame::FGameFrame(const FRenderOptions& Options)
    : Renderer(Options), Scene(Renderer), Textures(Renderer), Canvas(NewObject<UCanvas>())
{
	// Window events are only queued here; FEngineLoop::Tick hands them to Slate later.
	Renderer.SetWindowEventHandler([](const FWindowEvent& Event)
	                               { FWindowInput::Forward(Event, FInputEventQueue::Get()); });
}

FGameFrame::~FGameFrame()
{
	Canvas->MarkAsGarbage();
}

void FGameFrame::BeginFrame()
{
	Renderer.BeginFrame();
}

void FGameFrame::DrawFrame(UWorld* World)
{
	Scene.Follow(World);
	// Looked up every frame, so a change made in the console shows in the next frame drawn.
	if (const IConsoleVariable* ScreenPercentage = IConsoleManager::Get().FindConsoleVariable("r.ScreenPercentage"))
	{
		Renderer.SetScreenPercentage(ScreenPercentage->GetFloat());
	}
	if (World)
	{
		ReadView(*World);
		Scene.ReadLights(*World);
	}
	Renderer.DrawScene();
	if (World)
	{
		DrawHUD(*World);
	}
	// Drawn over the scene and HUD but under Slate, so widgets stay visible on a fully faded
	// screen.
	Renderer.DrawFade();
	PaintSlate();
	Renderer.EndFrame();
}

void FGameFrame::ReadView(UWorld& World)
{
	const APlayerController* Player = World.GetFirstPlayerController();
	if (!Player || !Player->PlayerCameraManager)
	{
		// The renderer is not given a new view or fade in this case.
		return;
	}
	const APlayerCameraManager& Camera = *Player->PlayerCameraManager;
	FRenderView View;
	View.Location = Camera.GetCameraLocation();
	View.Rotation = Camera.GetCameraRotation();
	View.FieldOfView = Camera.GetFOVAngle();
	Renderer.SetView(View);
	Renderer.SetFade({Camera.GetFadeColor(), Camera.GetFadeAmount()});
}

void FGameFrame::DrawHUD(UWorld& World)
{
	const APlayerController* Player = World.GetFirstPlayerController();
	AHUD* HUD = Player ? Player->GetHUD() : nullptr;
	if (!HUD)
	{
		return;
	}
	Canvas->Begin(Renderer, Textures);
	// The HUD borrows the canvas only between Begin and End; clearing the pointer afterwards keeps
	// it from drawing outside them.
	HUD->Canvas = Canvas;
	HUD->DrawHUD();
	HUD->Canvas = nullptr;
	Canvas->End();
}

void FGameFrame::PaintSlate()
{
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	const FIntPoint Size = Renderer.GetViewportSize();
	FSlateWindowElementList Elements(FSlateRect(0.0, 0.0, Size.X, Size.Y));
	FSlateApplication::Get().GetGameViewport().Paint(Elements);
	FSlateElementPainter(Renderer.GetCanvas(), Renderer.GetFonts(), Textures).Paint(Elements);
}

