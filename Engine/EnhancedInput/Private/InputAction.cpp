/*
 * Registers the input action class with the object model, under UObject.
 */
#include "InputAction.h"

#include "ObjectMacros.h"

YORL_CLASS(UInputAction, UObject, "/Script/EnhancedInput", "InputAction");
