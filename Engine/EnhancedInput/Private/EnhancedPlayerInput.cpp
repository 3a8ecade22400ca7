/*
 * Turns raw key events into action events, once per frame. InputKey gathers the state of the keys
 * as events arrive; ProcessInputStack then sums the mapped values, compares each action with its
 * on state from the previous evaluation and hands the resulting events to the components. Held
 * keys, stick values and on states carry over to the next frame, while presses and deltas are
 * cleared once the handlers have run.
 */
#include "EnhancedPlayerInput.h"

#include "EnhancedInputComponent.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifier.h"
#include "Logging.h"

DEFINE_LOG_CATEGORY_STATIC(LogEnhancedInput)

namespace
{
// Mouse sensitivity: look units per pixel of mouse movement (a degree of turn per unit through
// AddControllerYaw/PitchInput), so that a hand's sweep of the mouse turns the view about as far as the arrows do
// in a second.
constexpr double MouseSensitivity = 0.2;

// Keys whose value is a movement of this frame rather than a state.
bool IsDeltaAxis(const FKey& Key)
{
	return Key == EKeys::Mouse2D || Key == EKeys::MouseWheelAxis;
}
} // namespace

void FEnhancedPlayerInput::AddMappingContext(const UInputMappingContext* Context, int32 Priority,
                                             const FModifyContextOptions& Options)
{
	if (!IsValid(Context))
	{
		UE_LOG(LogEnhancedInput, Warning, "AddMappingContext without a mapping context: nothing is added");
		return;
	}
	FAppliedContext Applied;
	// A context that is active already is taken out and inserted again at its new priority. It
	// keeps the keys it was ignoring, and Options has no effect on it.
	const int32 Existing = AppliedContexts.IndexOfByPredicate([Context](const FAppliedContext& Candidate)
	                                                          { return Candidate.Context.Get() == Context; });
	if (Existing != INDEX_NONE)
	{
		Applied = AppliedContexts[Existing];
		AppliedContexts.RemoveAt(Existing);
	}
	else
	{
		Applied.Context = Context;
		if (Options.bIgnoreAllPressedKeysUntilRelease)
		{
			for (const FKey& Key : HeldKeys)
			{
				Applied.IgnoredUntilRelease.Add(Key);
			}
		}
	}
	Applied.Priority = Priority;
	int32 Position = 0;
	// Passing entries of equal priority puts the newcomer behind them: among priorities 5, 3, 3,
	// 1, a context of priority 3 goes in at position 3.
	while (Position < AppliedContexts.Num() && AppliedContexts[Position].Priority >= Priority)
	{
		++Position;
	}
	AppliedContexts.Insert(Applied, Position);
}

bool FEnhancedPlayerInput::HasMappingContext(const UInputMappingContext* Context) const
{
	return Context && AppliedContexts.ContainsByPredicate([Context](const FAppliedContext& Candidate)
	                                                      { return Candidate.Context.Get() == Context; });
}

void FEnhancedPlayerInput::InputKey(const FRawInputEvent& Event)
{
	switch (Event.Event)
	{
	case IE_Pressed:
		HeldKeys.Add(Event.Key);
		// Kept apart from HeldKeys, so that a key pressed and released within one frame still
		// reads as down in that frame.
		PressedThisFrame.Add(Event.Key);
		break;
	case IE_Released:
		HeldKeys.Remove(Event.Key);
		// The release ends the ignoring in every context, so the next press of the key counts
		// everywhere.
		for (FAppliedContext& Applied : AppliedContexts)
		{
			Applied.IgnoredUntilRelease.Remove(Event.Key);
		}
		break;
	case IE_Repeat:
		break;
	case IE_Axis:
		if (Event.Key == EKeys::Mouse2D)
		{
			// Movements add up over the frame: 10 and then 5 pixels in X give 15 * 0.2 = 3.
			FrameDeltas.FindOrAdd(Event.Key) += FVector(Event.Value.X, Event.Value.Y, 0.0) * MouseSensitivity;
		}
		else if (IsDeltaAxis(Event.Key))
		{
			FrameDeltas.FindOrAdd(Event.Key) += FVector(Event.Value.X, 0.0, 0.0);
		}
		else
		{
			// A stick reports a position, not a movement, so the latest value replaces the one
			// before and stays until the next report.
			StickValues.FindOrAdd(Event.Key) = FVector(Event.Value.X, Event.Value.Y, 0.0);
		}
		break;
	}
}

void FEnhancedPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& Stack)
{
	// All events are worked out before the first handler runs, so a handler that changes the
	// mapping contexts affects only later evaluations.
	const TArray<FActionEvent> Events = EvaluateActions();
	for (UInputComponent* Component : Stack)
	{
		const UEnhancedInputComponent* Enhanced = Cast<UEnhancedInputComponent>(Component);
		for (const FActionEvent& Event : Events)
		{
			// Checked again for each event, since a handler may destroy the component or the
			// action. Enhanced is null for a component of another kind.
			if (IsValid(Enhanced) && IsValid(Event.Action))
			{
				Enhanced->ProcessActionEvent(Event.Action, Event.TriggerEvent, Event.Value);
			}
		}
	}
	PressedThisFrame.Reset();
	FrameDeltas.Reset();
}

FVector FEnhancedPlayerInput::RawValue(const FKey& Key) const
{
	if (IsDeltaAxis(Key))
	{
		return FrameDeltas.FindRef(Key);
	}
	// Once a key has reported an axis value, that value is used even when it is zero, and its
	// pressed state no longer counts.
	if (const FVector* Stick = StickValues.Find(Key))
	{
		return *Stick;
	}
	const bool bDown = HeldKeys.Contains(Key) || PressedThisFrame.Contains(Key);
	return bDown ? FVector(1.0, 0.0, 0.0) : FVector::ZeroVector;
}

TMap<const UInputAction*, FVector> FEnhancedPlayerInput::SumMappedValues() const
{
	TMap<const UInputAction*, FVector> Sums;
	for (const FAppliedContext& Applied : AppliedContexts)
	{
		const UInputMappingContext* Context = Applied.Context.Get();
		if (!Context)
		{
			continue;
		}
		for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
		{
			if (!IsValid(Mapping.Action) || Applied.IgnoredUntilRelease.Contains(Mapping.Key))
			{
				continue;
			}
			FVector Value = RawValue(Mapping.Key);
			for (const UInputModifier* Modifier : Mapping.Modifiers)
			{
				if (IsValid(Modifier))
				{
					Value = Modifier->ModifyRaw(Value);
				}
			}
			// Opposite keys cancel out: 1 from one key and 1 negated to -1 from another sum to 0,
			// which leaves the action off.
			Sums.FindOrAdd(Mapping.Action) += Value;
		}
	}
	return Sums;
}

TArray<FEnhancedPlayerInput::FActionEvent> FEnhancedPlayerInput::EvaluateActions()
{
	const TMap<const UInputAction*, FVector> Sums = SumMappedValues();
	// Newly mapped actions get a state here. Those that were on are in the list already, so an
	// action whose mappings are gone is still visited below and can complete.
	for (const auto& [Action, Sum] : Sums)
	{
		StateOf(Action);
	}
	TArray<FActionEvent> Events;
	for (FActionState& State : ActionStates)
	{
		const UInputAction* Action = State.Action.Get();
		if (!Action)
		{
			continue;
		}
		// The sum is cut to the action's type before the test, so an Axis1D action with a sum of
		// (0, 1, 0) is off.
		const FInputActionValue Value(Action->ValueType, Sums.FindRef(Action));
		const bool bOn = Value.IsNonZero();
		// A key held for three frames gives Started and Triggered in the first, Triggered alone in
		// the next two, and Completed in the frame after.
		if (bOn && !State.bOn)
		{
			Events.Add({Action, ETriggerEvent::Started, Value});
		}
		if (bOn)
		{
			Events.Add({Action, ETriggerEvent::Triggered, Value});
		}
		else if (State.bOn)
		{
			Events.Add({Action, ETriggerEvent::Completed, Value});
		}
		State.bOn = bOn;
	}
	// Only actions that are on need remembering.
	ActionStates.RemoveAll([](const FActionState& State) { return !State.bOn || !State.Action.IsValid(); });
	return Events;
}

// Finds the action's state or adds one that is off. The reference holds only until the list
// changes.
FEnhancedPlayerInput::FActionState& FEnhancedPlayerInput::StateOf(const UInputAction* Action)
{
	for (FActionState& State : ActionStates)
	{
		if (State.Action.Get() == Action)
		{
			return State;
		}
	}
	return ActionStates[ActionStates.Add({Action, false})];
}
