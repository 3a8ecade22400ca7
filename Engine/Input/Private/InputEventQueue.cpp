/*
 * Collects raw events and, when processed, checks each against the held keys, which may turn a
 * press into a repeat or drop the event.
 */
#include "InputEventQueue.h"

FInputEventQueue& FInputEventQueue::Get()
{
	static FInputEventQueue Queue;
	return Queue;
}

void FInputEventQueue::Add(const FRawInputEvent& Event)
{
	if (Event.Key.IsValid())
	{
		Pending.Add(Event);
	}
}

void FInputEventQueue::ProcessEvents(const TFunction<void(const FRawInputEvent&)>& Handler)
{
	TArray<FRawInputEvent> Events;
	// Swapping the list out first lets Handler add events without changing the array being walked.
	std::swap(Events, Pending);
	for (FRawInputEvent& Event : Events)
	{
		if (UpdateHeldKeys(Event))
		{
			Handler(Event);
		}
	}
}

void FInputEventQueue::Reset()
{
	Pending.Reset();
	HeldKeys.Reset();
}

bool FInputEventQueue::UpdateHeldKeys(FRawInputEvent& Event)
{
	switch (Event.Event)
	{
	case IE_Pressed:
		if (HeldKeys.Contains(Event.Key))
		{
			Event.Event = IE_Repeat;
		}
		HeldKeys.Add(Event.Key);
		return true;
	case IE_Released:
		// Remove returns how many entries it took out: 0 means the key was not held.
		return HeldKeys.Remove(Event.Key) > 0;
	case IE_Repeat:
		return HeldKeys.Contains(Event.Key);
	case IE_Axis:
		return true;
	}
	return false;
}
