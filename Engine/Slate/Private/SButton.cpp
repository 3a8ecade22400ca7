/*
 * Draws a styled box behind its content and runs OnClicked as soon as a mouse button goes down
 * over it. The style is held by pointer, so a style passed in must outlive the button.
 */
#include "SButton.h"

#include "SlateDrawElement.h"

void SButton::Construct(const FArguments& InArgs)
{
	// The fallback keeps Style from being null, which the padding below and OnPaint rely on.
	Style = InArgs._ButtonStyle ? InArgs._ButtonStyle : &FButtonStyle::GetDefault();
	OnClicked = InArgs._OnClicked;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(Style->NormalPadding)[InArgs._Content.Widget];
}

FReply SButton::OnMouseButtonDown(const FGeometry&, const FPointerEvent&)
{
	// A copy, so that a handler that rebinds or drops the button still runs to its end.
	const FOnClicked Handler = OnClicked;
	// Without a handler the press still counts as handled, so it does not travel on to the widgets
	// around or behind the button.
	return Handler.IsBound() ? Handler.Execute() : FReply::Handled();
}

int32 SButton::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled) const
{
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Style->Normal,
	                           ESlateDrawEffect::None, InWidgetStyle.GetColorAndOpacityTint());
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle,
	                                bParentEnabled);
}
