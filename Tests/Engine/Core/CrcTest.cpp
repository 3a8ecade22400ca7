#include "CoreMinimal.h"

#include <gtest/gtest.h>

// Expected values worked out from the definition: each UTF-16 unit (a to z upper-cased) feeds its low and then
// its high byte through hash = (hash >> 8) ^ T[(hash ^ byte) & 255], T the MSB-first CRC-32 table of 0x04C11DB7.
TEST(FCrcTest, StrihashOfKnownTexts)
{
	struct FCase
	{
		const char* Text;
		uint32 Hash;
	};
	const FCase Cases[] = {
	    {"", 0x00000000u},
	    {"a", 0x5DBAD7F4u},
	    {"A", 0x5DBAD7F4u},
	    {"abc", 0xC05C9C7Bu},
	    {"vegas", 0x2B30ABFFu},
	    {"car_sale", 0xE181F340u},
	    {"zaziroradoz", 0x4885246Au},
	    {"ZaziroRadoz", 0x4885246Au},
	    {"\xC3\xA9", 0xFAD53083u},         // U+00E9: one unit, high byte 0, not upper-cased
	    {"\xF0\x9F\x98\x80", 0xD126802Au}, // U+1F600: two surrogate units
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		EXPECT_EQ(FCrc::Strihash_DEPRECATED(Case.Text), Case.Hash);
		EXPECT_EQ(GetTypeHash(FString(Case.Text)), Case.Hash);
	}
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(nullptr), 0u);
}

TEST(FCrcTest, OnlyAsciiLettersFold)
{
	EXPECT_NE(FCrc::Strihash_DEPRECATED("\xC3\xA9"), FCrc::Strihash_DEPRECATED("\xC3\x89"));
	EXPECT_NE(FCrc::Strihash_DEPRECATED("_"), FCrc::Strihash_DEPRECATED("\x7F"));
	EXPECT_EQ(FCrc::Strihash_DEPRECATED("Mixed\xC3\xA9Z"), FCrc::Strihash_DEPRECATED("MIXED\xC3\xA9z"));
}
