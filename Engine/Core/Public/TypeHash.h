#pragma once

#include "CoreTypes.h"

#include <cstddef>
#include <type_traits>

// Hashes for map and set keys. Every key type provides GetTypeHash, found by argument-dependent lookup.
template <typename T>
uint32 GetTypeHash(T Value) requires std::is_integral_v<T> || std::is_enum_v<T>
{
	const uint64 Bits = static_cast<uint64>(Value);
	return static_cast<uint32>(Bits ^ (Bits >> 32)) * 2654435761u;
}

template <typename T>
uint32 GetTypeHash(T* Pointer)
{
	return GetTypeHash(reinterpret_cast<uintptr_t>(Pointer));
}

// Adapts GetTypeHash for the standard library's hashed containers.
struct FTypeHasher
{
	template <typename T>
	size_t operator()(const T& Value) const
	{
		return GetTypeHash(Value);
	}
};
