#include "InputComponent.h"

#include "ObjectMacros.h"

YORL_CLASS(UInputComponent, UObject, "/Script/Engine", "InputComponent");

FInputKeyBinding& UInputComponent::AddKeyBinding(const FKey& Key, EInputEvent KeyEvent, TDelegate<void()> Delegate)
{
	return KeyBindings[KeyBindings.Add({Key, KeyEvent, std::move(Delegate)})];
}

void UInputComponent::ProcessKeyEvent(const FRawInputEvent& Event) const
{
	// A copy: a handler may bind more keys, or have this component replaced.
	const TArray<FInputKeyBinding> Bindings = KeyBindings;
	for (const FInputKeyBinding& Binding : Bindings)
	{
		if (Binding.Key == Event.Key && Binding.KeyEvent == Event.Event && IsValid(this))
		{
			Binding.KeyDelegate.ExecuteIfBound();
		}
	}
}
