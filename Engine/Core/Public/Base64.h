#pragma once

#include "Array.h"
#include "UnrealString.h"

enum class EBase64Mode
{
	// Letters, digits, "+" and "/".
	Standard,
	// Letters, digits, "-" and "_", safe inside URLs and file names.
	UrlSafe,
};

// Base64 with "=" padding to a multiple of four characters.
struct FBase64
{
	static FString Encode(const TArray<uint8>& Bytes, EBase64Mode Mode = EBase64Mode::Standard);
	static FString Encode(const uint8* Bytes, int32 Count, EBase64Mode Mode = EBase64Mode::Standard);
	// Decodes standard Base64. Text that is not (a length that is not a multiple of four, a character outside
	// the alphabet, padding anywhere but at the end) gives false and leaves OutBytes empty.
	static bool Decode(const FString& Text, TArray<uint8>& OutBytes);
};
