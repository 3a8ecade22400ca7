#include "PngFile.h"

#include "FileManager.h"
#include "Logging.h"
#include "Paths.h"

#include <cstdio>
#include <png.h>

DEFINE_LOG_CATEGORY_STATIC(LogRender)

namespace
{
// Quick to write: a trailer writes a screenshot every frame. At 1280x720 level 1 encodes in about 60 % of the time
// of level 3 for files about 15 % larger.
constexpr int32 CompressionLevel = 1;
// Pictures larger than this on a side are refused rather than allocated: no texture can hold them.
constexpr uint32 MaxSidePixels = 8192;

// Runs the libpng write of Image to an open file; false on any libpng error.
bool WriteRows(FILE* File, const FImageRgba8& Image)
{
	png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
	if (!Info)
	{
		png_destroy_write_struct(&Png, nullptr);
		return false;
	}
	TArray<png_bytep> Rows;
	Rows.SetNum(Image.Size.Y);
	for (int32 Row = 0; Row < Image.Size.Y; ++Row)
	{
		Rows[Row] = const_cast<png_bytep>(Image.Pixels.GetData() + Row * Image.Size.X * 4);
	}
	if (setjmp(png_jmpbuf(Png)))
	{
		png_destroy_write_struct(&Png, &Info);
		return false;
	}
	png_init_io(Png, File);
	png_set_compression_level(Png, CompressionLevel);
	png_set_IHDR(Png, Info, Image.Size.X, Image.Size.Y, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
	             PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_set_rows(Png, Info, Rows.GetData());
	png_write_png(Png, Info, PNG_TRANSFORM_IDENTITY, nullptr);
	png_destroy_write_struct(&Png, &Info);
	return true;
}
} // namespace

bool FPngFile::Write(const FString& Path, const FImageRgba8& Image)
{
	if (!Image.IsValid())
	{
		UE_LOG(LogRender, Warning, "Not writing %s: the picture is empty or malformed", *Path);
		return false;
	}
	const FString Folder = FPaths::GetPath(Path);
	if (!Folder.IsEmpty())
	{
		IFileManager::Get().MakeDirectory(Folder, true);
	}
	FILE* File = std::fopen(*Path, "wb");
	if (!File)
	{
		UE_LOG(LogRender, Warning, "Cannot write the picture %s", *Path);
		return false;
	}
	const bool bWritten = WriteRows(File, Image);
	const bool bClosed = std::fclose(File) == 0;
	if (!bWritten || !bClosed)
	{
		UE_LOG(LogRender, Warning, "Writing the picture %s failed", *Path);
		IFileManager::Get().Delete(Path);
		return false;
	}
	return true;
}

bool FPngFile::Read(const FString& Path, FImageRgba8& Out)
{
	png_image Image = {};
	Image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&Image, *Path))
	{
		UE_LOG(LogRender, Warning, "Cannot read the picture %s: %s", *Path, Image.message);
		return false;
	}
	if (Image.width > MaxSidePixels || Image.height > MaxSidePixels)
	{
		UE_LOG(LogRender, Warning, "The picture %s is too large (%ux%u)", *Path, Image.width, Image.height);
		png_image_free(&Image);
		return false;
	}
	Image.format = PNG_FORMAT_RGBA;
	FImageRgba8 Read;
	Read.Size = FIntPoint(static_cast<int32>(Image.width), static_cast<int32>(Image.height));
	Read.Pixels.SetNumZeroed(static_cast<int32>(PNG_IMAGE_SIZE(Image)));
	if (!png_image_finish_read(&Image, nullptr, Read.Pixels.GetData(), 0, nullptr))
	{
		UE_LOG(LogRender, Warning, "The picture %s is damaged: %s", *Path, Image.message);
		png_image_free(&Image);
		return false;
	}
	Out = std::move(Read);
	return true;
}
