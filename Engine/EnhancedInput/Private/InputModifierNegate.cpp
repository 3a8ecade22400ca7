/*
 * Flips the sign of the components whose flag is set: with only bY set, (1, 2, 3) becomes (1, -2,
 * 3).
 */
#include "InputModifierNegate.h"

#include "ObjectMacros.h"

YORL_CLASS(UInputModifierNegate, UInputModifier, "/Script/EnhancedInput", "InputModifierNegate");

FVector UInputModifierNegate::ModifyRaw(const FVector& Value) const
{
	return FVector(bX ? -Value.X : Value.X, bY ? -Value.Y : Value.Y, bZ ? -Value.Z : Value.Z);
}
