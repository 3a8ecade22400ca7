#pragma once

#include "Array.h"
#include "Color.h"
#include "CoreTypes.h"
#include "PaintGeometry.h"
#include "SlateEnums.h"
#include "SlateFontInfo.h"
#include "SlateRect.h"
#include "UnrealString.h"
#include "Vector2D.h"

class FSlateWindowElementList;
class UObject;
struct FSlateBrush;

enum class ESlateDrawElementType : uint8
{
	Box,
	RoundedBox,
	Image,
	Lines,
	Text,
};

// One thing for the renderer to draw. Positions, sizes, radii and widths are in viewport pixels. The renderer draws
// the elements by ascending Layer and, within a layer, in the order they were made, each clipped to its ClipRect.
// Only the fields of the element's Type mean anything.
struct FSlateDrawElement
{
	ESlateDrawElementType Type = ESlateDrawElementType::Box;
	int32 Layer = 0;
	FVector2D Position;
	FVector2D Size;
	FSlateRect ClipRect;
	// The box's or image's tint, the rounded box's fill, the lines' or the text's colour.
	FLinearColor Color = FLinearColor::White;

	float CornerRadius = 0.f;
	FLinearColor OutlineColor = FLinearColor::Transparent;
	float OutlineWidth = 0.f;

	const UObject* Texture = nullptr;

	TArray<FVector2D> Points;
	float Thickness = 1.f;
	bool bAntialias = true;

	FString Text;
	FSlateFontInfo Font;
	// The Slate scale the font is drawn at (its pixel size is FSlateFontInfo::GetPixelSize of it).
	float FontScale = 1.f;
	// The shadow is drawn first, this far from the text; none when zero.
	FVector2D ShadowOffset;
	FLinearColor ShadowColor = FLinearColor::Black;

	// A box as the brush draws it, tinted with Tint: nothing for a brush that does not draw or for no brush.
	static void MakeBox(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& Geometry,
	                    const FSlateBrush* Brush, ESlateDrawEffect Effects = ESlateDrawEffect::None,
	                    const FLinearColor& Tint = FLinearColor::White);
	// A line strip through Points, given in Slate units from the geometry's top-left corner; Thickness likewise.
	static void MakeLines(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& Geometry,
	                      const TArray<FVector2D>& Points, ESlateDrawEffect Effects = ESlateDrawEffect::None,
	                      const FLinearColor& Color = FLinearColor::White, bool bAntialias = true,
	                      float Thickness = 1.f);
	// One line of text whose top-left corner is the geometry's; ShadowOffset is in Slate units.
	static void MakeText(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& Geometry,
	                     const FString& Text, const FSlateFontInfo& Font,
	                     ESlateDrawEffect Effects = ESlateDrawEffect::None,
	                     const FLinearColor& Color = FLinearColor::White, const FVector2D& ShadowOffset = {},
	                     const FLinearColor& ShadowColor = FLinearColor::Black);
};
