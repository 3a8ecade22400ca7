#pragma once

#include "Array.h"
#include "UnrealString.h"

// How a culture writes numbers: the digit group separator, the group sizes and the decimal separator.
struct FCulture
{
	FString Name = "en";
	FString GroupSeparator = ",";
	FString DecimalSeparator = ".";
	// Group sizes from the decimal point leftwards; the last size repeats. Empty: no grouping.
	TArray<int32> GroupSizes = {3};

	// English: "," every three digits, "." before the fraction.
	static FCulture English();
	// The conventions of a system locale ("de_DE.UTF-8", "" for the one the environment names). The plain
	// C and POSIX locales read as English; false when the locale is not installed.
	static bool FromLocale(const FString& LocaleName, FCulture& OutCulture);

	// The culture number texts use; at first the environment's locale, English when it has none.
	static const FCulture& GetCurrent();
	static void SetCurrent(const FCulture& Culture);

	// Digits (an optional "-" and ASCII digits only) with the group separators put in.
	FString GroupDigits(const FString& Digits) const;
};
