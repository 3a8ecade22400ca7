#pragma once

#include "Array.h"
#include "InputActionValue.h"
#include "InputEvent.h"
#include "InputTriggers.h"
#include "Map.h"
#include "ModifyContextOptions.h"
#include "Set.h"
#include "Vector.h"
#include "WeakObjectPtr.h"

class UInputAction;
class UInputComponent;
class UInputMappingContext;

// One player's Enhanced Input: the active mapping contexts, the state of the keys, and the actions' values and
// trigger events, evaluated once per frame. Game thread only.
//
// Keys: InputKey takes every event that reaches the game. A key's raw value is (1, 0, 0) while it is held (also
// in the frame it went down, when it is released within that frame), a stick's (x, y, 0) as last reported (up is
// +Y), the mouse's (dx, dy, 0) in pixels summed over the frame and scaled by the mouse sensitivity, the wheel's
// (steps, 0, 0) summed over the frame. Mouse and wheel values last one frame.
//
// Actions: every active context receives every key, and nothing is consumed across contexts or mappings. An
// action's value is the sum, over every mapping of it in every active context, of the key's raw value passed
// through the mapping's modifiers in order, then cut to the action's value type. Its trigger events follow
// ETriggerEvent. Contexts and actions are held weakly: one that is gone counts as removed.
class FEnhancedPlayerInput
{
public:
	// --- Mapping contexts ---
	// Makes Context active. Contexts are kept by priority, highest first, ties in the order they were added; adding
	// one that is active already only changes its priority. A null context is ignored with a warning.
	void AddMappingContext(const UInputMappingContext* Context, int32 Priority,
	                       const FModifyContextOptions& Options = FModifyContextOptions());
	void ClearAllMappings() { AppliedContexts.Reset(); }
	bool HasMappingContext(const UInputMappingContext* Context) const;

	// --- Keys ---
	void InputKey(const FRawInputEvent& Event);

	// --- Frame ---
	// Evaluates every action and hands its trigger events to the enhanced components of Stack, in stack order,
	// then starts the next frame's key values. Components destroyed on the way are skipped.
	void ProcessInputStack(const TArray<UInputComponent*>& Stack);

private:
	struct FAppliedContext
	{
		TWeakObjectPtr<const UInputMappingContext> Context;
		int32 Priority = 0;
		// Keys held when the context came, which it leaves out until they are released.
		TSet<FKey> IgnoredUntilRelease;
	};
	struct FActionState
	{
		TWeakObjectPtr<const UInputAction> Action;
		bool bOn = false;
	};
	struct FActionEvent
	{
		const UInputAction* Action = nullptr;
		ETriggerEvent TriggerEvent = ETriggerEvent::Triggered;
		FInputActionValue Value;
	};

	FVector RawValue(const FKey& Key) const;
	// Every mapped action's summed value this frame.
	TMap<const UInputAction*, FVector> SumMappedValues() const;
	// The trigger events of this frame, updating each action's on state.
	TArray<FActionEvent> EvaluateActions();
	FActionState& StateOf(const UInputAction* Action);

	TArray<FAppliedContext> AppliedContexts;
	TArray<FActionState> ActionStates;
	TSet<FKey> HeldKeys;
	TSet<FKey> PressedThisFrame;
	TMap<FKey, FVector> StickValues;
	TMap<FKey, FVector> FrameDeltas;
};
