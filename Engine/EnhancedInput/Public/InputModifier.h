#pragma once

#include "Object.h"
#include "Vector.h"

// A step that turns a key's value on its way to an action; a mapping applies its modifiers in order.
class UInputModifier : public UObject
{
public:
	virtual FVector ModifyRaw(const FVector& Value) const = 0;
};
