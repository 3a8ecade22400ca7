#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "SWidget.h"

// Shows a widget it does not own: the host that goes into the viewport while its owner (a player controller) keeps
// the screen. Once the content is gone the host is an empty shell of no size. The content fills the host.
class SWeakWidget : public SWidget
{
public:
	SLATE_BEGIN_ARGS(SWeakWidget) {}
	SLATE_ARGUMENT(TSharedPtr<SWidget>, PossiblyNullContent)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { Content = InArgs._PossiblyNullContent; }
	void SetContent(const TSharedPtr<SWidget>& InContent) { Content = InContent; }

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void GetChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	TWeakPtr<SWidget> Content;
};
