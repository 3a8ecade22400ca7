/*
 * Finds out how numbers are punctuated and groups digits accordingly. FromLocale reads the
 * separators and group sizes of a C library locale and converts them to UTF-8, and GroupDigits
 * applies them. The process shares one current culture, built from the environment on first
 * access, with English as the fallback, and replaced by SetCurrent.
 */
#include "Culture.h"

#include "Logging.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

DEFINE_LOG_CATEGORY_STATIC(LogCulture)

namespace
{
// The locale the environment names for numbers, by the POSIX order LC_ALL, LC_NUMERIC, LANG.
FString EnvironmentLocaleName()
{
	for (const char* Variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
	{
		const char* Value = std::getenv(Variable);
		// A variable that is set but empty counts as unset, and the next one is tried.
		if (Value && *Value)
		{
			return Value;
		}
	}
	return "C";
}

// These locales have no thousands separator; FromLocale answers them with English instead. The
// prefix catches names such as "C.UTF-8".
bool IsPlainCLocale(const FString& Name)
{
	return Name.Equals("C") || Name.Equals("POSIX") || Name.StartsWith("C.", ESearchCase::CaseSensitive);
}

// Converts text of the locale's character set to UTF-8; empty when it cannot be converted.
FString ToUtf8(const char* Text, const char* Codeset)
{
	const FString Original(Text);
	if (FString(Codeset) == "UTF-8")
	{
		return Original;
	}
	const iconv_t Converter = iconv_open("UTF-8", Codeset);
	// iconv_open reports failure as -1, not as null.
	if (Converter == reinterpret_cast<iconv_t>(-1))
	{
		return FString();
	}
	std::string Input = Original.ToStdString();
	// A UTF-8 character takes at most 4 bytes, hence four for each input byte. If that were too
	// little, iconv would fail and the result would be empty.
	std::string Output(Input.size() * 4, '\0');
	char* In = Input.data();
	char* Out = Output.data();
	size_t InLeft = Input.size();
	size_t OutLeft = Output.size();
	const bool bConverted = iconv(Converter, &In, &InLeft, &Out, &OutLeft) != static_cast<size_t>(-1);
	iconv_close(Converter);
	// iconv lowers OutLeft as it writes, so the difference is the length of the converted text.
	return bConverted ? FString(std::string_view(Output.data(), Output.size() - OutLeft)) : FString();
}

// The C library's grouping: one size per byte from the decimal point leftwards, the last repeating;
// a 0 ends the list, CHAR_MAX (or any negative byte) stops grouping.
TArray<int32> GroupSizesOf(const char* Grouping)
{
	TArray<int32> Sizes;
	for (const char* Size = Grouping; *Size > 0 && *Size != CHAR_MAX; ++Size)
	{
		Sizes.Add(*Size);
	}
	return Sizes;
}

FCulture& CurrentCulture()
{
	// The initialiser runs once, so later changes to the environment are not noticed and the
	// warning appears at most once.
	static FCulture Culture = []
	{
		FCulture FromEnvironment;
		if (FCulture::FromLocale("", FromEnvironment))
		{
			return FromEnvironment;
		}
		UE_LOG(LogCulture, Warning, "Locale \"%s\" is not installed; numbers are written in English",
		       *EnvironmentLocaleName());
		return FCulture::English();
	}();
	return Culture;
}
} // namespace

FCulture FCulture::English()
{
	return FCulture();
}

bool FCulture::FromLocale(const FString& LocaleName, FCulture& OutCulture)
{
	const FString Name = LocaleName.IsEmpty() ? EnvironmentLocaleName() : LocaleName;
	if (IsPlainCLocale(Name))
	{
		OutCulture = English();
		return true;
	}
	// LC_CTYPE is needed besides LC_NUMERIC because CODESET is read from it.
	const locale_t Locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, *Name, static_cast<locale_t>(0));
	if (Locale == static_cast<locale_t>(0))
	{
		return false;
	}
	const char* Codeset = nl_langinfo_l(CODESET, Locale);
	OutCulture.Name = Name;
	OutCulture.GroupSeparator = ToUtf8(nl_langinfo_l(THOUSANDS_SEP, Locale), Codeset);
	OutCulture.DecimalSeparator = ToUtf8(nl_langinfo_l(RADIXCHAR, Locale), Codeset);
	OutCulture.GroupSizes = GroupSizesOf(nl_langinfo_l(GROUPING, Locale));
	if (OutCulture.DecimalSeparator.IsEmpty())
	{
		OutCulture.DecimalSeparator = ".";
	}
	// Freed last, because the strings from nl_langinfo_l may belong to the locale.
	freelocale(Locale);
	return true;
}

const FCulture& FCulture::GetCurrent()
{
	return CurrentCulture();
}

void FCulture::SetCurrent(const FCulture& Culture)
{
	CurrentCulture() = Culture;
}

// Digits must be a whole number with an optional minus sign; a decimal point would be counted as a
// digit.
FString FCulture::GroupDigits(const FString& Digits) const
{
	const bool bNegative = Digits.StartsWith("-");
	const FString Magnitude = bNegative ? Digits.RightChop(1) : Digits;
	if (GroupSizes.IsEmpty() || GroupSeparator.IsEmpty())
	{
		return Digits;
	}
	// Cut groups off the right end, then join them left to right.
	TArray<FString> Groups;
	int32 End = Magnitude.Len();
	int32 SizeIndex = 0;
	while (End > 0)
	{
		// With sizes 3 and 2, "1234567" is cut into "567", "34" and "12" and joined as "12,34,567"
		// if the separator is a comma. The last size repeats.
		const int32 Size = GroupSizes[SizeIndex] > 0 ? GroupSizes[SizeIndex] : End;
		// The leftmost group may be shorter than Size; End then drops below 0, which ends the
		// loop.
		Groups.Insert(Magnitude.Mid(std::max(End - Size, 0), std::min(Size, End)), 0);
		End -= Size;
		SizeIndex = std::min(SizeIndex + 1, GroupSizes.Num() - 1);
	}
	FString Result = bNegative ? "-" : "";
	for (int32 Index = 0; Index < Groups.Num(); ++Index)
	{
		Result += Index > 0 ? GroupSeparator + Groups[Index] : Groups[Index];
	}
	return Result;
}
