#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "SLeafWidget.h"

struct FSlateBrush;

// A brush painted over the whole widget, tinted ColorAndOpacity; it desires the brush's ImageSize. The brush is
// not owned and must outlive the image. Without a brush it is empty.
class SImage : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SImage) : _Image(nullptr), _ColorAndOpacity(FLinearColor::White) {}
	SLATE_ARGUMENT(const FSlateBrush*, Image)
	SLATE_ATTRIBUTE(FLinearColor, ColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetImage(const FSlateBrush* Brush) { Image = Brush; }
	void SetColorAndOpacity(const FLinearColor& Color) { ColorAndOpacity = Color; }

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	const FSlateBrush* Image = nullptr;
	FLinearColor ColorAndOpacity = FLinearColor::White;
};
