/*
 * Reorders a value's components: YXZ turns a key's (1, 0, 0) into (0, 1, 0), so that the key acts
 * on Y.
 */
#include "InputModifierSwizzleAxis.h"

#include "ObjectMacros.h"

YORL_CLASS(UInputModifierSwizzleAxis, UInputModifier, "/Script/EnhancedInput", "InputModifierSwizzleAxis");

FVector UInputModifierSwizzleAxis::ModifyRaw(const FVector& Value) const
{
	switch (Order)
	{
	case EInputAxisSwizzle::YXZ:
		return FVector(Value.Y, Value.X, Value.Z);
	}
	return Value;
}
