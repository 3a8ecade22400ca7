/*
 * Checks how GConfig parses an ini file, converts its values and keeps them in memory. Each test
 * writes a game ini into a temporary project folder and reads it back through the global GConfig,
 * which loads the file at the first request and then answers from memory. Because GConfig and the
 * project folder are shared by the whole process, the fixture resets both around each test.
 * Captured log lines show which input led to warnings.
 */
#include "ConfigCacheIni.h"

#include "LogCapture.h"
#include "Paths.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* CharacterSection = "/Script/VellicorHD.YorlCharacter";

// A project folder of its own, whose Config/DefaultGame.ini each test writes.
class FConfigCacheIniTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FPaths::SetProjectDir(FString(Folder.Path()));
		// Drops settings remembered from an earlier test, so the first request reads this test's
		// folder.
		GConfig->Reset();
	}
	void TearDown() override
	{
		// Runs while Folder still exists, since members are destroyed only after TearDown; later
		// tests then find neither old settings nor a path to a deleted folder.
		GConfig->Reset();
		FPaths::SetProjectDir("");
	}

	void WriteGameIni(std::string_view Text) { Folder.Write("Config/DefaultGame.ini", Text); }

	FTemporaryFolder Folder;
	FLogCapture Log;
};

struct FStringCase
{
	const char* Section;
	const char* Key;
	bool bFound;
	// For a setting that is not found, this is the text Value held before the call.
	const char* Expected;
};
} // namespace

TEST_F(FConfigCacheIniTest, ReadsSettingsBySectionAndKeyIgnoringCase)
{
	// Covers a leading byte order mark, both kinds of line ending and blanks around names and
	// values. Quotes keep inner blanks, a value starts after the first '=' so the URL keeps its
	// second one, a semicolon starts a comment only at the beginning of a line, and of two equal
	// keys the later one wins, here -45.
	WriteGameIni("\xEF\xBB\xBF; the game's settings\r\n"
	             "# also a comment\r\n"
	             "[/Script/VellicorHD.YorlCharacter]\r\n"
	             "MeshPath=\"/Game/Characters/Hero\"\r\n"
	             "  MeshYaw = -90  \r\n"
	             "Padded=\"  kept  \"\r\n"
	             "Empty=\r\n"
	             "Url=http://localhost/?a=b\r\n"
	             "meshyaw=-45\r\n"
	             "\r\n"
	             "[ Analytics ]\n"
	             "Endpoint=\n"
	             "Key=Value ; not a comment\n");
	const FStringCase Cases[] = {
	    {CharacterSection, "MeshPath", true, "/Game/Characters/Hero"},
	    {"/script/vellicorhd.yorlcharacter", "MESHPATH", true, "/Game/Characters/Hero"},
	    {CharacterSection, "MeshYaw", true, "-45"},
	    {CharacterSection, "Padded", true, "  kept  "},
	    {CharacterSection, "Empty", true, ""},
	    {CharacterSection, "Url", true, "http://localhost/?a=b"},
	    {"Analytics", "Endpoint", true, ""},
	    {"Analytics", "Key", true, "Value ; not a comment"},
	    {CharacterSection, "Missing", false, "untouched"},
	    {"Missing", "MeshPath", false, "untouched"},
	};
	for (const FStringCase& Case : Cases)
	{
		// Set anew for each case, so a failed lookup that writes to the output shows up.
		FString Value = "untouched";
		EXPECT_EQ(GConfig->GetString(Case.Section, Case.Key, Value, GGameIni), Case.bFound) << Case.Key;
		EXPECT_TRUE(Value.Equals(Case.Expected)) << Case.Key << ": " << *Value;
	}
	EXPECT_EQ(Log.Lines.Num(), 0);
}

TEST_F(FConfigCacheIniTest, TypedGettersConvertTheWholeValueOrLeaveTheOutput)
{
	WriteGameIni("[S]\nYaw=-90\nScale=1.5\nHuge=99999999999\nOn=Yes\nOff=off\nWord=maybe\nBadInt=12px\n");
	int32 Int = 7;
	float Float = 7.f;
	bool bBool = false;

	EXPECT_TRUE(GConfig->GetInt("S", "Yaw", Int, GGameIni));
	EXPECT_EQ(Int, -90);
	// A whole number too large for int32 is clamped to the maximum rather than refused.
	EXPECT_TRUE(GConfig->GetInt("S", "Huge", Int, GGameIni));
	EXPECT_EQ(Int, 2147483647);
	// Back to a known value, to show that neither refused text changes it: 1.5 is not a whole
	// number and 12px has trailing letters.
	Int = 7;
	EXPECT_FALSE(GConfig->GetInt("S", "Scale", Int, GGameIni));
	EXPECT_FALSE(GConfig->GetInt("S", "BadInt", Int, GGameIni));
	EXPECT_EQ(Int, 7);

	EXPECT_TRUE(GConfig->GetFloat("S", "Scale", Float, GGameIni));
	EXPECT_EQ(Float, 1.5f);
	EXPECT_TRUE(GConfig->GetFloat("S", "Yaw", Float, GGameIni));
	EXPECT_EQ(Float, -90.f);
	EXPECT_FALSE(GConfig->GetFloat("S", "Word", Float, GGameIni));
	EXPECT_EQ(Float, -90.f);

	EXPECT_TRUE(GConfig->GetBool("S", "On", bBool, GGameIni));
	EXPECT_TRUE(bBool);
	EXPECT_TRUE(GConfig->GetBool("S", "Off", bBool, GGameIni));
	EXPECT_FALSE(bBool);
	EXPECT_FALSE(GConfig->GetBool("S", "Word", bBool, GGameIni));
	EXPECT_FALSE(bBool);
}

TEST_F(FConfigCacheIniTest, BadLinesAreSkippedWithAWarningNamingTheLineButNotItsText)
{
	WriteGameIni("Orphan=secret-one\n"     // 1: before any section
	             "[Good]\n"                // 2
	             "Kept=1\n"                // 3
	             "just words secret-two\n" // 4: no '='
	             "=secret-three\n"         // 5: no key
	             "Open=\"secret-four\n"    // 6: quote never closed
	             "[]\n"                    // 7: no name
	             "Lost=2\n"                // 8: outside any section again
	             "[Broken\n"               // 9: no closing bracket
	             "[Good]\n"                // 10
	             "Later=3\n");             // 11
	// Finding both Kept and Later shows that a section opened twice is merged and that reading
	// goes on after bad lines.
	FString Value;
	EXPECT_TRUE(GConfig->GetString("Good", "Kept", Value, GGameIni));
	EXPECT_TRUE(GConfig->GetString("Good", "Later", Value, GGameIni));
	EXPECT_FALSE(GConfig->GetString("Good", "Open", Value, GGameIni));
	EXPECT_FALSE(GConfig->GetString("Good", "Lost", Value, GGameIni));

	const int32 BadLines[] = {1, 4, 5, 6, 7, 8, 9};
	// Must hold before the loop, which uses the log index to read BadLines. Four lookups still
	// give one warning per bad line, in file order.
	ASSERT_EQ(Log.Lines.Num(), static_cast<int32>(std::size(BadLines)));
	for (int32 Index = 0; Index < Log.Lines.Num(); ++Index)
	{
		EXPECT_TRUE(Log.Lines[Index].Contains(FString::Printf("DefaultGame.ini:%d:", BadLines[Index])))
		    << *Log.Lines[Index];
	}
	// Values may be private, so a warning gives the file and line number without the text.
	EXPECT_FALSE(Log.AnyLineContains("secret"));
}

TEST_F(FConfigCacheIniTest, MissingFileHasNoSettingsAndAFileIsReadOnce)
{
	FString Value = "untouched";
	EXPECT_FALSE(GConfig->GetString("S", "Key", Value, GGameIni));
	EXPECT_TRUE(Value.Equals("untouched"));

	WriteGameIni("[S]\nKey=first\n");
	// The earlier failed lookup is remembered too: the new file stays unseen until Reset.
	EXPECT_FALSE(GConfig->GetString("S", "Key", Value, GGameIni));
	GConfig->Reset();
	EXPECT_TRUE(GConfig->GetString("S", "Key", Value, GGameIni));
	WriteGameIni("[S]\nKey=second\n");
	EXPECT_TRUE(GConfig->GetString("S", "Key", Value, GGameIni));
	EXPECT_TRUE(Value.Equals("first"));
	EXPECT_EQ(Log.Lines.Num(), 0);
}
