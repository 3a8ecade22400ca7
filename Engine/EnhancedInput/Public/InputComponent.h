#pragma once

#include "Array.h"
#include "Delegate.h"
#include "Function.h"
#include "InputEvent.h"
#include "Object.h"

#include <concepts>

// A key handler: the key and the event it answers, and what to call.
struct FInputKeyBinding
{
	FKey Key;
	EInputEvent KeyEvent = IE_Pressed;
	TDelegate<void()> KeyDelegate;
};

// Bindings of keys to handlers. The player controller routes every key event that reaches the game to the
// components of its input stack (its pawn's, while input is enabled, and its own), and each component calls
// every binding of that key and event, in the order they were made. A binding to an object does nothing once the
// object is gone.
class UInputComponent : public UObject
{
public:
	// Object's Method, called for KeyEvent of Key (IE_Pressed: the key goes down; IE_Released: it comes up).
	template <typename UserClass, typename MethodClass>
	requires std::derived_from<UserClass, MethodClass> FInputKeyBinding&
	BindKey(const FKey& Key, EInputEvent KeyEvent, UserClass* Object, void (MethodClass::*Method)())
	{
		return AddKeyBinding(Key, KeyEvent, TDelegate<void()>::CreateUObject(Object, Method));
	}
	// Handler, called for KeyEvent of Key; it holds what it captures for as long as this component lives.
	FInputKeyBinding& BindKey(const FKey& Key, EInputEvent KeyEvent, TFunction<void()> Handler)
	{
		return AddKeyBinding(Key, KeyEvent, TDelegate<void()>::CreateLambda(std::move(Handler)));
	}

	const TArray<FInputKeyBinding>& GetKeyBindings() const { return KeyBindings; }
	// Calls the bindings of the event's key and event type.
	void ProcessKeyEvent(const FRawInputEvent& Event) const;

private:
	FInputKeyBinding& AddKeyBinding(const FKey& Key, EInputEvent KeyEvent, TDelegate<void()> Delegate);

	TArray<FInputKeyBinding> KeyBindings;
};
