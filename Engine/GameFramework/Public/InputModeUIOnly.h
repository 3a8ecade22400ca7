#pragma once

#include "InputModeDataBase.h"

// Keys go only to the focused widget and up through its ancestors; what none handles is dropped, and the game
// sees nothing but releases.
class FInputModeUIOnly : public FInputModeDataBase
{
public:
	// The widget that takes the keyboard focus; without one the focus stays where it is.
	FInputModeUIOnly& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus);
	void ApplyInputMode(FSlateApplication& SlateApp) const override;

private:
	TSharedPtr<SWidget> WidgetToFocus;
};
