#pragma once

#include "../../Engine/Audio/TestSounds.h"
#include "../Backend/YorlBackendFixture.h"
#include "AudioDevice.h"
#include "Engine.h"
#include "SWeakWidget.h"
#include "SlateApplication.h"
#include "SlateDrawElement.h"
#include "SlateWindowElementList.h"

// A game with an engine playing an empty level (so the screens' clicks are heard, as "sfx_ui" plays in the event
// log of the loopback sound device) and a Slate application over a 1920 x 1080 viewport, one Slate unit a pixel,
// measuring text with the stand-in measure. Screens are shown as the player controller shows them: inside a weak
// host in the viewport, owned by the test, with keyboard focus and UI-only input; keys and clicks go through
// Slate's routing.
class YorlScreenTest : public FBackendTest
{
protected:
	void SetUp() override
	{
		FBackendTest::SetUp();
		WriteFile(ProjectDir + "/Content/Audio/sfx_ui.wav", TestSounds::SineWav(0.05, 0.5, 44100));
		WriteFile(ProjectDir + "/Content/Maps/ScreenTest.json", R"({"actors": []})");
		StartGame();
		Engine = NewObject<UEngine>();
		Engine->Start(GameInstance);
		Engine->LoadMap("ScreenTest");
		FSlateApplication::Create();
		FSlateApplication::Get().GetGameViewport().SetViewportSize({1920, 1080});
		FSlateApplication::Get().SetInputMode(EInputMode::UIOnly);
		FAudioDevice::Get().ClearEventLog();
	}
	void TearDown() override
	{
		Host.Reset();
		FSlateApplication::Shutdown();
		Engine->Shutdown();
		Engine->MarkAsGarbage();
		FBackendTest::TearDown();
	}

	// Shows Screen as the controller's panel or menu does and focuses it.
	void Show(const TSharedRef<SWidget>& Screen, int32 ZOrder = 50)
	{
		SAssignNew(Host, SWeakWidget).PossiblyNullContent(Screen);
		FSlateApplication::Get().GetGameViewport().AddViewportWidgetContent(Host.ToSharedRef(), ZOrder);
		FSlateApplication::Get().SetKeyboardFocus(Screen);
	}
	// Takes the screen off the viewport, as the controller's close does; nothing when it is not shown.
	void Hide()
	{
		if (!Host.IsValid())
		{
			return;
		}
		FSlateApplication::Get().GetGameViewport().RemoveViewportWidgetContent(Host.ToSharedRef());
		FSlateApplication::Get().SetAllUserFocusToGameViewport();
		Host.Reset();
	}

	// A key pressed while the screen holds the focus; true when a widget handled it.
	static bool Press(const FKey& Key) { return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key)); }
	static bool ClickAt(const FVector2D& Position)
	{
		return FSlateApplication::Get().ProcessMouseButtonDownEvent(FPointerEvent(EKeys::LeftMouseButton, Position));
	}

	// The volumes of the interface clicks played since the last call.
	static TArray<float> TakeClicks()
	{
		TArray<float> Volumes;
		for (const FAudioEvent& Event : FAudioDevice::Get().GetEventLog())
		{
			EXPECT_EQ(Event.SoundName, "sfx_ui");
			Volumes.Add(Event.Volume);
		}
		FAudioDevice::Get().ClearEventLog();
		return Volumes;
	}

	// What the viewport paints now, after a frame's tick (which scrolls lists).
	static TArray<FSlateDrawElement> PaintViewport()
	{
		FSlateApplication::Get().Tick(0.f);
		FSlateWindowElementList Elements;
		FSlateApplication::Get().GetGameViewport().Paint(Elements);
		return Elements.GetDrawElements();
	}
	// The text element showing Text; fails the test when there is not exactly one.
	static FSlateDrawElement TextElement(const TArray<FSlateDrawElement>& Elements, const FString& Text)
	{
		TArray<FSlateDrawElement> Found;
		for (const FSlateDrawElement& Element : Elements)
		{
			if (Element.Type == ESlateDrawElementType::Text && Element.Text.Equals(Text))
			{
				Found.Add(Element);
			}
		}
		EXPECT_EQ(Found.Num(), 1) << "text \"" << *Text << "\"";
		return Found.IsEmpty() ? FSlateDrawElement() : Found[0];
	}

	UEngine* Engine = nullptr;
	TSharedPtr<SWeakWidget> Host;
};

inline bool ColorsNear(const FLinearColor& A, const FLinearColor& B)
{
	return std::abs(A.R - B.R) < 1e-3f && std::abs(A.G - B.G) < 1e-3f && std::abs(A.B - B.B) < 1e-3f &&
	       std::abs(A.A - B.A) < 1e-3f;
}

inline std::ostream& operator<<(std::ostream& Stream, const FLinearColor& Color)
{
	return Stream << "(" << Color.R << ", " << Color.G << ", " << Color.B << ", " << Color.A << ")";
}
