/*
 * Switches to game input and moves all users' focus to the viewport.
 */
#include "InputModeGameOnly.h"

#include "SlateApplication.h"

void FInputModeGameOnly::ApplyInputMode(FSlateApplication& SlateApp) const
{
	SlateApp.SetInputMode(EInputMode::GameOnly);
	SlateApp.SetAllUserFocusToGameViewport();
}
