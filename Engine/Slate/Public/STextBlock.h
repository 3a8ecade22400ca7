#pragma once

#include "Array.h"
#include "DeclarativeSyntaxSupport.h"
#include "SLeafWidget.h"
#include "SlateFontInfo.h"
#include "Text.h"

// Text in one font and colour, on one line or wrapped. With WrapTextAt above 0 the words (split at blanks) are
// laid out greedily: each line takes words while it fits that width, and a word wider than it stands alone on its
// line. A line break in the text always breaks the line. The desired size is the widest line by the line height
// times the lines; empty text keeps one line's height. Measured through the application's font measure at scale 1
// (Slate units), painted one text element per line, with its shadow when ShadowOffset is not zero.
class STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
	    : _ColorAndOpacity(FLinearColor::White), _ShadowColorAndOpacity(FLinearColor::Black), _WrapTextAt(0.f)
	{
	}
	SLATE_ATTRIBUTE(FText, Text)
	SLATE_ARGUMENT(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(FLinearColor, ColorAndOpacity)
	SLATE_ATTRIBUTE(FVector2D, ShadowOffset)
	SLATE_ATTRIBUTE(FLinearColor, ShadowColorAndOpacity)
	SLATE_ATTRIBUTE(float, WrapTextAt)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetText(const FText& InText);
	const FText& GetText() const { return Text; }
	void SetFont(const FSlateFontInfo& InFont);
	void SetColorAndOpacity(const FLinearColor& Color) { ColorAndOpacity = Color; }
	const FLinearColor& GetColorAndOpacity() const { return ColorAndOpacity; }
	void SetWrapTextAt(float Width);

	// The lines as laid out, first to last.
	const TArray<FString>& GetLines() const;

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	void InvalidateLines() { bLinesValid = false; }

	FText Text;
	FSlateFontInfo Font;
	FLinearColor ColorAndOpacity = FLinearColor::White;
	FVector2D ShadowOffset;
	FLinearColor ShadowColorAndOpacity = FLinearColor::Black;
	float WrapTextAt = 0.f;

	// The laid-out lines, kept until the text, font or wrap width changes.
	mutable TArray<FString> Lines;
	mutable bool bLinesValid = false;
};
