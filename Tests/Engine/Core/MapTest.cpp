/*
 * Checks that the map keeps insertion order, finds string keys in any letter case and hands out
 * default values for missing keys. The fixture fills a map with four mixed-case keys whose values
 * record their order, and the helpers copy keys and values out by iteration so that a test can
 * compare the whole sequence after each change.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
TArray<FString> KeysOf(const TMap<FString, int32>& Map)
{
	TArray<FString> Keys;
	for (const auto& Pair : Map)
	{
		Keys.Add(Pair.Key);
	}
	return Keys;
}

TArray<int32> ValuesOf(const TMap<FString, int32>& Map)
{
	TArray<int32> Values;
	for (const auto& Pair : Map)
	{
		Values.Add(Pair.Value);
	}
	return Values;
}

// Keys compared exactly, since FString equality would hide a changed spelling.
void ExpectKeys(const TMap<FString, int32>& Map, const TArray<FString>& Expected)
{
	const TArray<FString> Keys = KeysOf(Map);
	// ASSERT_EQ leaves this helper on a mismatch, before the loop could index past the shorter
	// array, but the calling test carries on.
	ASSERT_EQ(Keys.Num(), Expected.Num());
	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		EXPECT_TRUE(Keys[Index].Equals(Expected[Index])) << *Keys[Index] << " at " << Index;
	}
}

class TMapTest : public testing::Test
{
protected:
	void SetUp() override
	{
		for (const char* Key : {"vegas", "Zaziroradoz", "alpha", "Mid"})
		{
			// Num() is evaluated before Add runs, so the keys get the values 1 to 4. They are not
			// in alphabetical order, so a sorting map would fail the order tests.
			Map.Add(Key, Map.Num() + 1);
		}
	}

	TMap<FString, int32> Map;
};
} // namespace

TEST_F(TMapTest, IteratesInInsertionOrder)
{
	ExpectKeys(Map, {"vegas", "Zaziroradoz", "alpha", "Mid"});
	EXPECT_EQ(ValuesOf(Map), TArray<int32>({1, 2, 3, 4}));
}

TEST_F(TMapTest, AddOfAnExistingKeyReplacesTheValueInPlace)
{
	// The same key in another case: the entry keeps its place and its first spelling, and only the
	// value goes from 2 to 20.
	Map.Add("ZAZIRORADOZ", 20);
	EXPECT_EQ(Map.Num(), 4);
	ExpectKeys(Map, {"vegas", "Zaziroradoz", "alpha", "Mid"});
	EXPECT_EQ(ValuesOf(Map), TArray<int32>({1, 20, 3, 4}));
}

TEST_F(TMapTest, RemoveKeepsTheOrderOfTheRest)
{
	EXPECT_EQ(Map.Remove("VEGAS"), 1);
	EXPECT_EQ(Map.Remove("missing"), 0);
	ExpectKeys(Map, {"Zaziroradoz", "alpha", "Mid"});
	// A key added again after removal goes to the end, not back to its old place.
	Map.Add("vegas", 9);
	ExpectKeys(Map, {"Zaziroradoz", "alpha", "Mid", "vegas"});
	// Mid has moved up one place since the removal, and lookup must still reach its value.
	EXPECT_EQ(Map.FindRef("Mid"), 4);
	EXPECT_EQ(Map.FindRef("vegas"), 9);
}

TEST_F(TMapTest, KeysAreFoundInAnyCase)
{
	struct FCase
	{
		const char* Key;
		bool bPresent;
		int32 Value;
	};
	const FCase Cases[] = {
	    {"VEGAS", true, 1}, {"zazIRORADOZ", true, 2}, {"Alpha", true, 3}, {"alph", false, 0}, {"", false, 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Key);
		EXPECT_EQ(Map.Contains(Case.Key), Case.bPresent);
		const int32* Found = Map.Find(Case.Key);
		EXPECT_EQ(Found != nullptr, Case.bPresent);
		EXPECT_EQ(Map.FindRef(Case.Key), Case.Value);
	}
}

TEST_F(TMapTest, FindOrAddAppendsADefaultOnlyWhenMissing)
{
	// Finds "alpha" despite the case, so 3 + 10 = 13. "new" is missing, starts at 0 and becomes 5.
	Map.FindOrAdd("ALPHA") += 10;
	Map.FindOrAdd("new") += 5;
	ExpectKeys(Map, {"vegas", "Zaziroradoz", "alpha", "Mid", "new"});
	EXPECT_EQ(ValuesOf(Map), TArray<int32>({1, 2, 13, 4, 5}));

	TArray<FString> Keys;
	EXPECT_EQ(Map.GetKeys(Keys), 5);
	EXPECT_TRUE(Keys[4].Equals("new"));
}

TEST(TMapValueTest, FindRefOfAMissingKeyIsADefaultValue)
{
	TMap<FString, FString> Names;
	Names.Add("a", "Alpha");
	EXPECT_TRUE(Names.FindRef("A").Equals("Alpha"));
	EXPECT_TRUE(Names.FindRef("b").IsEmpty());
	// The failed lookup of "b" must not have added an entry.
	EXPECT_EQ(Names.Num(), 1);
}
