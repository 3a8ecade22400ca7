#include "CollisionProfile.h"

#include <gtest/gtest.h>

// The world looks profiles up by the names the game writes; letter case does not matter and an unknown name finds
// nothing (the world then warns and keeps the component's settings).
TEST(CollisionProfileTest, FindsProfilesByNameIgnoringCase)
{
	const FCollisionProfileEntry* Pawn = FCollisionProfile::Find("pawn");
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->ObjectType, ECC_Pawn);
	EXPECT_EQ(FCollisionProfile::Find("BLOCKALL"), FCollisionProfile::Find("BlockAll"));
	EXPECT_EQ(FCollisionProfile::Find("OverlapAll"), nullptr);
	EXPECT_FALSE(ECollisionEnabled::IsQueryEnabled(FCollisionProfile::Find("NoCollision")->Enabled));
}
