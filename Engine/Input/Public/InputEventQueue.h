#pragma once

#include "Array.h"
#include "Function.h"
#include "InputEvent.h"
#include "Set.h"

// The raw input of one frame, in the order it arrived. The window adapter, tests and tool scripts add events at any
// time; the frame loop hands them out once, at the start of the next frame (ProcessEvents), and only then do the
// keys held down change. Game thread only.
//
// The held keys stay consistent: a press of a key already held is handed out as IE_Repeat, a release or a repeat of
// a key not held is dropped, and events with the invalid key are ignored. An event added while ProcessEvents runs
// waits for the next frame.
class FInputEventQueue
{
public:
	static FInputEventQueue& Get();

	void PressKey(const FKey& Key) { Add({Key, IE_Pressed}); }
	void ReleaseKey(const FKey& Key) { Add({Key, IE_Released}); }
	void RepeatKey(const FKey& Key) { Add({Key, IE_Repeat}); }
	void PressMouseButton(const FKey& Button, FVector2D ScreenPosition)
	{
		Add({Button, IE_Pressed, {}, ScreenPosition});
	}
	void ReleaseMouseButton(const FKey& Button, FVector2D ScreenPosition)
	{
		Add({Button, IE_Released, {}, ScreenPosition});
	}
	void AddAxis(const FKey& Axis, FVector2D Value) { Add({Axis, IE_Axis, Value}); }
	void Add(const FRawInputEvent& Event);

	// Hands every waiting event to Handler in arrival order, updating the held keys before each one.
	void ProcessEvents(const TFunction<void(const FRawInputEvent&)>& Handler);

	bool IsKeyDown(const FKey& Key) const { return HeldKeys.Contains(Key); }
	int32 NumPending() const { return Pending.Num(); }
	// Forgets the waiting events and the held keys (a new test, or the window losing focus).
	void Reset();

private:
	// Applies Event to the held keys; false when it is to be dropped.
	bool UpdateHeldKeys(FRawInputEvent& Event);

	TArray<FRawInputEvent> Pending;
	TSet<FKey> HeldKeys;
};
