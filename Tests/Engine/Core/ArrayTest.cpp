/*
 * Pins down how TArray removes, searches, resizes and sorts, including the index or count that
 * calls return. With FString elements, Find and AddUnique ignore letter case.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(TArrayTest, RemovalsKeepTheOrderOfTheRest)
{
	TArray<int32> Numbers = {5, 1, 4, 1, 3, 1};
	EXPECT_EQ(Numbers.RemoveAll([](int32 N) { return N > 3; }), 2);
	EXPECT_EQ(Numbers, TArray<int32>({1, 1, 3, 1}));
	// Remove takes out every equal element, not just the first, and returns how many went.
	EXPECT_EQ(Numbers.Remove(1), 3);
	EXPECT_EQ(Numbers, TArray<int32>({3}));

	TArray<FString> Weapons = {"pistol", "SMG", "rifle"};
	Weapons.RemoveAt(0);
	Weapons.Insert("fists", 0);
	EXPECT_EQ(Weapons, TArray<FString>({"fists", "SMG", "rifle"}));
	// SMG already matches, so its index 1 comes back and nothing is added; knife is new and lands
	// at 3.
	EXPECT_EQ(Weapons.AddUnique("smg"), 1);
	EXPECT_EQ(Weapons.AddUnique("knife"), 3);
}

TEST(TArrayTest, SearchesReportNothingFoundClearly)
{
	TArray<FString> Ids = {"a", "B", "c"};
	EXPECT_EQ(Ids.Find("b"), 1);
	EXPECT_EQ(Ids.Find("z"), INDEX_NONE);
	EXPECT_EQ(Ids.IndexOfByPredicate([](const FString& Id) { return Id == "C"; }), 2);
	EXPECT_EQ(Ids.IndexOfByPredicate([](const FString&) { return false; }), INDEX_NONE);
	EXPECT_EQ(Ids.FindByPredicate([](const FString&) { return false; }), nullptr);
	EXPECT_TRUE(Ids.ContainsByPredicate([](const FString& Id) { return Id.Equals("B"); }));
	EXPECT_FALSE(Ids.IsValidIndex(3));
	EXPECT_FALSE(Ids.IsValidIndex(-1));
	EXPECT_TRUE(Ids.Last().Equals("c"));
}

TEST(TArrayTest, SizingPadsWithZerosAndCuts)
{
	TArray<uint8> Tiles = {1, 3};
	Tiles.SetNumZeroed(5);
	EXPECT_EQ(Tiles, TArray<uint8>({1, 3, 0, 0, 0}));
	Tiles.SetNumZeroed(1);
	EXPECT_EQ(Tiles, TArray<uint8>({1}));
	// A negative size acts as zero.
	Tiles.SetNum(-4);
	EXPECT_TRUE(Tiles.IsEmpty());
	Tiles.Init(7, 3);
	EXPECT_EQ(Tiles, TArray<uint8>({7, 7, 7}));
}

TEST(TArrayTest, SortTakesAPredicate)
{
	TArray<int32> Numbers = {3, 1, 2};
	// The predicate says whether A goes before B, so greater-than sorts downwards.
	Numbers.Sort([](int32 A, int32 B) { return A > B; });
	EXPECT_EQ(Numbers, TArray<int32>({3, 2, 1}));
}
