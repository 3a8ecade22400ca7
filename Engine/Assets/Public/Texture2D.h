#pragma once

#include "Array.h"
#include "AssetObject.h"
#include "Function.h"

// The layout of a texture's pixels in memory: four bytes each.
enum EPixelFormat
{
	PF_R8G8B8A8,
	PF_B8G8R8A8,
};

enum TextureFilter
{
	TF_Default,
	TF_Nearest,
	TF_Bilinear,
	TF_Trilinear,
};

// A rectangle copied from a source image (at SrcX, SrcY) into a texture (at DestX, DestY).
struct FUpdateTextureRegion2D
{
	int32 DestX = 0;
	int32 DestY = 0;
	int32 SrcX = 0;
	int32 SrcY = 0;
	int32 Width = 0;
	int32 Height = 0;
};

// A 2-D texture kept on the CPU as 8-bit pixels, row by row from the top; the renderer uploads it and uploads it
// again whenever GetChangeCount() moves on. Loaded from a PNG (PF_R8G8B8A8, sRGB) or made transient at a given
// size, all pixels zero, for the game to fill.
class UTexture2D : public UAssetObject
{
public:
	static constexpr int32 BytesPerPixel = 4;
	// Larger sizes are refused: the pixels are held in one array.
	static constexpr int32 MaxSize = 8192;

	// A texture of SizeX x SizeY pixels; null, with a warning, when a size is below 1 or above MaxSize.
	static UTexture2D* CreateTransient(int32 SizeX, int32 SizeY, EPixelFormat Format = PF_B8G8R8A8);
	// The PNG File decoded as R, G, B, A bytes; null, with a warning naming the file, when it cannot be decoded.
	static UTexture2D* LoadFromPng(const FString& File, const FString& ObjectName);

	int32 GetSizeX() const { return SizeX; }
	int32 GetSizeY() const { return SizeY; }
	EPixelFormat GetPixelFormat() const { return Format; }
	const TArray<uint8>& GetPixels() const { return Pixels; }
	// Moves on with every change of the pixels or settings that the renderer must upload.
	uint32 GetChangeCount() const { return ChangeCount; }

	bool SRGB = true;
	TextureFilter Filter = TF_Default;

	// Tells the renderer that the settings changed.
	void UpdateResource() { ++ChangeCount; }
	// Copies each region from SrcData (SrcPitch bytes a row, SrcBpp bytes a pixel, which must be 4) into the
	// texture at once, clipped to the texture, then calls DataCleanupFunc(SrcData, Regions) so the caller can free
	// them. The source must hold every pixel the regions name. MipIndex must be 0: textures have one level.
	void UpdateTextureRegions(int32 MipIndex, uint32 NumRegions, const FUpdateTextureRegion2D* Regions, uint32 SrcPitch,
	                          uint32 SrcBpp, uint8* SrcData,
	                          TFunction<void(uint8*, const FUpdateTextureRegion2D*)> DataCleanupFunc = nullptr);

	// Textures are always resident: these do nothing.
	void SetForceMipLevelsToBeResident(float Seconds, int32 CinematicLODGroupMask = 0)
	{
		(void)Seconds;
		(void)CinematicLODGroupMask;
	}
	void WaitForStreaming() {}

private:
	static UTexture2D* Make(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, const FString& Name);

	int32 SizeX = 0;
	int32 SizeY = 0;
	EPixelFormat Format = PF_B8G8R8A8;
	TArray<uint8> Pixels;
	uint32 ChangeCount = 0;
};
