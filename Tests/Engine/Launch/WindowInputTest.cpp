/*
 * Feeds a table of window events through FWindowInput::Forward into an FInputEventQueue. Draining
 * the queue with ProcessEvents gives the events back, and they are compared by position with the
 * expected key, event type and value, so the order must survive too. One key without an engine
 * counterpart is forwarded as well and must leave nothing behind.
 */
#include "WindowInput.h"

#include "InputEventQueue.h"

#include <gtest/gtest.h>

namespace
{
FWindowEvent KeyEvent(const char* Name, bool bPressed)
{
	FWindowEvent Event;
	Event.KeyName = Name;
	Event.bPressed = bPressed;
	return Event;
}

TEST(WindowInputTest, WindowEventsBecomeTheQueuesEventsByEngineKey)
{
	FWindowEvent Motion;
	Motion.Kind = FWindowEvent::EKind::MouseMotion;
	Motion.MouseDelta = FVector2D(3.0, 4.0);
	struct FCase
	{
		FWindowEvent Event;
		FRawInputEvent Expected;
	};
	const FCase Cases[] = {
	    {KeyEvent("A", true), {EKeys::A, IE_Pressed}},
	    {KeyEvent("Space", true), {EKeys::SpaceBar, IE_Pressed}},
	    {KeyEvent("Left Shift", true), {EKeys::LeftShift, IE_Pressed}},
	    {KeyEvent("Return", true), {EKeys::Enter, IE_Pressed}},
	    {KeyEvent("1", true), {EKeys::One, IE_Pressed}},
	    {KeyEvent("Escape", true), {EKeys::Escape, IE_Pressed}},
	    {KeyEvent("LeftMouseButton", true), {EKeys::LeftMouseButton, IE_Pressed}},
	    {KeyEvent("A", false), {EKeys::A, IE_Released}},
	    {Motion, {EKeys::Mouse2D, IE_Axis, FVector2D(3.0, -4.0)}},
	};
	FInputEventQueue Queue;
	for (const FCase& Case : Cases)
	{
		FWindowInput::Forward(Case.Event, Queue);
	}
	// Forwarded after the nine known cases, so if it were queued the count checked below would be
	// ten.
	FWindowInput::Forward(KeyEvent("Scroll Lock", true), Queue);

	TArray<FRawInputEvent> Seen;
	Queue.ProcessEvents([&Seen](const FRawInputEvent& Event) { Seen.Add(Event); });
	// Fatal, because the loop uses positions in Seen to index Cases, and an extra event would read
	// past the table.
	ASSERT_EQ(Seen.Num(), static_cast<int32>(std::size(Cases))) << "a key the engine does not know is dropped";
	for (int32 Index = 0; Index < Seen.Num(); ++Index)
	{
		SCOPED_TRACE(*Cases[Index].Event.KeyName);
		EXPECT_EQ(Seen[Index].Key, Cases[Index].Expected.Key);
		EXPECT_EQ(Seen[Index].Event, Cases[Index].Expected.Event);
		EXPECT_EQ(Seen[Index].Value, Cases[Index].Expected.Value) << "mouse Y turned to point up";
	}
}
} // namespace
