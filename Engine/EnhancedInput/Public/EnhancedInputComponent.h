#pragma once

#include "Array.h"
#include "Delegate.h"
#include "InputActionValue.h"
#include "InputComponent.h"
#include "InputTriggers.h"

#include <concepts>

class UInputAction;

// An action handler: the action, the trigger event it answers, and what to call with the action's value.
struct FEnhancedInputActionEventBinding
{
	const UInputAction* Action = nullptr;
	ETriggerEvent TriggerEvent = ETriggerEvent::Triggered;
	TDelegate<void(const FInputActionValue&)> Delegate;
};

// An input component that also binds Enhanced Input actions. Each frame, after the actions are evaluated, the
// player controller hands every action's trigger events to the components of its input stack, and each calls its
// bindings of that action and event in the order they were made. A binding to an object does nothing once the
// object is gone.
class UEnhancedInputComponent : public UInputComponent
{
public:
	template <typename UserClass, typename MethodClass>
	requires std::derived_from<UserClass, MethodClass> FEnhancedInputActionEventBinding&
	BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
	           void (MethodClass::*Handler)(const FInputActionValue&))
	{
		return AddActionBinding(Action, TriggerEvent,
		                        TDelegate<void(const FInputActionValue&)>::CreateUObject(Object, Handler));
	}
	// A handler that does not need the value.
	template <typename UserClass, typename MethodClass>
	requires std::derived_from<UserClass, MethodClass> FEnhancedInputActionEventBinding&
	BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
	           void (MethodClass::*Handler)())
	{
		return AddActionBinding(Action, TriggerEvent,
		                        TDelegate<void(const FInputActionValue&)>::CreateWeakLambda(
		                            Object, [Object, Handler](const FInputActionValue&) { (Object->*Handler)(); }));
	}

	const TArray<FEnhancedInputActionEventBinding>& GetActionEventBindings() const { return ActionBindings; }
	// Calls the bindings of Action for TriggerEvent with Value.
	void ProcessActionEvent(const UInputAction* Action, ETriggerEvent TriggerEvent,
	                        const FInputActionValue& Value) const;

private:
	FEnhancedInputActionEventBinding& AddActionBinding(const UInputAction* Action, ETriggerEvent TriggerEvent,
	                                                   TDelegate<void(const FInputActionValue&)> Delegate);

	TArray<FEnhancedInputActionEventBinding> ActionBindings;
};
