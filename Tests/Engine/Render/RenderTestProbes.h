#pragma once

// Reading pixels back from a rendered frame, and the colours the renderer's documented curves give.

#include "PngFile.h"
#include "RenderRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace RenderTestProbes
{
// Channels may differ by this much between what the documented formulas give and what the driver draws.
constexpr int32 ColorTolerance = 3;

inline FColor PixelAt(const FImageRgba8& Image, int32 X, int32 Y)
{
	if (!Image.IsValid() || X < 0 || Y < 0 || X >= Image.Size.X || Y >= Image.Size.Y)
	{
		ADD_FAILURE() << "probe (" << X << ", " << Y << ") outside the frame";
		return FColor();
	}
	const uint8* Pixel = Image.Pixels.GetData() + (Y * Image.Size.X + X) * 4;
	return FColor(Pixel[0], Pixel[1], Pixel[2], Pixel[3]);
}

inline FColor PixelAt(const FImageRgba8& Image, const FVector2D& Screen)
{
	return PixelAt(Image, static_cast<int32>(std::floor(Screen.X)), static_cast<int32>(std::floor(Screen.Y)));
}

inline int32 Luma(const FColor& Color)
{
	return (Color.R * 2126 + Color.G * 7152 + Color.B * 722) / 10000;
}

inline testing::AssertionResult ColorsNear(const FColor& Actual, const FColor& Expected,
                                           int32 Tolerance = ColorTolerance)
{
	const int32 Worst =
	    std::max({std::abs(Actual.R - Expected.R), std::abs(Actual.G - Expected.G), std::abs(Actual.B - Expected.B)});
	if (Worst <= Tolerance)
	{
		return testing::AssertionSuccess();
	}
	return testing::AssertionFailure() << "got (" << int(Actual.R) << ", " << int(Actual.G) << ", " << int(Actual.B)
	                                   << "), expected (" << int(Expected.R) << ", " << int(Expected.G) << ", "
	                                   << int(Expected.B) << ") within " << Tolerance;
}

// The frame's bytes for a linear colour the canvas drew (it is only sRGB-encoded).
inline FColor Encoded(const FLinearColor& Linear)
{
	return Linear.ToFColor(true);
}

// The frame's bytes for a linear scene colour at exposure bias 0: tone mapped by the documented curve.
inline FColor ToneMapped(const FLinearColor& Linear)
{
	const float Peak = std::max({Linear.R, Linear.G, Linear.B});
	if (Peak <= 1e-6f)
	{
		return Encoded(FLinearColor::Black);
	}
	const float Curve = std::clamp((Peak * (2.51f * Peak + 0.03f)) / (Peak * (2.43f * Peak + 0.59f) + 0.14f), 0.f, 1.f);
	return Encoded(Linear * (Curve / Peak));
}
} // namespace RenderTestProbes
