#pragma once

#include "InputModeDataBase.h"

// Keys go to the focused widget first; what no widget handles goes on to the game.
class FInputModeGameAndUI : public FInputModeDataBase
{
public:
	// The widget that takes the keyboard focus; without one the focus stays where it is.
	FInputModeGameAndUI& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus);
	void ApplyInputMode(FSlateApplication& SlateApp) const override;

private:
	TSharedPtr<SWidget> WidgetToFocus;
};
