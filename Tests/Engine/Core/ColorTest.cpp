/*
 * Checks the byte layout of FColor and its conversions to and from FLinearColor.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FColorTest, BytesSitInMemoryAsBlueGreenRedAlpha)
{
	const FColor Color(0x11, 0x22, 0x33, 0x44);
	uint8 Bytes[4];
	static_assert(sizeof(FColor) == 4);
	// The constructor takes red first, but blue comes first in memory.
	std::memcpy(Bytes, &Color, sizeof(Bytes));
	EXPECT_EQ(Bytes[0], 0x33);
	EXPECT_EQ(Bytes[1], 0x22);
	EXPECT_EQ(Bytes[2], 0x11);
	EXPECT_EQ(Bytes[3], 0x44);
}

TEST(FLinearColorTest, SrgbConversions)
{
	struct FCase
	{
		uint8 Encoded;
		float Linear;
	};
	// The value 10 lies on the straight part of the sRGB curve: 10 / 255 / 12.92 = 0.003035.
	const FCase Cases[] = {{0, 0.f}, {10, 0.003035f}, {128, 0.215861f}, {188, 0.502886f}, {255, 1.f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int>(Case.Encoded));
		const FLinearColor Linear = FLinearColor::FromSRGBColor(FColor(Case.Encoded, 0, 255, 51));
		EXPECT_NEAR(Linear.R, Case.Linear, 1e-5f);
		// Alpha skips the curve: 51 / 255 = 0.2.
		EXPECT_NEAR(Linear.A, 0.2f, 1e-6f);
		EXPECT_NEAR(FLinearColor(Case.Encoded / 255.f, 0, 0).SRGBToLinear().R, Case.Linear, 1e-5f);
		EXPECT_EQ(Linear.ToFColor(true), FColor(Case.Encoded, 0, 255, 51));
	}
	// Channels outside 0 to 1 are clamped, and 0.5 * 255 = 127.5 becomes 128.
	EXPECT_EQ(FLinearColor(1.5f, -0.2f, 0.5f, 1.f).ToFColor(false), FColor(255, 0, 128, 255));
	EXPECT_EQ(FLinearColor::White.ToFColor(true), FColor::White);
}
