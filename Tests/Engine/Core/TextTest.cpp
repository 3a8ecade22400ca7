/*
 * Checks how numbers and strings turn into display text under the current culture. The fixture
 * makes English current before each test and puts the earlier culture back afterwards, so a test
 * may switch cultures without upsetting later ones. Most cases are table rows fed to
 * FText::AsNumber and compared through ExpectText.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
class FTextTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Saved = FCulture::GetCurrent();
		FCulture::SetCurrent(FCulture::English());
	}
	void TearDown() override { FCulture::SetCurrent(Saved); }

	static void ExpectText(const FText& Actual, const char* Expected)
	{
		EXPECT_TRUE(Actual.ToString().Equals(Expected)) << *Actual.ToString() << " != " << Expected;
	}

	FCulture Saved;
};
} // namespace

TEST_F(FTextTest, WholeNumbersAreGroupedByThreeInEnglish)
{
	struct FCase
	{
		int64 Number;
		const char* Expected;
	};
	const FCase Cases[] = {
	    {0, "0"},
	    {7, "7"},
	    {999, "999"},
	    {1000, "1,000"},
	    {1250, "1,250"},
	    {100000, "100,000"},
	    {1234567, "1,234,567"},
	    {-1, "-1"},
	    {-999, "-999"},
	    {-1500, "-1,500"},
	    {-1234567, "-1,234,567"},
	    {INT64_MAX, "9,223,372,036,854,775,807"},
	    {INT64_MIN, "-9,223,372,036,854,775,808"},
	};
	for (const FCase& Case : Cases)
	{
		ExpectText(FText::AsNumber(Case.Number), Case.Expected);
	}
	// The overloads must not pass through one signed type: UINT64_MAX does not fit in an int64.
	ExpectText(FText::AsNumber(INT32_MIN), "-2,147,483,648");
	ExpectText(FText::AsNumber(UINT64_MAX), "18,446,744,073,709,551,615");
	ExpectText(FText::AsNumber(static_cast<uint8>(200)), "200");
}

TEST_F(FTextTest, FractionalNumbersKeepAtMostThreeDigits)
{
	struct FCase
	{
		double Number;
		const char* Expected;
	};
	// 0.1239 rounds up to 0.124, and -0.0001 rounds to zero and loses its minus sign.
	const FCase Cases[] = {
	    {2.0, "2"},        {1234.5, "1,234.5"}, {-1234.25, "-1,234.25"},
	    {0.1239, "0.124"}, {-0.0001, "0"},      {1e9, "1,000,000,000"},
	};
	for (const FCase& Case : Cases)
	{
		ExpectText(FText::AsNumber(Case.Number), Case.Expected);
	}
}

TEST_F(FTextTest, GroupingFollowsTheCurrentCulture)
{
	FCulture Dotted;
	Dotted.GroupSeparator = ".";
	Dotted.DecimalSeparator = ",";
	FCulture TwoAfterThree;
	// Sizes count from the decimal point and the last one repeats: 1234567 splits into 567, then
	// 34, then 12.
	TwoAfterThree.GroupSizes = {3, 2};
	FCulture Ungrouped;
	// No sizes means no separators.
	Ungrouped.GroupSizes = {};

	struct FCase
	{
		const FCulture& Culture;
		const char* Whole;
		const char* Fraction;
	};
	const FCase Cases[] = {
	    {Dotted, "-1.234.567", "1.234,5"},
	    {TwoAfterThree, "-12,34,567", "1,234.5"},
	    {Ungrouped, "-1234567", "1234.5"},
	};
	for (const FCase& Case : Cases)
	{
		FCulture::SetCurrent(Case.Culture);
		ExpectText(FText::AsNumber(-1234567), Case.Whole);
		ExpectText(FText::AsNumber(1234.5), Case.Fraction);
	}
}

TEST_F(FTextTest, PlainLocalesReadAsEnglishAndUnknownOnesAreRefused)
{
	for (const char* Plain : {"C", "POSIX", "C.UTF-8"})
	{
		FCulture Culture;
		// A wrong value set beforehand proves that FromLocale overwrites the culture it is given.
		Culture.GroupSeparator = "?";
		ASSERT_TRUE(FCulture::FromLocale(Plain, Culture)) << Plain;
		EXPECT_TRUE(Culture.GroupSeparator.Equals(","));
		EXPECT_EQ(Culture.GroupSizes, TArray<int32>({3}));
	}
	FCulture Unknown;
	EXPECT_FALSE(FCulture::FromLocale("xx_NOWHERE.UTF-8", Unknown));
}

TEST_F(FTextTest, StringsPassThroughUnchanged)
{
	// The digits inside a plain string are not regrouped, and the two-byte UTF-8 dot survives.
	ExpectText(FText::FromString("$1,250 \xC2\xB7 ok"), "$1,250 \xC2\xB7 ok");
	EXPECT_TRUE(FText().IsEmpty());
}
