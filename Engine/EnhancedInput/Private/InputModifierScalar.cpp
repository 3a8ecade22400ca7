/*
 * Scales each component by its own factor: a Scalar of (2, 1, 0) turns (3, 4, 5) into (6, 4, 0).
 */
#include "InputModifierScalar.h"

#include "ObjectMacros.h"

YORL_CLASS(UInputModifierScalar, UInputModifier, "/Script/EnhancedInput", "InputModifierScalar");

FVector UInputModifierScalar::ModifyRaw(const FVector& Value) const
{
	return FVector(Value.X * Scalar.X, Value.Y * Scalar.Y, Value.Z * Scalar.Z);
}
