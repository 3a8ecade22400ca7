#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "SCompoundWidget.h"

struct FSlateBrush;

// A brush behind padded content. The brush is tinted BorderBackgroundColor; ColorAndOpacity multiplies the content
// (not the brush). The brush is painted on the incoming layer, the content above it. Without a brush only the
// content shows.
class SBorder : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SBorder)
	    : _BorderImage(nullptr), _HAlign(HAlign_Fill), _VAlign(VAlign_Fill),
	      _BorderBackgroundColor(FLinearColor::White), _ColorAndOpacity(FLinearColor::White)
	{
	}
	SLATE_ARGUMENT(const FSlateBrush*, BorderImage)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ARGUMENT(FMargin, Padding)
	SLATE_ARGUMENT(FLinearColor, BorderBackgroundColor)
	SLATE_ARGUMENT(FLinearColor, ColorAndOpacity)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	void SetBorderImage(const FSlateBrush* Brush) { BorderImage = Brush; }
	void SetBorderBackgroundColor(const FLinearColor& Color) { BorderBackgroundColor = Color; }
	void SetPadding(const FMargin& Padding) { ChildSlot.Padding(Padding); }

	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	const FSlateBrush* BorderImage = nullptr;
	FLinearColor BorderBackgroundColor = FLinearColor::White;
};
