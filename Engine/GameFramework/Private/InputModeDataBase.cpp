/*
 * Sets the input mode, then moves keyboard focus to the widget; with no widget, focus is not
 * touched.
 */
#include "InputModeDataBase.h"

#include "SlateApplication.h"

void FInputModeDataBase::ApplyModeAndFocus(FSlateApplication& SlateApp, EInputMode Mode,
                                           const TSharedPtr<SWidget>& WidgetToFocus)
{
	SlateApp.SetInputMode(Mode);
	if (WidgetToFocus.IsValid())
	{
		SlateApp.SetKeyboardFocus(WidgetToFocus);
	}
}
