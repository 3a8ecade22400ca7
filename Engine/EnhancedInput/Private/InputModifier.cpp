/*
 * Registers the class that the concrete input modifiers name as their parent.
 */
#include "InputModifier.h"

#include "ObjectMacros.h"

YORL_CLASS(UInputModifier, UObject, "/Script/EnhancedInput", "InputModifier");
