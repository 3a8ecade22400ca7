/*
 * Checks that a TSet of strings ignores letter case and keeps its order through a removal.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(TSetTest, KeepsInsertionOrderAndTheFirstSpelling)
{
	TSet<FString> Owned;
	for (const char* Id : {"zaz#3", "vegas#1", "ZAZ#3", "alpha#2"})
	{
		Owned.Add(Id);
	}
	EXPECT_EQ(Owned.Num(), 3);
	EXPECT_TRUE(Owned.Contains("Vegas#1"));
	EXPECT_TRUE(Owned.Find("zaz#3")->Equals("zaz#3"));

	EXPECT_EQ(Owned.Remove("VEGAS#1"), 1);
	EXPECT_EQ(Owned.Remove("VEGAS#1"), 0);
	// Joins at the end instead of filling the place vegas#1 left.
	Owned.Add("beta#9");
	EXPECT_EQ(Owned.Array(), TArray<FString>({"zaz#3", "alpha#2", "beta#9"}));
}
