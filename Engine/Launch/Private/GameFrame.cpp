#include "GameFrame.h"

#include "Canvas.h"
#include "ConsoleManager.h"
#include "DirectionalLightComponent.h"
#include "HUD.h"
#include "InputEventQueue.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "PointLightComponent.h"
#include "PostProcessVolume.h"
#include "SkyLightComponent.h"
#include "SlateApplication.h"
#include "SlateElementPainter.h"
#include "SlateWindowElementList.h"
#include "UObjectGlobals.h"
#include "WindowInput.h"
#include "World.h"

namespace
{
FRenderPostProcess ToRenderPostProcess(const FPostProcessSettings& Settings)
{
	FRenderPostProcess Result;
	if (Settings.bOverride_AutoExposureBias)
	{
		Result.ExposureBias = Settings.AutoExposureBias;
	}
	if (Settings.bOverride_ColorSaturation)
	{
		const FVector4& Saturation = Settings.ColorSaturation;
		Result.Saturation = static_cast<float>(Saturation.W * (Saturation.X + Saturation.Y + Saturation.Z) / 3.0);
	}
	if (Settings.bOverride_VignetteIntensity)
	{
		Result.VignetteIntensity = Settings.VignetteIntensity;
	}
	return Result;
}
} // namespace

FGameFrame::FGameFrame(const FRenderOptions& Options)
    : Renderer(Options), Scene(Renderer), Textures(Renderer), Canvas(NewObject<UCanvas>())
{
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
	if (const IConsoleVariable* ScreenPercentage = IConsoleManager::Get().FindConsoleVariable("r.ScreenPercentage"))
	{
		Renderer.SetScreenPercentage(ScreenPercentage->GetFloat());
	}
	if (World)
	{
		ReadView(*World);
		ReadLights(*World);
	}
	Renderer.DrawScene();
	if (World)
	{
		DrawHUD(*World);
	}
	Renderer.DrawFade();
	PaintSlate();
	Renderer.EndFrame();
}

void FGameFrame::ReadView(UWorld& World)
{
	const APlayerController* Player = World.GetFirstPlayerController();
	if (!Player || !Player->PlayerCameraManager)
	{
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

void FGameFrame::ReadLights(UWorld& World)
{
	TArray<FRenderPointLight> PointLights;
	FRenderPostProcess PostProcess;
	for (AActor* Actor : World.GetActors())
	{
		if (const APostProcessVolume* Volume = Cast<APostProcessVolume>(Actor))
		{
			PostProcess = ToRenderPostProcess(Volume->Settings);
		}
		for (UActorComponent* Component : Actor->GetComponents())
		{
			if (const UDirectionalLightComponent* Sun = Cast<UDirectionalLightComponent>(Component))
			{
				Renderer.SetDirectionalLight({Sun->GetDirection(), Sun->GetLightColor(), Sun->Intensity});
			}
			else if (const USkyLightComponent* Sky = Cast<USkyLightComponent>(Component))
			{
				Renderer.SetSkyLight({Sky->GetLightColor(), Sky->Intensity});
			}
			else if (const UPointLightComponent* Point = Cast<UPointLightComponent>(Component);
			         Point && Point->IsRegistered() && Point->IsVisible() && !Point->bHiddenInGame && !Actor->IsHidden())
			{
				PointLights.Add({Point->GetComponentLocation(), Point->GetLightColor(), Point->Intensity,
				                 Point->AttenuationRadius});
			}
		}
	}
	Renderer.SetPointLights(PointLights);
	Renderer.SetPostProcess(PostProcess);
}
