/*
 * Checks how FParse finds switches and values in a command line. Each test walks a table of
 * streams and compares both the returned flag and the output variable. That variable starts from a
 * sentinel on every row, so a look-up that fails and still writes to it is caught.
 */
#include "Parse.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
struct FParamCase
{
	const char* Stream;
	const char* Param;
	bool bExpected;
};

struct FStringValueCase
{
	const char* Stream;
	bool bFound;
	const char* Expected;
};

struct FIntValueCase
{
	const char* Stream;
	bool bFound;
	// On rows that fail, this is the sentinel.
	int32 Expected;
};

struct FDoubleValueCase
{
	const char* Stream;
	bool bFoundAsDouble;
	// Differs from the double flag for 1e39, which fits a double but exceeds float's maximum of
	// about 3.4e38.
	bool bFoundAsFloat;
	double Expected;
};
} // namespace

TEST(FParseTest, ParamMatchesOnlyAWholeDashedToken)
{
	// A match needs one dash, the whole name, then whitespace or the end of the text, so
	// -selftest=1 and --selftest fail. Quoted text is passed over: a switch inside the quotes does
	// not count, one after the closing quote does, and an unclosed quote swallows the rest.
	const FParamCase Cases[] = {
	    {"-selftest", "selftest", true},
	    {"/Game/Maps/Vegas -SelfTest -nostats", "selftest", true},
	    {"\t-offline\n", "offline", true},
	    {"-selftestx", "selftest", false},
	    {"-xselftest", "selftest", false},
	    {"selftest", "selftest", false},
	    {"-selftest=1", "selftest", false},
	    {"--selftest", "selftest", false},
	    {"-ExecCmds=\"-selftest\"", "selftest", false},
	    {"-ExecCmds=\"YorlGoto weapons\" -selftest", "selftest", true},
	    {"-ExecCmds=\"unclosed -selftest", "selftest", false},
	    {"", "selftest", false},
	    {"-selftest", "", false},
	};
	for (const FParamCase& Case : Cases)
	{
		EXPECT_EQ(FParse::Param(Case.Stream, Case.Param), Case.bExpected) << Case.Stream << " / " << Case.Param;
	}
	EXPECT_FALSE(FParse::Param(nullptr, "selftest"));
}

TEST(FParseTest, StringValueStopsAtASeparatorOrTheClosingQuote)
{
	// The name must begin a token, with or without a dash, so -mytrailer=drive is no match. A bare
	// value ends at whitespace or a comma, a quoted one at its closing quote or the end of the
	// text. An empty value still counts as found, and the first of two matches wins.
	const FStringValueCase Cases[] = {
	    {"trailer=drive", true, "drive"},
	    {"-TRAILER=Drive -offline", true, "Drive"},
	    {"-trailer=\"long shot\" -offline", true, "long shot"},
	    {"-trailer=\"unclosed to the end", true, "unclosed to the end"},
	    {"trailer=drive,police", true, "drive"},
	    {"-trailer= -offline", true, ""},
	    {"-trailer=", true, ""},
	    {"-trailer=first -trailer=second", true, "first"},
	    {"-mytrailer=drive", false, ""},
	    {"-xtrailer=drive trailer=police", true, "police"},
	    {"-trailer drive", false, ""},
	    {"", false, ""},
	};
	for (const FStringValueCase& Case : Cases)
	{
		FString Value = "untouched";
		EXPECT_EQ(FParse::Value(Case.Stream, "trailer=", Value), Case.bFound) << Case.Stream;
		EXPECT_TRUE(Value.Equals(Case.bFound ? Case.Expected : "untouched")) << Case.Stream << " -> " << *Value;
	}
	FString Value;
	EXPECT_FALSE(FParse::Value(nullptr, "trailer=", Value));
	EXPECT_FALSE(FParse::Value("-trailer=x", "", Value));
}

TEST(FParseTest, IntValueNeedsAWholeNumberAndSaturates)
{
	constexpr int32 Untouched = 1234;
	// Too large a number is found but saturates: 99999999999 becomes 2147483647. Text left over
	// after the digits refuses the whole value, so 3x does not turn into 3.
	const FIntValueCase Cases[] = {
	    {"-maxframes=3", true, 3},
	    {"-maxframes=+7", true, 7},
	    {"-maxframes=-2", true, -2},
	    {"-maxframes=\"12\"", true, 12},
	    {"-maxframes=2147483647", true, std::numeric_limits<int32>::max()},
	    {"-maxframes=99999999999", true, std::numeric_limits<int32>::max()},
	    {"-maxframes=-99999999999", true, std::numeric_limits<int32>::min()},
	    {"-maxframes=3x", false, Untouched},
	    {"-maxframes=1.5", false, Untouched},
	    {"-maxframes=0x10", false, Untouched},
	    {"-maxframes=", false, Untouched},
	    {"-maxframes=-", false, Untouched},
	    {"-maxframes=+-1", false, Untouched},
	    {"-fixedstep=3", false, Untouched},
	};
	for (const FIntValueCase& Case : Cases)
	{
		int32 Value = Untouched;
		EXPECT_EQ(FParse::Value(Case.Stream, "maxframes=", Value), Case.bFound) << Case.Stream;
		EXPECT_EQ(Value, Case.Expected) << Case.Stream;
	}
}

TEST(FParseTest, RealValueMustBeAFiniteNumberInRange)
{
	constexpr double Untouched = -7.0;
	// Unlike the integers, a real number out of range is refused: 1e999 does not even fit a
	// double.
	const FDoubleValueCase Cases[] = {
	    {"-fixedstep=0.03125", true, true, 0.03125},   {"-fixedstep=+2", true, true, 2.0},
	    {"-fixedstep=-0.5", true, true, -0.5},         {"-fixedstep=1e39", true, false, 1e39},
	    {"-fixedstep=1e999", false, false, Untouched}, {"-fixedstep=1/30", false, false, Untouched},
	    {"-fixedstep=nan", false, false, Untouched},   {"-fixedstep=inf", false, false, Untouched},
	    {"-fixedstep=0.5s", false, false, Untouched},  {"-fixedstep=", false, false, Untouched},
	};
	for (const FDoubleValueCase& Case : Cases)
	{
		double DoubleValue = Untouched;
		EXPECT_EQ(FParse::Value(Case.Stream, "fixedstep=", DoubleValue), Case.bFoundAsDouble) << Case.Stream;
		EXPECT_EQ(DoubleValue, Case.bFoundAsDouble ? Case.Expected : Untouched) << Case.Stream;

		float FloatValue = static_cast<float>(Untouched);
		EXPECT_EQ(FParse::Value(Case.Stream, "fixedstep=", FloatValue), Case.bFoundAsFloat) << Case.Stream;
		// Exact comparison works because 0.03125, 2, -0.5 and the sentinel -7 are all represented
		// exactly in a float.
		EXPECT_EQ(FloatValue, static_cast<float>(Case.bFoundAsFloat ? Case.Expected : Untouched)) << Case.Stream;
	}
}
