#pragma once

#include "CoreTypes.h"

// String hashes built on the most-significant-bit-first CRC-32 table (polynomial 0x04C11DB7).
struct FCrc
{
	// Case-insensitive hash of UTF-8 text, over its UTF-16 code units with a to z upper-cased: each unit feeds
	// its low byte and then its high byte through the table, starting from 0. Empty text gives 0. FString keys
	// of maps and sets hash with it, and content layouts are seeded from it, so its values must never change.
	static uint32 Strihash_DEPRECATED(const char* Text);
};
