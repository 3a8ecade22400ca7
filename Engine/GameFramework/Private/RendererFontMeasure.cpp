/*
 * Measures text with the face at its scaled pixel size; a missing face gives zero, while empty
 * text still takes a line's height.
 */
#include "RendererFontMeasure.h"

#include "FontLibrary.h"

FVector2D FRendererFontMeasure::Measure(const FString& Text, const FSlateFontInfo& Font, float FontScale) const
{
	FFont* Face = Fonts.Find(Font.FontPath, Font.GetPixelSize(FontScale));
	if (!Face)
	{
		return FVector2D::ZeroVector;
	}
	if (Text.IsEmpty())
	{
		return FVector2D(0.0, Face->GetLineHeight());
	}
	const FTextExtent Extent = Face->Measure(Text);
	return FVector2D(Extent.Width, Extent.Height);
}
