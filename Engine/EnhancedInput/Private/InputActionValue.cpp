/*
 * Keeps the components that the value type uses and zeroes the others: (0.5, 2, 3) becomes (1, 0,
 * 0) as Boolean and (0.5, 2, 0) as Axis2D.
 */
#include "InputActionValue.h"

FInputActionValue::FInputActionValue(EInputActionValueType InValueType, const FVector& RawValue)
    : ValueType(InValueType)
{
	switch (ValueType)
	{
	case EInputActionValueType::Boolean:
		Value = FVector(RawValue.X != 0.0 ? 1.0 : 0.0, 0.0, 0.0);
		break;
	case EInputActionValueType::Axis1D:
		Value = FVector(RawValue.X, 0.0, 0.0);
		break;
	case EInputActionValueType::Axis2D:
		Value = FVector(RawValue.X, RawValue.Y, 0.0);
		break;
	}
}
