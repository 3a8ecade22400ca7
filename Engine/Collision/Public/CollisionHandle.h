#pragma once

#include "CoreTypes.h"

// A shape's place in a collision scene. A handle stays valid until its shape is removed or the scene is destroyed;
// a handle of a removed shape is recognised as stale, never confused with a later shape.
struct FCollisionHandle
{
	int32 Index = INDEX_NONE;
	uint32 Serial = 0;

	bool IsSet() const { return Index != INDEX_NONE; }
	bool operator==(const FCollisionHandle& Other) const = default;
};
