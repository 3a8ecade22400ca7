#pragma once

#include "InputModifier.h"

// Flips the sign of the chosen axes (all three by default).
class UInputModifierNegate : public UInputModifier
{
public:
	bool bX = true;
	bool bY = true;
	bool bZ = true;

	FVector ModifyRaw(const FVector& Value) const override;
};
