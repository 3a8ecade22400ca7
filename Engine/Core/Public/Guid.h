#pragma once

#include "CoreTypes.h"
#include "UnrealString.h"

enum class EGuidFormats
{
	// 32 upper-case hexadecimal digits.
	Digits,
	// 32 lower-case hexadecimal digits.
	DigitsLower,
	// 8-4-4-4-12 upper-case hexadecimal digits with hyphens (36 characters).
	DigitsWithHyphens,
	// 8-4-4-4-12 lower-case hexadecimal digits with hyphens (36 characters).
	DigitsWithHyphensLower,
	// The 16 bytes in URL-safe Base64 without the two closing "=" (22 characters).
	UrlSafeBase64,
};

// A 128-bit identifier. Its bytes, in the order the digit formats show them, are A, B, C and D, each
// most significant byte first.
struct FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	FGuid() = default;
	FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	// 128 random bits from the operating system's cryptographically secure source.
	static FGuid NewGuid();

	// False only for the all-zero identifier.
	bool IsValid() const { return (A | B | C | D) != 0; }
	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	bool operator==(const FGuid& Other) const = default;
};
