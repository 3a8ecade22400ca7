#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "Optional.h"
#include "SCompoundWidget.h"

// A box of a fixed width or height (overrides), or of its content's size plus padding, with its height capped by
// MaxDesiredHeight. The content is aligned inside whatever space the parent gives the box.
class SBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SBox) : _HAlign(HAlign_Fill), _VAlign(VAlign_Fill) {}
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ARGUMENT(FMargin, Padding)
	SLATE_ARGUMENT(TOptional<float>, WidthOverride)
	SLATE_ARGUMENT(TOptional<float>, HeightOverride)
	SLATE_ARGUMENT(TOptional<float>, MaxDesiredHeight)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	// Replaces the content; alignment and padding stay.
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
	TOptional<float> WidthOverride;
	TOptional<float> HeightOverride;
	TOptional<float> MaxDesiredHeight;
};
