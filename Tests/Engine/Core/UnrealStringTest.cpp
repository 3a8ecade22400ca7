#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(FStringTest, EqualityIgnoresCaseUnlessAskedNotTo)
{
	EXPECT_EQ(FString("Zaziroradoz"), FString("ZAZIRORADOZ"));
	EXPECT_FALSE(FString("a").Equals("A"));
	EXPECT_TRUE(FString("a").Equals("A", ESearchCase::IgnoreCase));
	EXPECT_EQ(FString(), FString(""));
	EXPECT_EQ(GetTypeHash(FString("Car_Sale")), GetTypeHash(FString("car_sale")));
}
