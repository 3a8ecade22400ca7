#pragma once

#include "UnrealString.h"

class UObject;

// A font face and its size in points. A point is 96/72 pixels (96 dpi); Slate text is drawn at that times the
// viewport's Slate scale, canvas text at scale 1. The face is a font file's path or a runtime font object; which
// file it is, and what a missing file falls back to, is the renderer's business.
struct FSlateFontInfo
{
	static constexpr float PixelsPerPoint = 96.f / 72.f;

	FSlateFontInfo() = default;
	FSlateFontInfo(const FString& InFontPath, float InSize) : FontPath(InFontPath), Size(InSize) {}
	FSlateFontInfo(const UObject* InFontObject, float InSize) : FontObject(InFontObject), Size(InSize) {}

	// The em size in pixels at Scale.
	float GetPixelSize(float Scale) const { return Size * PixelsPerPoint * Scale; }

	FString FontPath;
	const UObject* FontObject = nullptr;
	float Size = 24.f;
};
