/*
 * Estimates text size without reading a font: each code point gets the same advance and the height
 * is one em, so an empty string still has height.
 */
#include "SimpleFontMeasure.h"

namespace
{
int32 CountCodePoints(const FString& Text)
{
	int32 Count = 0;
	for (const char Byte : Text.ToStdString())
	{
		// Continuation bytes of UTF-8 are 10xxxxxx.
		Count += (static_cast<unsigned char>(Byte) & 0xC0) != 0x80 ? 1 : 0;
	}
	return Count;
}
} // namespace

FVector2D FSimpleFontMeasure::Measure(const FString& Text, const FSlateFontInfo& Font, float FontScale) const
{
	const float Em = Font.GetPixelSize(FontScale);
	return {CountCodePoints(Text) * Em * AdvancePerEm, Em};
}
