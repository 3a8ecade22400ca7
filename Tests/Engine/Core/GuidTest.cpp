/*
 * Checks the text forms of a GUID, the randomness of new ones and the validity rule. A known value
 * pins each format exactly, while random values are matched against letter patterns or decoded
 * back to bytes and compared with the hex digits.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <cctype>

namespace
{
bool IsHex(char Character, bool bUpper)
{
	// The cast is needed because isdigit is undefined for negative values other than EOF, which a
	// signed char can hold. Digits pass either way; bUpper decides only about letters.
	return std::isdigit(static_cast<unsigned char>(Character)) ||
	       (bUpper ? Character >= 'A' && Character <= 'F' : Character >= 'a' && Character <= 'f');
}

// Pattern letters: 'X' upper-case hex digit, 'x' lower-case hex digit, '-' a hyphen.
bool Matches(const FString& Text, const char* Pattern)
{
	const FString Expected(Pattern);
	// Equal lengths keep the loop below from indexing past the end of the pattern.
	if (Text.Len() != Expected.Len())
	{
		return false;
	}
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		const char Want = Expected[Index];
		const bool bMatch = Want == '-' ? Text[Index] == '-' : IsHex(Text[Index], Want == 'X');
		if (!bMatch)
		{
			return false;
		}
	}
	return true;
}
} // namespace

TEST(FGuidTest, FormatsOfAKnownGuid)
{
	const FGuid Guid(0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u);
	// The Base64 row encodes the 16 bytes in digit order: 01 23 45 becomes ASNF. Padding would
	// make 24 characters; without the two '=' it is 22.
	const std::pair<EGuidFormats, const char*> Cases[] = {
	    {EGuidFormats::Digits, "0123456789ABCDEFFEDCBA9876543210"},
	    {EGuidFormats::DigitsLower, "0123456789abcdeffedcba9876543210"},
	    {EGuidFormats::DigitsWithHyphens, "01234567-89AB-CDEF-FEDC-BA9876543210"},
	    {EGuidFormats::DigitsWithHyphensLower, "01234567-89ab-cdef-fedc-ba9876543210"},
	    {EGuidFormats::UrlSafeBase64, "ASNFZ4mrze_-3LqYdlQyEA"},
	};
	for (const auto& [Format, Expected] : Cases)
	{
		// The comparison must be exact, since some of these formats differ only in letter case.
		EXPECT_TRUE(Guid.ToString(Format).Equals(Expected)) << *Guid.ToString(Format);
	}
	EXPECT_TRUE(Guid.ToString().Equals("0123456789ABCDEFFEDCBA9876543210"));
	EXPECT_TRUE(FGuid(0, 0, 0, 1).ToString().Equals("00000000000000000000000000000001"));
}

TEST(FGuidTest, NewGuidsAreRandomAndWellFormed)
{
	TSet<FString> Seen;
	for (int32 Index = 0; Index < 2000; ++Index)
	{
		const FGuid Guid = FGuid::NewGuid();
		ASSERT_TRUE(Guid.IsValid());
		const FString Digits = Guid.ToString(EGuidFormats::Digits);
		ASSERT_TRUE(Matches(Digits, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX")) << *Digits;
		ASSERT_TRUE(
		    Matches(Guid.ToString(EGuidFormats::DigitsWithHyphensLower), "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"));
		ASSERT_EQ(Guid.ToString(EGuidFormats::UrlSafeBase64).Len(), 22);
		// A repeated GUID would merge into an existing entry and leave the set below 2000.
		Seen.Add(Digits);
	}
	EXPECT_EQ(Seen.Num(), 2000);
}

TEST(FGuidTest, UrlSafeFormHoldsTheSameBytesAsTheDigits)
{
	const FGuid Guid = FGuid::NewGuid();
	// Turns the text back into standard Base64: the two replaced characters return, and "==" is
	// restored because 16 bytes leave one byte in the last group of three.
	const FString Standard = Guid.ToString(EGuidFormats::UrlSafeBase64).Replace("-", "+").Replace("_", "/") + "==";
	TArray<uint8> Bytes;
	ASSERT_TRUE(FBase64::Decode(Standard, Bytes));
	FString Hex;
	for (const uint8 Byte : Bytes)
	{
		Hex += FString::Printf("%02X", Byte);
	}
	EXPECT_TRUE(Hex.Equals(Guid.ToString(EGuidFormats::Digits)));
}

TEST(FGuidTest, OnlyTheZeroGuidIsInvalid)
{
	EXPECT_FALSE(FGuid().IsValid());
	// One non-zero word out of four is enough to be valid.
	EXPECT_TRUE(FGuid(0, 0, 1, 0).IsValid());
	EXPECT_EQ(FGuid(1, 2, 3, 4), FGuid(1, 2, 3, 4));
	EXPECT_NE(FGuid(1, 2, 3, 4), FGuid(1, 2, 3, 5));
}
