/*
 * Checks how raw input events pass through the queue. Events are added first and change nothing
 * until ProcessEvents hands them to a callback; the fixture's ProcessFrame plays one such frame
 * and writes down what came out as words, which the tests compare.
 */
#include "InputEventQueue.h"

#include <gtest/gtest.h>

namespace
{
class InputEventQueueTest : public testing::Test
{
protected:
	FInputEventQueue Queue;

	// Processes one frame and returns what it handed out, as "Key:event" words.
	TArray<FString> ProcessFrame()
	{
		TArray<FString> Seen;
		Queue.ProcessEvents([&Seen](const FRawInputEvent& Event)
		                    { Seen.Add(Event.Key.ToString() + ":" + EventName(Event.Event)); });
		return Seen;
	}

	static const char* EventName(EInputEvent Event)
	{
		switch (Event)
		{
		case IE_Pressed:
			return "pressed";
		case IE_Released:
			return "released";
		case IE_Repeat:
			return "repeat";
		case IE_Axis:
			return "axis";
		}
		return "?";
	}
};

TEST_F(InputEventQueueTest, HandsOutEventsInArrivalOrderOnceAndKeysChangeOnlyThen)
{
	Queue.PressKey(EKeys::W);
	Queue.AddAxis(EKeys::Mouse2D, {3, -2});
	Queue.PressMouseButton(EKeys::LeftMouseButton, {10, 20});
	Queue.ReleaseKey(EKeys::W);
	Queue.PressKey(EKeys::Escape);
	// The press is only queued so far; the key's state changes when the event is processed.
	EXPECT_FALSE(Queue.IsKeyDown(EKeys::Escape));

	EXPECT_EQ(ProcessFrame(), (TArray<FString>{"W:pressed", "Mouse2D:axis", "LeftMouseButton:pressed", "W:released",
	                                           "Escape:pressed"}));
	EXPECT_FALSE(Queue.IsKeyDown(EKeys::W));
	EXPECT_TRUE(Queue.IsKeyDown(EKeys::Escape));
	EXPECT_TRUE(Queue.IsKeyDown(EKeys::LeftMouseButton));
	EXPECT_TRUE(ProcessFrame().IsEmpty());
}

TEST_F(InputEventQueueTest, KeepsTheHeldKeysConsistent)
{
	struct FCase
	{
		const char* Name;
		TArray<FRawInputEvent> Events;
		TArray<FString> Expected;
	};
	// An empty expectation means that the event is swallowed: releases and repeats of a key that
	// is not held, and events with an invalid key.
	const FCase Cases[] = {
	    {"second press repeats", {{EKeys::A, IE_Pressed}, {EKeys::A, IE_Pressed}}, {"A:pressed", "A:repeat"}},
	    {"release without press", {{EKeys::A, IE_Released}}, {}},
	    {"repeat without press", {{EKeys::A, IE_Repeat}}, {}},
	    {"release after release",
	     {{EKeys::A, IE_Pressed}, {EKeys::A, IE_Released}, {EKeys::A, IE_Released}},
	     {"A:pressed", "A:released"}},
	    {"invalid key", {{EKeys::Invalid, IE_Pressed}, {FKey("Nope"), IE_Axis}}, {}},
	};
	for (const FCase& Case : Cases)
	{
		// Clears the held keys as well as waiting events. The first case leaves A held, and
		// without the reset the release in the second would be handed out.
		Queue.Reset();
		for (const FRawInputEvent& Event : Case.Events)
		{
			Queue.Add(Event);
		}
		EXPECT_EQ(ProcessFrame(), Case.Expected) << Case.Name;
	}
}

TEST_F(InputEventQueueTest, EventsAddedWhileProcessingWaitForTheNextFrame)
{
	Queue.PressKey(EKeys::P);
	int32 Handled = 0;
	// The callback adds a press for each event it gets. If new events joined the running pass, it
	// would feed itself without end.
	Queue.ProcessEvents(
	    [this, &Handled](const FRawInputEvent&)
	    {
		    ++Handled;
		    Queue.PressKey(EKeys::M);
	    });
	EXPECT_EQ(Handled, 1);
	EXPECT_EQ(ProcessFrame(), (TArray<FString>{"M:pressed"}));
}
} // namespace
