#pragma once

#include "InputModifier.h"

// The orders a swizzle can put the axes in.
enum class EInputAxisSwizzle : uint8
{
	// (x, y, z) becomes (y, x, z): a key's X value moves onto Y.
	YXZ,
};

// Reorders the value's axes.
class UInputModifierSwizzleAxis : public UInputModifier
{
public:
	EInputAxisSwizzle Order = EInputAxisSwizzle::YXZ;

	FVector ModifyRaw(const FVector& Value) const override;
};
