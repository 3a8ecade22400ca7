#pragma once

#include "InputModeDataBase.h"

// Everything goes to the game; no widget keeps the keyboard focus.
class FInputModeGameOnly : public FInputModeDataBase
{
public:
	void ApplyInputMode(FSlateApplication& SlateApp) const override;
};
