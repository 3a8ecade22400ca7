/*
 * Switches to UI input, focusing the chosen widget if one is set; the setter returns *this for
 * chaining.
 */
#include "InputModeUIOnly.h"

FInputModeUIOnly& FInputModeUIOnly::SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
{
	WidgetToFocus = std::move(InWidgetToFocus);
	return *this;
}

void FInputModeUIOnly::ApplyInputMode(FSlateApplication& SlateApp) const
{
	ApplyModeAndFocus(SlateApp, EInputMode::UIOnly, WidgetToFocus);
}
