/*
 * Checks what a JSON value gives when it is read as some C++ number type or as another JSON type.
 * Numbers mostly come from text through ReadNumberAs; values that JSON text cannot express are
 * built directly in code. A number is fitted to the type asked for, while a value of another JSON
 * type gives that type's default.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// NumberType picks the overload of TryGetNumberField, so parsing and narrowing are tested
// together. A failed read marks the test as failed and still returns, with Number at zero.
template <typename NumberType>
NumberType ReadNumberAs(const char* NumberText)
{
	NumberType Number{};
	EXPECT_TRUE(ReadValidJson(FString("{\"n\":") + NumberText + "}")->TryGetNumberField("n", Number)) << NumberText;
	return Number;
}
} // namespace

TEST(JsonValueTest, NumbersReadIntoIntegersTruncateTowardZeroAndSaturate)
{
	struct FCase
	{
		const char* Text;
		int32 AsInt32;
		int64 AsInt64;
		uint8 AsUint8;
	};
	constexpr int32 Int32Max = std::numeric_limits<int32>::max();
	constexpr int32 Int32Min = std::numeric_limits<int32>::min();
	constexpr int64 Int64Max = std::numeric_limits<int64>::max();
	constexpr int64 Int64Min = std::numeric_limits<int64>::min();
	// Values out of range stop at the nearest bound: 2500 as uint8 gives 255 and -2.9 gives 0.
	// 9007199254740993 is 2^53 + 1, which a double cannot hold, so even the int64 column expects
	// 9007199254740992.
	const FCase Cases[] = {
	    {"2500", 2500, 2500, 255},
	    {"2.9", 2, 2, 2},
	    {"-2.9", -2, -2, 0},
	    {"-0.5", 0, 0, 0},
	    {"2147483647", Int32Max, 2147483647, 255},
	    {"2147483648", Int32Max, 2147483648, 255},
	    {"-2147483649", Int32Min, -2147483649, 0},
	    {"9007199254740993", Int32Max, 9007199254740992, 255},
	    {"9223372036854775807", Int32Max, Int64Max, 255},
	    {"18446744073709551615", Int32Max, Int64Max, 255},
	    {"99999999999999999999999", Int32Max, Int64Max, 255},
	    {"-9223372036854775808", Int32Min, Int64Min, 0},
	    {"-1e300", Int32Min, Int64Min, 0},
	    {"1e300", Int32Max, Int64Max, 255},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ReadNumberAs<int32>(Case.Text), Case.AsInt32) << Case.Text;
		EXPECT_EQ(ReadNumberAs<int64>(Case.Text), Case.AsInt64) << Case.Text;
		EXPECT_EQ(ReadNumberAs<uint8>(Case.Text), Case.AsUint8) << Case.Text;
		EXPECT_EQ(ReadValidJson(FString("{\"n\":") + Case.Text + "}")->GetIntegerField("n"), Case.AsInt32) << Case.Text;
	}
	// As a double this text rounds up to 2^64, one more than a uint64 can hold, and saturation
	// brings it back to the maximum.
	EXPECT_EQ(ReadNumberAs<uint64>("18446744073709551615"), std::numeric_limits<uint64>::max());
	EXPECT_EQ(ReadNumberAs<float>("1e300"), std::numeric_limits<float>::max());
}

// Only code can store these; they read as every other conversion of the game reads them.
TEST(JsonValueTest, NonFiniteNumbersReadAsZeroOrTheirBound)
{
	constexpr double Infinity = std::numeric_limits<double>::infinity();
	struct FCase
	{
		double Number;
		int32 AsInt32;
		double AsDouble;
	};
	// NaN has no nearest bound and becomes 0; the infinities stop at the largest finite values,
	// also when read as double.
	const FCase Cases[] = {
	    {std::numeric_limits<double>::quiet_NaN(), 0, 0.0},
	    {Infinity, std::numeric_limits<int32>::max(), std::numeric_limits<double>::max()},
	    {-Infinity, std::numeric_limits<int32>::min(), std::numeric_limits<double>::lowest()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Number);
		const FJsonValueNumber Value(Case.Number);
		// No row expects 5, so a call that returned true without storing anything would show.
		int32 Integer = 5;
		EXPECT_TRUE(Value.TryGetNumber(Integer));
		EXPECT_EQ(Integer, Case.AsInt32);
		EXPECT_EQ(Value.AsNumber(), Case.AsDouble);
	}
}

TEST(JsonValueTest, AsFunctionsGiveDefaultsForOtherTypes)
{
	// Looks like a number on purpose: a string is not parsed, so "12" still reads as 0.
	const FJsonValueString Text("12");
	EXPECT_EQ(Text.AsNumber(), 0.0);
	EXPECT_FALSE(Text.AsBool());
	EXPECT_TRUE(Text.AsArray().IsEmpty());
	ASSERT_TRUE(Text.AsObject().IsValid());
	EXPECT_TRUE(Text.AsObject()->Values.IsEmpty());
	EXPECT_EQ(FJsonValueNumber(4).AsString(), "");
	// The type stays Object although there is no object inside, so Type alone does not tell the
	// two apart.
	EXPECT_EQ(FJsonValueObject(nullptr).Type, EJson::Object);
	EXPECT_TRUE(FJsonValueObject(nullptr).AsObject()->Values.IsEmpty());
}
