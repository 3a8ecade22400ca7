/*
 * Makes random 128-bit identifiers and prints them as text. NewGuid packs sixteen random bytes
 * into four words, most significant byte first, and ToString prints those words as hex or unpacks
 * them in the same byte order for Base64.
 */
#include "Guid.h"

#include "Base64.h"
#include "Logging.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogGuid)

namespace
{
// Fills Bytes from getrandom(2), which blocks only until the kernel's pool is first seeded.
void FillRandom(uint8* Bytes, size_t Count)
{
	size_t Filled = 0;
	while (Filled < Count)
	{
		const ssize_t Got = getrandom(Bytes + Filled, Count - Filled, 0);
		// A signal arrived before any byte was delivered, so the same request is made again.
		if (Got < 0 && errno == EINTR)
		{
			continue;
		}
		if (Got < 0)
		{
			// Without a secure source no identifier can be made that others cannot guess.
			UE_LOG(LogGuid, Error, "No secure random source: getrandom failed: %s", std::strerror(errno));
			std::abort();
		}
		// One call may deliver fewer bytes than asked for, so the next continues after them.
		Filled += static_cast<size_t>(Got);
	}
}

uint32 ReadWord(const uint8* Bytes)
{
	// Each byte is widened before its shift, so the top one cannot run into a sign bit: 12 34 56
	// 78 in hex gives 0x12345678.
	return (uint32{Bytes[0]} << 24) | (uint32{Bytes[1]} << 16) | (uint32{Bytes[2]} << 8) | uint32{Bytes[3]};
}

void WriteWord(uint32 Word, uint8* Bytes)
{
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Bytes[Index] = static_cast<uint8>(Word >> (24 - 8 * Index));
	}
}
} // namespace

FGuid FGuid::NewGuid()
{
	uint8 Bytes[16];
	FillRandom(Bytes, sizeof(Bytes));
	return FGuid(ReadWord(Bytes), ReadWord(Bytes + 4), ReadWord(Bytes + 8), ReadWord(Bytes + 12));
}

FString FGuid::ToString(EGuidFormats Format) const
{
	switch (Format)
	{
	case EGuidFormats::DigitsLower:
		return FString::Printf("%08x%08x%08x%08x", A, B, C, D);
	case EGuidFormats::DigitsWithHyphens:
		// B and C are cut into halves for the 8-4-4-4-12 layout: a B of 0x12345678 prints as
		// "1234-5678".
		return FString::Printf("%08X-%04X-%04X-%04X-%04X%08X", A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensLower:
		return FString::Printf("%08x-%04x-%04x-%04x-%04x%08x", A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::UrlSafeBase64:
	{
		uint8 Bytes[16];
		WriteWord(A, Bytes);
		WriteWord(B, Bytes + 4);
		WriteWord(C, Bytes + 8);
		WriteWord(D, Bytes + 12);
		// Sixteen bytes fill 22 Base64 characters and padding makes 24, so the last two carry no
		// data.
		return FBase64::Encode(Bytes, sizeof(Bytes), EBase64Mode::UrlSafe).LeftChop(2);
	}
	case EGuidFormats::Digits:
	default:
		return FString::Printf("%08X%08X%08X%08X", A, B, C, D);
	}
}
