/*
 * Keeps action handlers in the order they were bound and calls those that match a given action and
 * trigger event, passing on the action's value.
 */
#include "EnhancedInputComponent.h"

#include "ObjectMacros.h"

YORL_CLASS(UEnhancedInputComponent, UInputComponent, "/Script/EnhancedInput", "EnhancedInputComponent");

FEnhancedInputActionEventBinding&
UEnhancedInputComponent::AddActionBinding(const UInputAction* Action, ETriggerEvent TriggerEvent,
                                          TDelegate<void(const FInputActionValue&)> Delegate)
{
	// The reference points into the array, so it holds only until another binding is added.
	return ActionBindings[ActionBindings.Add({Action, TriggerEvent, std::move(Delegate)})];
}

void UEnhancedInputComponent::ProcessActionEvent(const UInputAction* Action, ETriggerEvent TriggerEvent,
                                                 const FInputActionValue& Value) const
{
	// A copy: a handler may bind more actions, or have this component replaced.
	const TArray<FEnhancedInputActionEventBinding> Bindings = ActionBindings;
	for (const FEnhancedInputActionEventBinding& Binding : Bindings)
	{
		// An earlier handler may have destroyed this component, which ends the calls; its memory
		// stays readable until CollectGarbage.
		if (Binding.Action == Action && Binding.TriggerEvent == TriggerEvent && IsValid(this))
		{
			Binding.Delegate.ExecuteIfBound(Value);
		}
	}
}
