#pragma once

#include "CoreTypes.h"

#include <algorithm>
#include <cstdlib>

// The backend's random draws, from the C library's rand(), in single precision.
namespace YorlRandom
{
// A uniform draw in [0, 1].
inline float Unit()
{
	return static_cast<float>(rand() & 0xFFFFFF) / 16777215.f;
}

// A whole number from From to To, both included; takes one draw.
inline int32 Whole(int32 From, int32 To)
{
	const float Span = static_cast<float>(To - From + 1);
	return From + std::min(static_cast<int32>(Unit() * Span), To - From);
}
} // namespace YorlRandom
