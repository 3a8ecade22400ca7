#pragma once

#include "../Game/YorlGameOpsFixture.h"
#include "ConfigCacheIni.h"
#include "Controller/YorlPlayerController.h"
#include "Engine.h"
#include "InputEvent.h"
#include "InputEventQueue.h"
#include "SlateApplication.h"
#include "World.h"

// The player's controller in the level "Zaziroradoz" of the fixture world, as the game mode starts it, with the
// offline story session running and the profile loaded, a Slate application over a 1920 x 1080 viewport and the
// virtual clock. Frames run as the launcher runs them: queued input through Slate's routing, the world, the
// backend's replies, the widgets.
class FYorlControllerTest : public FGameOpsTest
{
protected:
	static constexpr float FrameTime = 0.1f;

	void SetUp() override
	{
		FGameOpsTest::SetUp();
		WriteFile(ProjectDir + "/Config/DefaultGame.ini",
		          "[/Script/EngineSettings.GameMapsSettings]\nGlobalDefaultGameMode=/Script/VellicorHD.YorlGameMode\n");
		GConfig->Reset();
		WriteFile(ProjectDir + "/Content/Maps/Zaziroradoz.json", R"({"actors": []})");
		FSlateApplication::Create();
		FSlateApplication::Get().GetGameViewport().SetViewportSize({1920, 1080});
		FInputEventQueue::Get().Reset();
		Play();
		Engine = NewObject<UEngine>();
		Engine->Start(GameInstance);
		Engine->LoadMap("Zaziroradoz");
		PC = Cast<AYorlPlayerController>(Engine->GetCurrentPlayWorld()->GetFirstPlayerController());
		ASSERT_NE(PC, nullptr);
	}
	void TearDown() override
	{
		Engine->Shutdown();
		Engine->MarkAsGarbage();
		FInputEventQueue::Get().Reset();
		FSlateApplication::Shutdown();
		FGameOpsTest::TearDown();
	}

	// One frame of Seconds, with Key pressed (and released) at its start when given.
	void Frame(float Seconds = FrameTime, const FKey& Key = FKey())
	{
		if (Key.IsValid())
		{
			FInputEventQueue::Get().Add(FRawInputEvent(Key, IE_Pressed));
			FInputEventQueue::Get().Add(FRawInputEvent(Key, IE_Released));
		}
		FInputEventQueue::Get().ProcessEvents([](const FRawInputEvent& Event)
		                                      { FSlateApplication::Get().ProcessInputEvent(Event); });
		Advance(Seconds);
		Engine->TickWorld(Seconds);
		Tick(Seconds);
		FSlateApplication::Get().Tick(Seconds);
	}
	void Press(const FKey& Key) { Frame(0.f, Key); }
	// Frames of FrameTime for Seconds in all.
	void Run(float Seconds)
	{
		for (float Left = Seconds; Left > 1e-4f; Left -= FrameTime)
		{
			Frame();
		}
	}

	UEngine* Engine = nullptr;
	AYorlPlayerController* PC = nullptr;
};
