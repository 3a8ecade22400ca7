#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TArray<uint8> BytesOf(const std::string& Text)
{
	return TArray<uint8>(std::vector<uint8>(Text.begin(), Text.end()));
}
} // namespace

TEST(FBase64Test, EncodesAndDecodesTheStandardVectors)
{
	const std::pair<const char*, const char*> Cases[] = {
	    {"", ""},
	    {"f", "Zg=="},
	    {"fo", "Zm8="},
	    {"foo", "Zm9v"},
	    {"foob", "Zm9vYg=="},
	    {"fooba", "Zm9vYmE="},
	    {"foobar", "Zm9vYmFy"},
	};
	for (const auto& [Plain, Encoded] : Cases)
	{
		SCOPED_TRACE(Plain);
		EXPECT_TRUE(FBase64::Encode(BytesOf(Plain)).Equals(Encoded));
		TArray<uint8> Decoded;
		ASSERT_TRUE(FBase64::Decode(Encoded, Decoded));
		EXPECT_EQ(Decoded, BytesOf(Plain));
	}
}

TEST(FBase64Test, EveryByteValueRoundTrips)
{
	TArray<uint8> Bytes;
	for (int32 Value = 0; Value < 256; ++Value)
	{
		Bytes.Add(static_cast<uint8>(255 - Value));
	}
	for (int32 Count = 250; Count <= 256; ++Count)
	{
		TArray<uint8> Part = Bytes;
		Part.SetNum(Count);
		TArray<uint8> Decoded;
		ASSERT_TRUE(FBase64::Decode(FBase64::Encode(Part), Decoded));
		EXPECT_EQ(Decoded, Part);
	}
}

TEST(FBase64Test, UrlSafeModeSwapsTheTwoSymbols)
{
	const TArray<uint8> Bytes = {0xFB, 0xFF, 0x00, 0xFE, 0x10};
	EXPECT_TRUE(FBase64::Encode(Bytes).Equals("+/8A/hA="));
	EXPECT_TRUE(FBase64::Encode(Bytes, EBase64Mode::UrlSafe).Equals("-_8A_hA="));
}

TEST(FBase64Test, InvalidTextIsRefusedWithNothingDecoded)
{
	const char* Invalid[] = {
	    "Zg=",           // length not a multiple of four
	    "Zm9vY",         // length not a multiple of four
	    "Zg===",         // too much padding
	    "====",          // padding only
	    "Z===",          // three padding characters
	    "Zm9v!A==",      // character outside the alphabet
	    "Zg==Zg==",      // padding in the middle
	    "Zm=v",          // padding in the middle of a group
	    "-_8A",          // URL-safe symbols in standard text
	    " Zg=",          // blank
	    "Zm9v\n",        // line break
	    "Zm9v\xC3\xA9=", // non-ASCII
	};
	for (const char* Text : Invalid)
	{
		SCOPED_TRACE(Text);
		TArray<uint8> Decoded = {1, 2, 3};
		EXPECT_FALSE(FBase64::Decode(Text, Decoded));
		EXPECT_TRUE(Decoded.IsEmpty());
	}
}
