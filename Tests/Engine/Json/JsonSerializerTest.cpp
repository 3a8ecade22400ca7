/*
 * Checks which texts the reader accepts and which it refuses, and that an accepted document
 * survives the way through an object and back to text. Refused texts go through ReadJson while the
 * log is captured: the caller's object must stay as it was, and a single warning must tell where
 * the fault is without quoting the content. The nesting limit and a null object given to the
 * writer come last.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

TEST(JsonSerializerTest, DocumentReadsAndWritesBackUnchanged)
{
	// Already in the condensed writer's own form, without blanks between items and with numbers at
	// their shortest. Another valid spelling of the same data would read well but not write back
	// the same.
	const FString Text = "{\"id\":\"zaziroradoz\",\"size\":256,\"tax\":0.125,\"open\":true,\"closed\":false,"
	                     "\"owner\":null,\"tiles\":[0,1,[2,{}],-7],\"spawn\":{\"x\":120.5,\"tags\":[]},"
	                     "\"note\":\"line\\nbreak \\\"quoted\\\" back\\\\slash \\u0001\"}";
	EXPECT_EQ(WriteJson(ReadValidJson(Text)).ToStdString(), Text.ToStdString());
}

TEST(JsonSerializerTest, ValuesReadWithTheirTypes)
{
	const TSharedPtr<FJsonObject> Object =
	    ReadValidJson("{\"s\":\"text\",\"n\":-2.5,\"b\":true,\"z\":null,\"a\":[1,\"two\"],\"o\":{\"k\":3}}");
	EXPECT_EQ(Object->GetStringField("s"), "text");
	EXPECT_EQ(Object->GetNumberField("n"), -2.5);
	EXPECT_TRUE(Object->GetBoolField("b"));
	EXPECT_TRUE(Object->HasTypedField<EJson::Null>("z"));
	const TArray<TSharedPtr<FJsonValue>>& Array = Object->GetArrayField("a");
	ASSERT_EQ(Array.Num(), 2);
	EXPECT_EQ(Array[0]->AsNumber(), 1.0);
	EXPECT_EQ(Array[1]->AsString(), "two");
	EXPECT_EQ(Object->GetObjectField("o")->GetIntegerField("k"), 3);
}

TEST(JsonSerializerTest, RepeatedFieldKeepsTheLastValueInTheFirstPlace)
{
	// "CASH" counts as a repeat of "cash", so 3 replaces 1 while the first spelling and place are
	// kept.
	EXPECT_EQ(WriteJson(ReadValidJson("{\"cash\":1,\"ammo\":2,\"CASH\":3}")), "{\"cash\":3,\"ammo\":2}");
}

TEST(JsonSerializerTest, UnicodeEscapesReadAsUtf8)
{
	struct FCase
	{
		const char* Escaped;
		const char* Utf8;
	};
	// Hex digits may be in either case. A surrogate pair becomes one character: d83d and de00
	// together give U+1F600, four bytes in UTF-8. The last row holds raw UTF-8, which passes
	// through unchanged.
	const FCase Cases[] = {
	    {"\\u0041", "A"},
	    {"\\u00e9", "\xC3\xA9"},
	    {"\\u20AC", "\xE2\x82\xAC"},
	    {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},
	    {"\xC3\xA9", "\xC3\xA9"},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedPtr<FJsonObject> Object = ReadValidJson(FString("{\"name\":\"") + Case.Escaped + "\"}");
		EXPECT_EQ(Object->GetStringField("name").ToStdString(), Case.Utf8) << Case.Escaped;
	}
}

TEST(JsonSerializerTest, MalformedTextIsRefusedWithOneLogLineAndLeavesTheOutputAlone)
{
	// These are std::string because one row ends in a zero byte, kept by giving the length: seven
	// characters of valid JSON and the zero make 8. The array, string, number and null near the
	// end are valid JSON, but not objects.
	const std::string Cases[] = {
	    "",
	    "   ",
	    "{",
	    "{\"a\":1,}",
	    "{\"a\":[1,2,]}",
	    "{\"a\" 1}",
	    "{'a':1}",
	    "{a:1}",
	    "{\"a\":1}}",
	    "{\"a\":1} trailing",
	    "{\"a\":01}",
	    "{\"a\":NaN}",
	    "{\"a\":1e400}",
	    "{\"a\":\"\\x\"}",
	    "{\"a\":\"\\u12\"}",
	    "{\"a\":\"\\ud800\"}",
	    "{\"a\":\"raw\nline\"}",
	    "{\"a\":\"\xFF\"}",
	    "{\"a\":\"\xC3\"}",
	    "{/* comment */}",
	    std::string("{\"a\":1}\0", 8),
	    "[1,2]",
	    "\"text\"",
	    "42",
	    "null",
	};
	for (const std::string& Text : Cases)
	{
		const TSharedPtr<FJsonObject> Before = MakeShared<FJsonObject>();
		// Shares the object of Before, so the comparison after the call shows whether the reader
		// put another object or null in its place.
		TSharedPtr<FJsonObject> Object = Before;
		FCapturedLog Log;
		EXPECT_FALSE(ReadJson(FString(Text), Object)) << Text;
		EXPECT_EQ(Object, Before) << Text;
		ASSERT_EQ(Log.Lines.Num(), 1) << Text;
		EXPECT_TRUE(Log.Lines[0].StartsWith("LogJson: Warning: Cannot read JSON: ")) << *Log.Lines[0];
	}
}

TEST(JsonSerializerTest, LogLineNamesThePlaceOfTheFaultButNotTheTextRead)
{
	struct FCase
	{
		const char* Text;
		const char* Place;
	};
	// The place is where reading had to stop: in the first row the brace in column 9, where the
	// "e" of "true" was due, and in the second the "q" after the backslash. The number out of
	// range is placed by byte instead of line and column.
	const FCase Cases[] = {
	    {"{\n\"a\": tru}", "line 2, column 9"},
	    {"{\"password\":\"hunter2\\q\"}", "line 1, column 22"},
	    {"{\"password\":\"hunter2\u0001\"}", "line 1, column 21"},
	    {"{\"password\":1e999}", "byte 17"},
	};
	for (const FCase& Case : Cases)
	{
		TSharedPtr<FJsonObject> Object;
		FCapturedLog Log;
		ReadJson(Case.Text, Object);
		ASSERT_EQ(Log.Lines.Num(), 1);
		EXPECT_TRUE(Log.Lines[0].Contains(Case.Place)) << *Log.Lines[0];
		EXPECT_FALSE(Log.Lines[0].Contains("hunter2")) << *Log.Lines[0];
	}
}

namespace
{
// An object whose field "a" holds arrays nested Depth - 1 deep, so that Depth arrays and objects are open at once.
FString NestedDocument(int32 Depth)
{
	// The outer object takes one level itself: a Depth of 3 gives {"a":[[]]}.
	const int32 Arrays = Depth - 1;
	return FString("{\"a\":") + FString(std::string(static_cast<size_t>(Arrays), '[')) +
	       FString(std::string(static_cast<size_t>(Arrays), ']')) + "}";
}
} // namespace

TEST(JsonSerializerTest, NestingIsRefusedBeyondTheLimit)
{
	TSharedPtr<FJsonObject> Object;
	EXPECT_TRUE(ReadJson(NestedDocument(FJsonSerializer::MaxDepth), Object));
	// One level too many tests the exact limit; a million must end in the same refusal, not in an
	// exhausted stack.
	for (const int32 Depth : {FJsonSerializer::MaxDepth + 1, 1000000})
	{
		FCapturedLog Log;
		EXPECT_FALSE(ReadJson(NestedDocument(Depth), Object)) << Depth;
		ASSERT_EQ(Log.Lines.Num(), 1);
		// The limit is spelled out here, so this text has to change together with MaxDepth.
		EXPECT_TRUE(Log.Lines[0].Contains("nest deeper than 512")) << *Log.Lines[0];
	}
}

TEST(JsonSerializerTest, SerializeRefusesANullObject)
{
	FString Out = "kept";
	// A null object at the top is an error and writes nothing, whereas a null object inside a
	// field is written as null.
	EXPECT_FALSE(FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(), TJsonWriterFactory<>::Create(&Out)));
	EXPECT_EQ(Out, "kept");
}
