/*
 * Registers the subsystem's class with the object model, as a child of UObject.
 */
#include "EnhancedInputLocalPlayerSubsystem.h"

#include "ObjectMacros.h"

YORL_CLASS(UEnhancedInputLocalPlayerSubsystem, UObject, "/Script/EnhancedInput", "EnhancedInputLocalPlayerSubsystem");
