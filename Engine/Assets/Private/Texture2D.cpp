/*
 * Creates textures whose pixels lie row after row in one array, and overwrites rectangles of it.
 * CreateTransient and LoadFromPng check sizes against MaxSize before they call Make, which checks
 * nothing itself. Make's pixels start as zeros, and LoadFromPng replaces them with the decoded
 * image.
 */
#include "Texture2D.h"

#include "FileHelper.h"
#include "Logging.h"
#include "ObjectMacros.h"
#include "UObjectGlobals.h"

#include <algorithm>
#include <cstring>
#include <png.h>

YORL_CLASS(UTexture2D, UAssetObject, "/Script/Engine", "Texture2D");

DEFINE_LOG_CATEGORY_STATIC(LogAssets)

UTexture2D* UTexture2D::Make(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, const FString& Name)
{
	UTexture2D* Texture = NewObject<UTexture2D>(nullptr, nullptr, Name);
	Texture->SizeX = InSizeX;
	Texture->SizeY = InSizeY;
	Texture->Format = InFormat;
	Texture->Pixels.SetNumZeroed(InSizeX * InSizeY * BytesPerPixel);
	return Texture;
}

UTexture2D* UTexture2D::CreateTransient(int32 SizeX, int32 SizeY, EPixelFormat Format)
{
	if (SizeX < 1 || SizeY < 1 || SizeX > MaxSize || SizeY > MaxSize)
	{
		UE_LOG(LogAssets, Warning, "No texture of %d x %d pixels: sizes run from 1 to %d", SizeX, SizeY, MaxSize);
		return nullptr;
	}
	return Make(SizeX, SizeY, Format, FString());
}

UTexture2D* UTexture2D::LoadFromPng(const FString& File, const FString& ObjectName)
{
	TArray<uint8> Bytes;
	png_image Image;
	// libpng requires a cleared structure with its version set. Clearing also leaves the message
	// empty for the warning below when the file itself does not load and libpng is never called.
	std::memset(&Image, 0, sizeof(Image));
	Image.version = PNG_IMAGE_VERSION;
	if (!FFileHelper::LoadFileToArray(Bytes, File) ||
	    !png_image_begin_read_from_memory(&Image, Bytes.GetData(), static_cast<size_t>(Bytes.Num())))
	{
		UE_LOG(LogAssets, Warning, "Texture %s cannot be decoded: %s", *File, Image.message);
		return nullptr;
	}
	// Only the PNG's header has been read so far, so an oversized image is turned away before
	// memory is set aside for its pixels.
	if (Image.width < 1 || Image.height < 1 || Image.width > MaxSize || Image.height > MaxSize)
	{
		UE_LOG(LogAssets, Warning, "Texture %s is %u x %u pixels: sizes run from 1 to %d", *File, Image.width,
		       Image.height, MaxSize);
		png_image_free(&Image);
		return nullptr;
	}
	// Makes libpng convert whatever the file stores to 8-bit RGBA. It must be set before
	// PNG_IMAGE_SIZE, which works out the byte count from it.
	Image.format = PNG_FORMAT_RGBA;
	TArray<uint8> Pixels;
	Pixels.SetNum(static_cast<int32>(PNG_IMAGE_SIZE(Image)));
	if (!png_image_finish_read(&Image, nullptr, Pixels.GetData(), 0, nullptr))
	{
		UE_LOG(LogAssets, Warning, "Texture %s cannot be decoded: %s", *File, Image.message);
		png_image_free(&Image);
		return nullptr;
	}
	UTexture2D* Texture =
	    Make(static_cast<int32>(Image.width), static_cast<int32>(Image.height), PF_R8G8B8A8, ObjectName);
	Texture->Pixels = std::move(Pixels);
	return Texture;
}

void UTexture2D::UpdateTextureRegions(int32 MipIndex, uint32 NumRegions, const FUpdateTextureRegion2D* Regions,
                                      uint32 SrcPitch, uint32 SrcBpp, uint8* SrcData,
                                      TFunction<void(uint8*, const FUpdateTextureRegion2D*)> DataCleanupFunc)
{
	if (MipIndex != 0 || SrcBpp != BytesPerPixel || !SrcData || (NumRegions > 0 && !Regions))
	{
		UE_LOG(LogAssets, Warning, "Texture %s: region update of mip %d with %u bytes a pixel ignored", *GetName(),
		       MipIndex, SrcBpp);
	}
	else
	{
		for (uint32 Index = 0; Index < NumRegions; ++Index)
		{
			const FUpdateTextureRegion2D& Region = Regions[Index];
			// Clipped to the texture; the source is the caller's to size.
			const int32 Left = std::max(Region.DestX, 0);
			const int32 Top = std::max(Region.DestY, 0);
			const int32 Right = std::min(Region.DestX + Region.Width, SizeX);
			const int32 Bottom = std::min(Region.DestY + Region.Height, SizeY);
			for (int32 Y = Top; Y < Bottom; ++Y)
			{
				const size_t SourceRow = static_cast<size_t>(Region.SrcY + Y - Region.DestY) * SrcPitch;
				// Skips the source pixels clipped off on the left. With DestX -2 and Width 5 on a
				// wide enough texture, Left is 0 and Right is 3, so three pixels are copied,
				// starting at SrcX + 2.
				const size_t SourceColumn = static_cast<size_t>(Region.SrcX + Left - Region.DestX) * BytesPerPixel;
				// A region wholly beyond the left or right edge has no width left; a negative one
				// would become a huge size_t in the copy.
				if (Right > Left)
				{
					std::memcpy(&Pixels[(Y * SizeX + Left) * BytesPerPixel], SrcData + SourceRow + SourceColumn,
					            static_cast<size_t>(Right - Left) * BytesPerPixel);
				}
			}
		}
		// Goes up once per accepted call, however many regions it has.
		++ChangeCount;
	}
	// Runs last, since it may free the source data and regions, and for an ignored update too, so
	// the caller's cleanup happens either way.
	if (DataCleanupFunc)
	{
		DataCleanupFunc(SrcData, Regions);
	}
}
