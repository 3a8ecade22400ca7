/*
 * A pair of integers with componentwise arithmetic, plus the equality and hash that a hashed key
 * needs.
 */
#pragma once

#include "CoreTypes.h"
#include "TypeHash.h"

// A point or size on a whole-number grid: grid cells, pixels.
struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}

	static const FIntPoint ZeroValue;

	constexpr FIntPoint operator+(const FIntPoint& P) const { return {X + P.X, Y + P.Y}; }
	constexpr FIntPoint operator-(const FIntPoint& P) const { return {X - P.X, Y - P.Y}; }
	constexpr FIntPoint operator*(int32 Scale) const { return {X * Scale, Y * Scale}; }
	constexpr bool operator==(const FIntPoint& P) const = default;

	friend uint32 GetTypeHash(const FIntPoint& P)
	{
		// X fills the high 32 bits and Y the low. Casting Y to uint32 first stops a negative value
		// from sign-extending over X: (0, -1) packs to 0x00000000FFFFFFFF.
		return GetTypeHash((static_cast<uint64>(static_cast<uint32>(P.X)) << 32) | static_cast<uint32>(P.Y));
	}
};

inline constexpr FIntPoint FIntPoint::ZeroValue{0, 0};
