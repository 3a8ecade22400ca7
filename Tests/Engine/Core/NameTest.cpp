/*
 * Pins how FName compares and prints: names that differ only in letter case are equal and hash
 * alike, and the text that comes back is the spelling seen first.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(FNameTest, NamesIgnoreCaseAndKeepTheFirstSpelling)
{
	// Spelled unlike any ordinary name, because an earlier spelling of the same name would be the
	// one ToString returns.
	const FName First("NameTestBaseColorFactor");
	const FName Second("nametestbasecolorfactor");
	EXPECT_EQ(First, Second);
	EXPECT_EQ(GetTypeHash(First), GetTypeHash(Second));
	EXPECT_TRUE(Second.ToString().Equals("NameTestBaseColorFactor"));
	EXPECT_NE(FName("BlockAll"), FName("Pawn"));
	EXPECT_EQ(FName(FString("Ragdoll")), FName("RAGDOLL"));
}

TEST(FNameTest, EmptyAndNoneAreTheSameName)
{
	for (const FName& Name : {FName(), FName(""), FName("None"), FName("none"), NAME_None})
	{
		EXPECT_TRUE(Name.IsNone());
		EXPECT_EQ(Name, NAME_None);
		EXPECT_TRUE(Name.ToString().Equals("None"));
	}
	EXPECT_FALSE(FName("chest").IsNone());
}

TEST(FNameTest, NamesWorkAsMapKeys)
{
	TMap<FName, int32> Sockets;
	Sockets.Add("Muzzle", 1);
	// Same key as Muzzle, so 2 replaces 1 and the map ends with two entries.
	Sockets.Add("MUZZLE", 2);
	Sockets.Add("Grip", 3);
	EXPECT_EQ(Sockets.Num(), 2);
	EXPECT_EQ(Sockets.FindRef("muzzle"), 2);
}
