#pragma once

#include "SWidget.h"
#include "SharedPointer.h"
#include "SlateEnums.h"

class FSlateApplication;

// An input mode the player controller can switch to (SetInputMode): who gets keys and mouse buttons, and where
// the keyboard focus goes.
class FInputModeDataBase
{
public:
	virtual ~FInputModeDataBase() = default;
	virtual void ApplyInputMode(FSlateApplication& SlateApp) const = 0;

protected:
	// Switches the routing to Mode and focuses WidgetToFocus when there is one.
	static void ApplyModeAndFocus(FSlateApplication& SlateApp, EInputMode Mode,
	                              const TSharedPtr<SWidget>& WidgetToFocus);
};
