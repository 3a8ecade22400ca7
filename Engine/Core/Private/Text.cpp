/*
 * Makes display text from strings and numbers, formatting digits first and then applying the
 * current culture's grouping and decimal separator.
 */
#include "Text.h"

#include "Culture.h"

FText FText::FromString(const FString& Text)
{
	FText Result;
	Result.Text = Text;
	return Result;
}

// Sign and magnitude come separately, so the magnitude of the lowest int64, 9223372036854775808,
// still fits.
FText FText::FromDigits(bool bNegative, uint64 Magnitude)
{
	const FString Digits = FString::Printf(bNegative ? "-%llu" : "%llu", Magnitude);
	return FromString(FCulture::GetCurrent().GroupDigits(Digits));
}

FText FText::AsNumber(double Number)
{
	FString Whole;
	FString Fraction;
	if (!FString::Printf("%.3f", Number).Split(".", &Whole, &Fraction))
	{
		// Infinity and not-a-number have no digits to group.
		return FromString(FString::Printf("%f", Number));
	}
	// 1234.5 arrives as "1234" and "500"; trimming leaves "5".
	while (Fraction.EndsWith("0"))
	{
		Fraction = Fraction.LeftChop(1);
	}
	// -0.0004 rounds to "-0.000", which would otherwise show as "-0".
	if (Fraction.IsEmpty() && Whole == "-0")
	{
		Whole = "0";
	}
	const FCulture& Culture = FCulture::GetCurrent();
	const FString Grouped = Culture.GroupDigits(Whole);
	return FromString(Fraction.IsEmpty() ? Grouped : Grouped + Culture.DecimalSeparator + Fraction);
}
