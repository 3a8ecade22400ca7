/*
 * Checks the exact text the writer produces for numbers, for strings and for the two layouts,
 * condensed and pretty. Most cases build a small object in code and compare its text; the number
 * tests also read the text back, since the shortest form must still give the same double.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The text of {"n": Number}.
FString WriteNumber(double Number)
{
	const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetNumberField("n", Number);
	return WriteJson(Object);
}
} // namespace

TEST(JsonWriterTest, WholeNumbersHaveNoFractionAndOthersTheirShortestForm)
{
	struct FCase
	{
		double Number;
		const char* Text;
	};
	// Negative zero loses its sign. 0.1 + 0.2 needs all 17 digits, as a shorter text would read
	// back as another double. JSON has no form for NaN or infinity, so they become null and do not
	// come back as numbers.
	const FCase Cases[] = {
	    {2500.0, "2500"},
	    {-3.0, "-3"},
	    {0.0, "0"},
	    {-0.0, "0"},
	    {1e15, "1000000000000000"},
	    {9007199254740991.0, "9007199254740991"},
	    {0.5, "0.5"},
	    {-2.25, "-2.25"},
	    {0.1, "0.1"},
	    {0.1 + 0.2, "0.30000000000000004"},
	    {1e-7, "1e-07"},
	    {1e300, "1e+300"},
	    {std::numeric_limits<double>::quiet_NaN(), "null"},
	    {std::numeric_limits<double>::infinity(), "null"},
	    {-std::numeric_limits<double>::infinity(), "null"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(WriteNumber(Case.Number).ToStdString(), std::string("{\"n\":") + Case.Text + "}") << Case.Number;
	}
}

TEST(JsonWriterTest, WrittenNumbersReadBackExactly)
{
	// Includes both ends of the range: -5e-324 is the subnormal nearest to zero and
	// 1.7976931348623157e308 the largest finite double. The literal 9007199254740993.0 is already
	// rounded to 9007199254740992 by C++, and that is the number compared.
	for (const double Number : {0.1 + 0.2, 1e300, -5e-324, 123456.789, 9007199254740993.0, 1.7976931348623157e308})
	{
		EXPECT_EQ(ReadValidJson(WriteNumber(Number))->GetNumberField("n"), Number) << WriteNumber(Number).ToStdString();
	}
}

TEST(JsonWriterTest, TextIsEscapedAndKeptAsUtf8)
{
	struct FCase
	{
		const char* Value;
		const char* Written;
	};
	// The slash needs no escape. Control characters without a short form get four lower-case hex
	// digits. The byte FF cannot occur in UTF-8 and is replaced by U+FFFD, the three bytes EF BF
	// BD, so the output stays valid.
	const FCase Cases[] = {
	    {"plain", "plain"},
	    {"say \"hi\"", "say \\\"hi\\\""},
	    {"back\\slash/", "back\\\\slash/"},
	    {"tab\tline\nfeed\rform\fbell\b", "tab\\tline\\nfeed\\rform\\fbell\\b"},
	    {"\x01\x1F", "\\u0001\\u001f"},
	    {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
	    {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
		// The text serves as both name and value, because both must follow the same escaping
		// rules.
		Object->SetStringField(Case.Value, Case.Value);
		const std::string Written = std::string("\"") + Case.Written + "\"";
		EXPECT_EQ(WriteJson(Object).ToStdString(), "{" + Written + ":" + Written + "}") << Case.Value;
	}
}

TEST(JsonWriterTest, PrettyLayoutPutsEachItemOnItsOwnTabIndentedLine)
{
	const TSharedPtr<FJsonObject> Object = ReadValidJson(
	    "{\"event\":\"start\",\"properties\":{\"os\":\"linux\",\"list\":[1,true]},\"empty\":[],\"none\":{}}");
	// Empty arrays and objects stay closed on their line, with no line break between the brackets.
	EXPECT_EQ(WriteJson<TPrettyJsonPrintPolicy>(Object), "{\n"
	                                                     "\t\"event\": \"start\",\n"
	                                                     "\t\"properties\": {\n"
	                                                     "\t\t\"os\": \"linux\",\n"
	                                                     "\t\t\"list\": [\n"
	                                                     "\t\t\t1,\n"
	                                                     "\t\t\ttrue\n"
	                                                     "\t\t]\n"
	                                                     "\t},\n"
	                                                     "\t\"empty\": [],\n"
	                                                     "\t\"none\": {}\n"
	                                                     "}");
	EXPECT_EQ(WriteJson<TPrettyJsonPrintPolicy>(MakeShared<FJsonObject>()), "{}");
}
