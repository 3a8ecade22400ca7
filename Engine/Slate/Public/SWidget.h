#pragma once

#include "ArrangedWidget.h"
#include "Array.h"
#include "Geometry.h"
#include "KeyEvent.h"
#include "PaintArgs.h"
#include "PointerEvent.h"
#include "Reply.h"
#include "SharedPointer.h"
#include "SlateEnums.h"
#include "SlateRect.h"
#include "WidgetStyle.h"

class FSlateWindowElementList;

// The base of every widget.
//
// Lifecycle: made by SNew or SAssignNew, which construct the widget from its FArguments (see
// DeclarativeSyntaxSupport.h); owned by shared references, each parent owning its children, the viewport owning the
// roots. While the widget is in the viewport and visible, every frame lays it out, ticks it and paints it, and input
// reaches it through FSlateApplication. Game thread only.
//
// Layout runs in two passes. SlatePrepass computes desired sizes bottom-up (children first, then
// ComputeDesiredSize) and caches them; a parent's ArrangeChildren then gives each visible child its geometry
// top-down. Sizes are in Slate units; the viewport's Slate scale turns them into pixels.
class SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget() = default;
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;
	virtual ~SWidget() = default;

	// --- Lifecycle ---
	// Called every frame while the widget is in the viewport and visible, parents before children.
	virtual void Tick(const FGeometry& /*AllottedGeometry*/, double /*InCurrentTime*/, float /*InDeltaTime*/) {}

	// --- Layout ---
	void SlatePrepass(float LayoutScaleMultiplier = 1.f);
	// The size cached by the last prepass; zero for a collapsed widget.
	const FVector2D& GetDesiredSize() const { return DesiredSize; }
	// The size the widget would like, from its children's cached desired sizes.
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
	// Every child, visible or not.
	virtual void GetChildren(TArray<TSharedRef<SWidget>>& /*OutChildren*/) const {}
	// The visible children with their geometry inside AllottedGeometry, in paint order.
	virtual void ArrangeChildren(const FGeometry& /*AllottedGeometry*/, TArray<FArrangedWidget>& /*OutChildren*/) const
	{
	}

	void SetVisibility(EVisibility InVisibility) { Visibility = InVisibility; }
	EVisibility GetVisibility() const { return Visibility; }

	// --- Focus and input ---
	virtual bool SupportsKeyboardFocus() const { return false; }
	bool HasKeyboardFocus() const;
	// Keys reach the focused widget first, then each of its ancestors until one answers handled.
	virtual FReply OnKeyDown(const FGeometry& /*MyGeometry*/, const FKeyEvent& /*InKeyEvent*/)
	{
		return FReply::Unhandled();
	}
	// A button reaches the deepest widget under the cursor first, then each of its ancestors.
	virtual FReply OnMouseButtonDown(const FGeometry& /*MyGeometry*/, const FPointerEvent& /*MouseEvent*/)
	{
		return FReply::Unhandled();
	}

	// --- Paint ---
	// Paints the widget unless it is collapsed; returns the highest layer used.
	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	            FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	            bool bParentEnabled) const;
	// Adds the widget's draw elements at LayerId and above and returns the highest layer used.
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const = 0;

protected:
	// Paints the arranged visible children, each from LayerId; returns the highest layer any used.
	int32 PaintArrangedChildren(const FPaintArgs& Args, const FGeometry& AllottedGeometry,
	                            const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
	                            int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;

private:
	FVector2D DesiredSize;
	EVisibility Visibility = EVisibility::Visible;
};
