/*
 * Lets game and UI share input, focusing the chosen widget if one is set; the setter returns *this
 * for chaining.
 */
#include "InputModeGameAndUI.h"

FInputModeGameAndUI& FInputModeGameAndUI::SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
{
	WidgetToFocus = std::move(InWidgetToFocus);
	return *this;
}

void FInputModeGameAndUI::ApplyInputMode(FSlateApplication& SlateApp) const
{
	ApplyModeAndFocus(SlateApp, EInputMode::GameAndUI, WidgetToFocus);
}
