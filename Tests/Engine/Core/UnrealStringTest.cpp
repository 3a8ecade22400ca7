/*
 * Pins down FString's comparing, searching, slicing, splitting, number parsing and UTF-16
 * conversion, mostly through tables of inputs and expected results. Comparisons and searches
 * ignore ASCII case unless told otherwise, and positions count bytes of UTF-8 text. Out-of-range
 * input is clamped or gives an empty or zero result. Tests that fill output arguments preset them,
 * to show whether the call wrote to them.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

TEST(FStringTest, EqualityAndOrderIgnoreCaseUnlessAskedNotTo)
{
	struct FCase
	{
		const char* A;
		const char* B;
		bool bEqualInAnyCase;
		bool bEqualExactly;
	};
	// The accented pair is one letter in lower and upper case, but its bytes lie outside ASCII and
	// so stay different.
	const FCase Cases[] = {
	    {"Zaziroradoz", "ZAZIRORADOZ", true, false},
	    {"", "", true, true},
	    {"car_sale", "car_sale", true, true},
	    {"car", "cars", false, false},
	    {"a", "b", false, false},
	    {"\xC3\xA9", "\xC3\x89", false, false}, // only ASCII letters fold
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.A << " vs " << Case.B);
		EXPECT_EQ(FString(Case.A) == FString(Case.B), Case.bEqualInAnyCase);
		EXPECT_EQ(FString(Case.A) != Case.B, !Case.bEqualInAnyCase);
		EXPECT_EQ(FString(Case.A) == Case.B, Case.bEqualInAnyCase);
		EXPECT_EQ(FString(Case.A).Equals(Case.B, ESearchCase::CaseSensitive), Case.bEqualExactly);
		EXPECT_EQ(FString(Case.A).Compare(Case.B) == 0, Case.bEqualInAnyCase);
		// Strings that compare equal must hash alike, or a hashed lookup in another case would
		// miss. Unequal strings may share a hash, so that is not checked.
		if (Case.bEqualInAnyCase)
		{
			EXPECT_EQ(GetTypeHash(FString(Case.A)), GetTypeHash(FString(Case.B)));
		}
	}
	// Ignoring case, a comes before b. By byte value, B (66) comes before a (97), so the sign
	// flips. A string that is a prefix of another sorts first.
	EXPECT_LT(FString("apple").Compare("Banana"), 0);
	EXPECT_GT(FString("apple").Compare("Banana", ESearchCase::CaseSensitive), 0);
	EXPECT_LT(FString("car").Compare("CARS"), 0);

	TArray<FString> Tickers = {"VOLT", "chip", "GRUB"};
	// Sorting uses the order that ignores case; byte order would put "chip" last.
	Tickers.Sort();
	EXPECT_EQ(Tickers, TArray<FString>({"chip", "GRUB", "VOLT"}));
}

TEST(FStringTest, SearchesIgnoreCaseByDefault)
{
	struct FCase
	{
		const char* Text;
		const char* Sub;
		int32 FirstInAnyCase;
		int32 FirstExactly;
		int32 LastInAnyCase;
	};
	// In the first row {DEST} starts at 7 and {dest} at 15, so the exact search skips the first.
	// Empty text is found at 0 from the start and at the length, 3, from the end.
	const FCase Cases[] = {
	    {"Fly to {DEST}, {dest}", "{dest}", 7, 15, 15},
	    {"abcABC", "abc", 0, 0, 3},
	    {"abc", "", 0, 0, 3},
	    {"abc", "abcd", INDEX_NONE, INDEX_NONE, INDEX_NONE},
	    {"", "a", INDEX_NONE, INDEX_NONE, INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Text << " / " << Case.Sub);
		const FString Text(Case.Text);
		EXPECT_EQ(Text.Find(Case.Sub), Case.FirstInAnyCase);
		EXPECT_EQ(Text.Find(Case.Sub, ESearchCase::CaseSensitive), Case.FirstExactly);
		EXPECT_EQ(Text.Find(Case.Sub, ESearchCase::IgnoreCase, ESearchDir::FromEnd), Case.LastInAnyCase);
		EXPECT_EQ(Text.Contains(Case.Sub), Case.FirstInAnyCase != INDEX_NONE);
	}
	// The dots are at 1 and 3. Searching forward from 2 finds 3, while searching backward from 3
	// passes over that dot and finds 1.
	EXPECT_EQ(FString("a.b.c").Find(".", ESearchCase::IgnoreCase, ESearchDir::FromStart, 2), 3);
	EXPECT_EQ(FString("a.b.c").Find(".", ESearchCase::IgnoreCase, ESearchDir::FromEnd, 3), 1);
	EXPECT_TRUE(FString("Weapon_Pistol").StartsWith("weapon_"));
	EXPECT_FALSE(FString("Weapon_Pistol").StartsWith("weapon_", ESearchCase::CaseSensitive));
	EXPECT_TRUE(FString("/tx/stock/BUY").EndsWith("buy"));
	// A suffix longer than the text must give false rather than read before its start.
	EXPECT_FALSE(FString("uy").EndsWith("buy"));
}

TEST(FStringTest, ReplaceFindsEveryOccurrenceInAnyCase)
{
	struct FCase
	{
		const char* Text;
		const char* From;
		const char* To;
		ESearchCase::Type Case;
		const char* Expected;
		int32 Count;
	};
	// The search resumes after each match and ignores replaced text: "aaa" loses its first two
	// letters to "b" and the lone "a" stays, giving "ba" and one replacement. Empty search text
	// matches nothing here, unlike in Find, since it would never advance.
	const FCase Cases[] = {
	    {"Fly to {DEST} from {Dest}", "{dest}", "Vegas", ESearchCase::IgnoreCase, "Fly to Vegas from Vegas", 2},
	    {"Fly to {DEST}", "{dest}", "Vegas", ESearchCase::CaseSensitive, "Fly to {DEST}", 0},
	    {"old_muder_house", "_", " ", ESearchCase::IgnoreCase, "old muder house", 2},
	    {"aaa", "aa", "b", ESearchCase::IgnoreCase, "ba", 1},
	    {"abc", "", "x", ESearchCase::IgnoreCase, "abc", 0},
	    {"abc", "b", "", ESearchCase::IgnoreCase, "ac", 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		EXPECT_TRUE(FString(Case.Text).Replace(Case.From, Case.To, Case.Case).Equals(Case.Expected));
		FString InPlace(Case.Text);
		// The in-place form also reports how many replacements it made, and must end with the same
		// text as the copying form.
		EXPECT_EQ(InPlace.ReplaceInline(Case.From, Case.To, Case.Case), Case.Count);
		EXPECT_TRUE(InPlace.Equals(Case.Expected));
	}
}

TEST(FStringTest, SlicesClampToTheString)
{
	const FString Text("weapon_pistol");
	struct FCase
	{
		FString Actual;
		const char* Expected;
	};
	// Negative counts act as zero and large ones stop at the end. Mid clips the whole range, not
	// just its start: Mid(-2, 4) covers -2 to 2, so only the two letters "we" remain, not four.
	const FCase Cases[] = {
	    {Text.Left(6), "weapon"},
	    {Text.Left(-1), ""},
	    {Text.Left(99), "weapon_pistol"},
	    {Text.LeftChop(7), "weapon"},
	    {Text.LeftChop(99), ""},
	    {Text.Right(6), "pistol"},
	    {Text.Right(99), "weapon_pistol"},
	    {Text.Right(-3), ""},
	    {Text.RightChop(7), "pistol"},
	    {Text.RightChop(99), ""},
	    {Text.RightChop(-2), "weapon_pistol"},
	    {Text.Mid(7), "pistol"},
	    {Text.Mid(7, 3), "pis"},
	    {Text.Mid(-2, 4), "we"},
	    {Text.Mid(10, 99), "tol"},
	    {Text.Mid(99, 2), ""},
	    {Text.Mid(3, -1), ""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Case.Actual.Equals(Case.Expected)) << *Case.Actual << " != " << Case.Expected;
	}
}

TEST(FStringTest, SplitAtTheFirstDelimiter)
{
	struct FCase
	{
		const char* Text;
		const char* Delimiter;
		bool bFound;
		const char* Left;
		const char* Right;
	};
	// Only the first delimiter counts, so "a#b#c" keeps "b#c" on the right. The delimiter is
	// matched ignoring case, which is why "x" splits at X.
	const FCase Cases[] = {
	    {"zaziroradoz#12", "#", true, "zaziroradoz", "12"},
	    {"a#b#c", "#", true, "a", "b#c"},
	    {"#", "#", true, "", ""},
	    {"keyXvalue", "x", true, "key", "value"},
	    {"plain", "#", false, "untouched", "untouched"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		// Preset text shows that both outputs are left alone when the delimiter is missing.
		FString Left("untouched");
		FString Right("untouched");
		EXPECT_EQ(FString(Case.Text).Split(Case.Delimiter, &Left, &Right), Case.bFound);
		EXPECT_TRUE(Left.Equals(Case.Left));
		EXPECT_TRUE(Right.Equals(Case.Right));
	}
}

TEST(FStringTest, ParseIntoArraySplitsAtEveryDelimiter)
{
	struct FCase
	{
		const char* Text;
		const char* Delimiter;
		bool bCullEmpty;
		TArray<FString> Expected;
	};
	// With culling off, n delimiters give n + 1 pieces, so ",a," yields three, two of them empty.
	// With culling on, empty text yields no pieces at all.
	const FCase Cases[] = {
	    {"a,b,,c", ",", true, {"a", "b", "c"}},
	    {"a,b,,c", ",", false, {"a", "b", "", "c"}},
	    {",a,", ",", false, {"", "a", ""}},
	    {"one, two, three", ", ", true, {"one", "two", "three"}},
	    {"", ",", true, {}},
	    {"solo", ",", true, {"solo"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		// The old entry must vanish, so the array is emptied before it is filled.
		TArray<FString> Parts = {"stale"};
		EXPECT_EQ(FString(Case.Text).ParseIntoArray(Parts, Case.Delimiter, Case.bCullEmpty), Case.Expected.Num());
		EXPECT_EQ(Parts, Case.Expected);
	}
}

TEST(FStringTest, TrimsAndCaseConversionsTouchOnlyWhatTheySay)
{
	EXPECT_TRUE(FString(" \t id-123 \r\n").TrimStartAndEnd().Equals("id-123"));
	EXPECT_TRUE(FString("  x ").TrimStart().Equals("x "));
	EXPECT_TRUE(FString("  x ").TrimEnd().Equals("  x"));
	EXPECT_TRUE(FString("\"quoted\"").TrimQuotes().Equals("quoted"));
	// The two bytes of the accented letter must pass through unchanged, since altering either
	// would break the UTF-8 sequence.
	EXPECT_TRUE(FString("Mixed_Case 9\xC3\xA9").ToUpper().Equals("MIXED_CASE 9\xC3\xA9"));
	EXPECT_TRUE(FString("Mixed_Case 9").ToLower().Equals("mixed_case 9"));
}

TEST(FStringTest, NumberConversions)
{
	struct FIntCase
	{
		const char* Text;
		int32 Int;
		int64 Int64;
	};
	// Leading spaces and a sign are accepted, reading stops at the first character that is not a
	// digit, and no digits give 0. Values too large clamp to the nearest limit: 99999999999
	// overflows 32 bits but fits in 64, so its two columns differ.
	const FIntCase IntCases[] = {
	    {"42", 42, 42},
	    {"  -7 apples", -7, -7},
	    {"+15", 15, 15},
	    {"abc", 0, 0},
	    {"", 0, 0},
	    {"99999999999", INT32_MAX, 99999999999LL},
	    {"-99999999999", INT32_MIN, -99999999999LL},
	    {"99999999999999999999", INT32_MAX, INT64_MAX},
	    {"-99999999999999999999", INT32_MIN, INT64_MIN},
	};
	for (const FIntCase& Case : IntCases)
	{
		SCOPED_TRACE(Case.Text);
		EXPECT_EQ(FCString::Atoi(Case.Text), Case.Int);
		EXPECT_EQ(FCString::Atoi64(Case.Text), Case.Int64);
	}
	// A null pointer reads as zero.
	EXPECT_EQ(FCString::Atoi(nullptr), 0);
	EXPECT_DOUBLE_EQ(FCString::Atod("1.5e2"), 150.0);
	EXPECT_DOUBLE_EQ(FCString::Atod(" -0.25kg"), -0.25);
	EXPECT_DOUBLE_EQ(FCString::Atod("kg"), 0.0);
	// A double beyond float's range clamps to the lowest finite float instead of becoming minus
	// infinity.
	EXPECT_EQ(FCString::Atof("-1e300"), std::numeric_limits<float>::lowest());

	struct FTextCase
	{
		FString Actual;
		const char* Expected;
	};
	// A whole double keeps ".0", so it still reads as a fraction type, and 0.1 is written in short
	// form rather than with its binary error.
	const FTextCase TextCases[] = {
	    {FString::FromInt(-12), "-12"}, {FString::FromInt(INT64_MIN), "-9223372036854775808"},
	    {LexToString(1.5), "1.5"},      {LexToString(2.0), "2.0"},
	    {LexToString(0.1), "0.1"},      {LexToString(true), "true"},
	    {FString::Chr('#'), "#"},
	};
	for (const FTextCase& Case : TextCases)
	{
		EXPECT_TRUE(Case.Actual.Equals(Case.Expected)) << *Case.Actual;
	}

	// This is stricter than Atod: an exponent is refused, though Atod reads "1.5e2" as 150. At
	// least one digit is needed and at most one dot is allowed.
	const std::pair<const char*, bool> Numeric[] = {{"12", true}, {"-1.5", true}, {"+.5", true}, {"1.2.3", false},
	                                                {"", false},  {"-", false},   {"1e5", false}};
	for (const auto& [Text, bNumeric] : Numeric)
	{
		EXPECT_EQ(FString(Text).IsNumeric(), bNumeric) << Text;
	}
}

TEST(FStringTest, Utf16ConversionRoundTripsAndReplacesInvalidBytes)
{
	// The accented letter takes two bytes but one UTF-16 unit; the emoji takes four bytes and
	// becomes a surrogate pair.
	const FString Text("caf\xC3\xA9 \xF0\x9F\x98\x80");
	const std::u16string Units = Text.ToUtf16();
	EXPECT_EQ(Units, u"caf\u00E9 \U0001F600");
	EXPECT_TRUE(FString::FromUtf16(Units).Equals(Text));
	// The literal is split because b is a hex digit and would otherwise be read as part of the
	// escape.
	EXPECT_EQ(FString("a\xFF"
	                  "b")
	              .ToUtf16(),
	          u"a\uFFFDb");
	// These are the first two bytes of a three-byte sequence. Each leftover byte gets its own
	// replacement character, hence two.
	EXPECT_EQ(FString("\xE2\x82").ToUtf16(), u"\uFFFD\uFFFD");
	// Half a surrogate pair has no valid UTF-8 form, so it becomes U+FFFD, written as the bytes EF
	// BF BD.
	EXPECT_TRUE(FString::FromUtf16(u"\xD800x").Equals("\xEF\xBF\xBDx"));
}
