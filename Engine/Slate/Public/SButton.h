#pragma once

#include "ButtonStyle.h"
#include "DeclarativeSyntaxSupport.h"
#include "Delegates.h"
#include "SCompoundWidget.h"

DECLARE_DELEGATE_RetVal(FReply, FOnClicked);

// Content on the style's brush that runs OnClicked when a mouse button goes down on it, answering with what
// OnClicked answers (handled when nothing is bound: a button always takes its clicks). A missing style is the
// default one; the style is not owned and must outlive the button.
class SButton : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SButton) : _ButtonStyle(nullptr), _HAlign(HAlign_Fill), _VAlign(VAlign_Fill) {}
	SLATE_ARGUMENT(const FButtonStyle*, ButtonStyle)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_EVENT(FOnClicked, OnClicked)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	const FButtonStyle* Style = &FButtonStyle::GetDefault();
	FOnClicked OnClicked;
};
