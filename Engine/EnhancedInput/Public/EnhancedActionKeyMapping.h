#pragma once

#include "Array.h"
#include "InputCoreTypes.h"

class UInputAction;
class UInputModifier;

// One key mapped to an action, with the modifiers its value passes through, in order. The action and the
// modifiers are objects of the mapping's owner (typically the pawn that made the context).
struct FEnhancedActionKeyMapping
{
	const UInputAction* Action = nullptr;
	FKey Key;
	TArray<UInputModifier*> Modifiers;
};
