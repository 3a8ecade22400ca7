/*
 * Checks textures decoded from a PNG file and textures made in memory, whose pixels are changed
 * later by region updates. The change count is compared with an earlier reading, since it has to
 * rise by one with each resource or region update. Failed loads and refused sizes give null.
 */
#include "Texture2D.h"
#include "../Core/LogCapture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{
TEST(Texture2D, PngGivesRgbaPixelsFromTheTop)
{
	const std::string Source = std::getenv("YORL_SOURCE_DIR") ? std::getenv("YORL_SOURCE_DIR") : ".";
	UTexture2D* Texture =
	    UTexture2D::LoadFromPng(FString(Source + "/Tests/Engine/Assets/Fixtures/checker.png"), "checker");
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 2);
	EXPECT_EQ(Texture->GetSizeY(), 2);
	EXPECT_EQ(Texture->GetPixelFormat(), PF_R8G8B8A8);
	// Red and green form the top row, blue and half-transparent white the bottom row, four bytes
	// per pixel.
	EXPECT_EQ(Texture->GetPixels(),
	          TArray<uint8>({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}));
	FLogCapture Log;
	EXPECT_EQ(UTexture2D::LoadFromPng("/nonexistent/p.png", "p"), nullptr);
	EXPECT_TRUE(Log.AnyLineContains("/nonexistent/p.png"));
}

TEST(Texture2D, TransientTextureTakesClippedRegionsAndCountsChanges)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(4, 3);
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetPixelFormat(), PF_B8G8R8A8);
	EXPECT_EQ(Texture->GetPixels(), TArray<uint8>(std::vector<uint8>(4 * 3 * 4, 0)));
	Texture->SRGB = true;
	Texture->Filter = TF_Bilinear;
	const uint32 Before = Texture->GetChangeCount();
	Texture->UpdateResource();
	EXPECT_EQ(Texture->GetChangeCount(), Before + 1);

	// A 3 x 2 source of pixels numbered 1..6, placed at (2, 1): its right column and nothing below fall off.
	uint8* Source = new uint8[3 * 2 * 4];
	for (int32 Pixel = 0; Pixel < 6; ++Pixel)
	{
		for (int32 Byte = 0; Byte < 4; ++Byte)
		{
			Source[Pixel * 4 + Byte] = static_cast<uint8>(Pixel + 1);
		}
	}
	// Source and region must stay alive until the cleanup callback, which frees both. The flag it
	// sets through a reference is checked right after the call, so cleanup has to run before
	// UpdateTextureRegions returns.
	FUpdateTextureRegion2D* Region = new FUpdateTextureRegion2D{2, 1, 0, 0, 3, 2};
	bool bCleaned = false;
	Texture->UpdateTextureRegions(0, 1, Region, 3 * 4, 4, Source,
	                              [&bCleaned](uint8* Data, const FUpdateTextureRegion2D* Regions)
	                              {
		                              delete[] Data;
		                              delete Regions;
		                              bCleaned = true;
	                              });
	EXPECT_TRUE(bCleaned);
	EXPECT_EQ(Texture->GetChangeCount(), Before + 2);
	// Reads the first byte of a pixel in the 4-wide texture. The second source row starts at pixel
	// 4, so (2, 2) holds 4, while 3 and 6 would land at X 4 and are dropped.
	const auto At = [Texture](int32 X, int32 Y) { return Texture->GetPixels()[(Y * 4 + X) * 4]; };
	EXPECT_EQ(At(1, 1), 0);
	EXPECT_EQ(At(2, 1), 1);
	EXPECT_EQ(At(3, 1), 2);
	EXPECT_EQ(At(2, 2), 4);
	EXPECT_EQ(At(3, 2), 5);
	EXPECT_EQ(At(2, 0), 0);
}

TEST(Texture2D, SizesOutsideTheLimitsAreRefused)
{
	FLogCapture Log;
	for (const auto& [X, Y] : {std::pair{0, 4}, std::pair{4, -1}, std::pair{UTexture2D::MaxSize + 1, 1}})
	{
		EXPECT_EQ(UTexture2D::CreateTransient(X, Y), nullptr);
	}
	// Sides need not be powers of two.
	EXPECT_NE(UTexture2D::CreateTransient(176, 176), nullptr);
}
} // namespace
