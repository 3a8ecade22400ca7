#pragma once

#include "Delegates.h"
#include "InputEvent.h"
#include "KeyEvent.h"
#include "PointerEvent.h"
#include "SharedPointer.h"
#include "SlateEnums.h"
#include "SlateRenderer.h"
#include "SlateViewport.h"

// Called with every input event that reaches the game (see ProcessInputEvent).
DECLARE_DELEGATE_OneParam(FOnGameInput, const FRawInputEvent&);

// The one Slate application: the game viewport's widget stack, keyboard focus, input routing, widget ticks on the
// engine clock, and the renderer's services (font measuring).
//
// Lifecycle: the launcher calls Create before the game instance starts and Shutdown at the end; tests do the same
// around each case. Get may only be called while IsInitialized. Game thread only.
//
// Frame: at the start of a frame the launcher hands each queued input event to ProcessInputEvent; after the world
// ticks it calls Tick, and the renderer paints the viewport's widgets (GetGameViewport().Paint) after the HUD.
class FSlateApplication
{
public:
	static void Create();
	static void Shutdown();
	static bool IsInitialized();
	static FSlateApplication& Get();

	// --- Time and ticks ---
	// Seconds on the engine clock (FPlatformTime), which widget ticks receive as their current time.
	double GetCurrentTime() const;
	// Lays out the viewport's widgets and ticks every visible one with the current time and DeltaTime.
	void Tick(float DeltaTime);

	// --- Viewport and renderer ---
	FSlateViewport& GetGameViewport() { return Viewport; }
	// The renderer's services; until the renderer sets its own, a stand-in that measures with FSimpleFontMeasure.
	FSlateRenderer* GetRenderer() const { return Renderer.Get(); }
	void SetRenderer(const TSharedRef<FSlateRenderer>& InRenderer) { Renderer = InRenderer; }
	// Empties the viewport, switches to game-only input and gives the focus back to the game (a level change).
	void ResetForLevelChange();

	// --- Keyboard focus ---
	// Focuses Widget when it supports keyboard focus (else nothing changes and the answer is false); a null
	// Widget clears the focus. The focus is held weakly and lost when the widget leaves the viewport.
	bool SetKeyboardFocus(const TSharedPtr<SWidget>& Widget, EFocusCause Cause = EFocusCause::SetDirectly);
	// Takes the focus from every widget: keys then go to the game where the input mode lets them.
	void SetAllUserFocusToGameViewport(EFocusCause Cause = EFocusCause::SetDirectly);
	TSharedPtr<SWidget> GetKeyboardFocusedWidget() const { return FocusedWidget.Pin(); }
	// Clears the focus when it is on Root or anything inside it (the viewport calls it as it removes Root).
	void ReleaseFocusWithin(const SWidget& Root);

	// --- Input routing ---
	// Who gets keys and mouse buttons, as the player controller's input mode says:
	//   GameOnly:  everything goes to the game.
	//   GameAndUI: pressed and repeated keys go to the focused widget and up through its ancestors, mouse buttons
	//              to the widgets under the cursor from the top; what no widget handles goes to the game.
	//   UIOnly:    as GameAndUI, but what no widget handles is dropped, and so are axes.
	// Released keys and buttons always reach the game, so that nothing stays held there while a screen is open.
	void SetInputMode(EInputMode Mode) { InputMode = Mode; }
	EInputMode GetInputMode() const { return InputMode; }
	// The receiver of what reaches the game (the player controller).
	void SetGameInputHandler(const FOnGameInput& Handler) { GameInputHandler = Handler; }
	void ProcessInputEvent(const FRawInputEvent& Event);
	// Routes a key down the focus path; true when a widget handled it.
	bool ProcessKeyDownEvent(const FKeyEvent& KeyEvent);
	// Routes a mouse button to the widgets under the cursor; true when a widget handled it.
	bool ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent);

private:
	FSlateApplication();

	// True when a widget took the event.
	bool RouteToWidgets(const FRawInputEvent& Event);

	FSlateViewport Viewport;
	TSharedRef<FSlateRenderer> Renderer;
	TWeakPtr<SWidget> FocusedWidget;
	EInputMode InputMode = EInputMode::GameOnly;
	FOnGameInput GameInputHandler;
};
