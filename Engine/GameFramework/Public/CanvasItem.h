#pragma once

// The items the HUD draws on its canvas (UCanvas::DrawItem): tiles, textured tiles, lines, triangles and text.
// Positions and sizes are canvas pixels from the top-left corner; colours are linear and blend by their alpha
// unless the item is opaque.

#include "Color.h"
#include "SlateFontInfo.h"
#include "Text.h"
#include "Vector2D.h"

class UCanvas;
class UTexture2D;

enum ESimpleElementBlendMode
{
	SE_BLEND_Opaque,
	SE_BLEND_Translucent,
};

// The texture of plain-coloured items: an item without a texture draws in its colour alone.
inline constexpr UTexture2D* GWhiteTexture = nullptr;

class FCanvasItem
{
public:
	explicit FCanvasItem(FVector2D InPosition, FLinearColor InColor = FLinearColor::White)
	    : Position(InPosition), Color(InColor)
	{
	}
	virtual ~FCanvasItem() = default;
	virtual void Draw(UCanvas& Canvas) const = 0;
	void SetColor(const FLinearColor& InColor) { Color = InColor; }

	FVector2D Position;
	FLinearColor Color;
	ESimpleElementBlendMode BlendMode = SE_BLEND_Translucent;
};

// A rectangle, plain or showing a texture (stretched over it, UV0 to UV1).
class FCanvasTileItem : public FCanvasItem
{
public:
	FCanvasTileItem(FVector2D InPosition, FVector2D InSize, FLinearColor InColor)
	    : FCanvasItem(InPosition, InColor), Size(InSize)
	{
	}
	FCanvasTileItem(FVector2D InPosition, UTexture2D* InTexture, FVector2D InSize, FLinearColor InColor)
	    : FCanvasItem(InPosition, InColor), Size(InSize), Texture(InTexture)
	{
	}
	void Draw(UCanvas& Canvas) const override;

	FVector2D Size;
	UTexture2D* Texture = nullptr;
	FVector2D UV0{0.0, 0.0};
	FVector2D UV1{1.0, 1.0};
};

// A straight line from Position to EndPos, LineThickness pixels wide (at least 1).
class FCanvasLineItem : public FCanvasItem
{
public:
	FCanvasLineItem(FVector2D InStart, FVector2D InEnd) : FCanvasItem(InStart), EndPos(InEnd) {}
	void Draw(UCanvas& Canvas) const override;

	FVector2D EndPos;
	float LineThickness = 1.f;
};

// A filled triangle in the item's colour; the texture is always the white one.
class FCanvasTriangleItem : public FCanvasItem
{
public:
	FCanvasTriangleItem(FVector2D InP0, FVector2D InP1, FVector2D InP2, const UTexture2D* /*WhiteTexture*/)
	    : FCanvasItem(InP0), P1(InP1), P2(InP2)
	{
	}
	void Draw(UCanvas& Canvas) const override;

	FVector2D P1;
	FVector2D P2;
};

// Text with its top-left corner at Position, drawn at the font's size in canvas pixels (scale 1), optionally over
// a drop shadow.
class FCanvasTextItem : public FCanvasItem
{
public:
	FCanvasTextItem(FVector2D InPosition, const FText& InText, const FSlateFontInfo& InFont, FLinearColor InColor)
	    : FCanvasItem(InPosition, InColor), Text(InText), Font(InFont)
	{
	}
	void EnableShadow(const FLinearColor& Color, FVector2D Offset = FVector2D(1.0, 1.0))
	{
		bShadow = true;
		ShadowColor = Color;
		ShadowOffset = Offset;
	}
	void Draw(UCanvas& Canvas) const override;

	FText Text;
	FSlateFontInfo Font;
	bool bShadow = false;
	FLinearColor ShadowColor = FLinearColor::Black;
	FVector2D ShadowOffset{1.0, 1.0};
};
