#pragma once

#include "InputModifier.h"

// Multiplies each axis by its factor.
class UInputModifierScalar : public UInputModifier
{
public:
	FVector Scalar = FVector::OneVector;

	FVector ModifyRaw(const FVector& Value) const override;
};
