#pragma once

#include "Array.h"
#include "CoreTypes.h"
#include "IntPoint.h"
#include "UnrealString.h"

// A picture of 8-bit R, G, B, A bytes, rows from the top, each row Size.X × 4 bytes.
struct FImageRgba8
{
	FIntPoint Size;
	TArray<uint8> Pixels;

	bool IsValid() const { return Size.X > 0 && Size.Y > 0 && Pixels.Num() == Size.X * Size.Y * 4; }
};

// PNG files through libpng. Both directions report failure (with a warning in the log) and never throw; a
// failed write leaves no file behind.
class FPngFile
{
public:
	// Writes an RGBA PNG at zlib level 1 (quick, a little larger), creating missing folders.
	static bool Write(const FString& Path, const FImageRgba8& Image);
	// Reads any PNG as RGBA; Out is untouched on failure.
	static bool Read(const FString& Path, FImageRgba8& Out);
};
