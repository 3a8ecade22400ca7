/*
 * Checks the text FString::Printf produces, for matching conversions, for arguments of another
 * type than the conversion names, and for long results. The first two tests hand rows of formatted
 * and expected text to one helper, which prints both on a mismatch.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
struct FCase
{
	FString Actual;
	const char* Expected;
};

void ExpectAll(std::initializer_list<FCase> Cases)
{
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Case.Actual.Equals(Case.Expected))
		    << "got \"" << *Case.Actual << "\", want \"" << Case.Expected << "\"";
	}
}
} // namespace

TEST(FStringPrintfTest, ConversionsTheGameUses)
{
	const FString Name("zaziroradoz");
	// Beyond 32 bits, so a conversion that cut the value down would show.
	const int64 Big = 9000000000LL;
	// Unsigned conversions keep the width of the argument: -1 as an int8 gives 255 under %u, while
	// -1 as an int gives ffffffff under %x. An FString may be passed to %s directly as well as
	// through the * operator.
	ExpectAll({
	    {FString::Printf("%d", 42), "42"},
	    {FString::Printf("%d", -42), "-42"},
	    {FString::Printf("%d:%02d", 3, 7), "3:07"},
	    {FString::Printf("%02d_%s", 5, *Name), "05_zaziroradoz"},
	    {FString::Printf("f%05d.png", 12), "f00012.png"},
	    {FString::Printf("%lld", Big), "9000000000"},
	    {FString::Printf("L%lld", -Big), "L-9000000000"},
	    {FString::Printf("%u", 4000000000u), "4000000000"},
	    {FString::Printf("%.1f", 3.14159), "3.1"},
	    {FString::Printf("%.1f kg", 2.f), "2.0 kg"},
	    {FString::Printf("$%.2f/s", 2.5f), "$2.50/s"},
	    {FString::Printf("%+.1f%%", 12.34), "+12.3%"},
	    {FString::Printf("%+.1f%%", -0.5), "-0.5%"},
	    {FString::Printf("%d%%", 40), "40%"},
	    {FString::Printf("100%%"), "100%"},
	    {FString::Printf("%x", 255), "ff"},
	    {FString::Printf("%X", 48879), "BEEF"},
	    {FString::Printf("%08X", 0xABCu), "00000ABC"},
	    {FString::Printf("%x", -1), "ffffffff"},
	    {FString::Printf("%u", static_cast<int8>(-1)), "255"},
	    {FString::Printf("%c%c", 'o', 'k'), "ok"},
	    {FString::Printf("[%5s|%-5s]", "ab", "cd"), "[   ab|cd   ]"},
	    {FString::Printf("%s and %s", Name, "plain"), "zaziroradoz and plain"},
	    {FString::Printf("no conversions"), "no conversions"},
	});
}

TEST(FStringPrintfTest, MismatchedArgumentsAreConvertedNotTrusted)
{
	enum class EKind
	{
		Zero,
		One,
	};
	// The argument's real type decides how it is converted. Under %d, 2.7 loses its fraction,
	// 1e300 saturates at the largest int64 and NaN gives 0. A conversion without an argument
	// prints nothing, and so does a null string or a lone % at the end.
	ExpectAll({
	    {FString::Printf("%d", 2.7), "2"},
	    {FString::Printf("%d", 1e300), "9223372036854775807"},
	    {FString::Printf("%d", std::numeric_limits<double>::quiet_NaN()), "0"},
	    {FString::Printf("%.1f", 3), "3.0"},
	    {FString::Printf("%s", 5), "5"},
	    {FString::Printf("%s", 1.5), "1.5"},
	    {FString::Printf("%d", "17"), "17"},
	    {FString::Printf("%d", EKind::One), "1"},
	    {FString::Printf("%d", true), "1"},
	    {FString::Printf("%d and %d", 1), "1 and "},
	    {FString::Printf("%s", static_cast<const char*>(nullptr)), ""},
	    {FString::Printf("trailing %"), "trailing "},
	});
}

TEST(FStringPrintfTest, LongOutputIsNotCut)
{
	const std::string Long(1000, 'x');
	const FString Result = FString::Printf("<%s>", Long.c_str());
	EXPECT_EQ(Result.Len(), 1002);
	EXPECT_TRUE(Result.EndsWith("x>"));
	// 1e300 has 301 digits before the point; the point and three decimals make 305.
	EXPECT_EQ(FString::Printf("%.3f", 1e300).Len(), 305);
}
