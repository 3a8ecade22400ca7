#pragma once

#include "CoreTypes.h"
#include "UnrealString.h"

#include <type_traits>

// Text meant for the player. Numbers become text in the current culture (FCulture::GetCurrent).
class FText
{
public:
	FText() = default;

	static FText FromString(const FString& Text);
	// A whole number with the culture's digit grouping: 1234567 is "1,234,567" in English, -1500 "-1,500".
	template <typename T>
	static FText AsNumber(T Number) requires std::is_integral_v<T>
	{
		if constexpr (std::is_signed_v<T>)
		{
			if (Number < 0)
			{
				// Negated one step early, so that the most negative number has a magnitude too.
				return FromDigits(true, static_cast<uint64>(-(static_cast<int64>(Number) + 1)) + 1);
			}
		}
		return FromDigits(false, static_cast<uint64>(Number));
	}
	// Rounded to at most three fraction digits, without trailing zeros: 1234.5 is "1,234.5" in English.
	static FText AsNumber(double Number);

	const FString& ToString() const { return Text; }
	bool IsEmpty() const { return Text.IsEmpty(); }

private:
	static FText FromDigits(bool bNegative, uint64 Magnitude);

	FString Text;
};
