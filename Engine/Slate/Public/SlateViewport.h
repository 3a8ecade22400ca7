#pragma once

#include "Array.h"
#include "IntPoint.h"
#include "SWidget.h"

class FSlateWindowElementList;

// The game viewport's widgets, stacked by z-order.
//
// Each widget is laid out over the whole viewport. Higher z-orders are painted on top and get mouse buttons first;
// among equal z-orders the one added later counts as higher. The viewport holds its widgets strongly until they are
// removed; removing one also takes the keyboard focus from it and everything inside it.
//
// Sizes: the viewport is measured in pixels (the launcher sets them; 1280 x 720 until then). Widgets are laid out
// in Slate units, which the one global Slate scale, the viewport height / 1080, turns into pixels, so that layouts
// made for 1920 x 1080 fit any height.
//
// Costs: every layout, tick, paint and path search lays the widgets out afresh, linear in the number of widgets
// shown; nothing is cached from one frame to the next but each widget's desired size.
class FSlateViewport
{
public:
	static constexpr int32 DefaultWidth = 1280;
	static constexpr int32 DefaultHeight = 720;
	static constexpr float ReferenceHeight = 1080.f;

	// --- Size ---
	// Sizes below 1 pixel are ignored.
	void SetViewportSize(const FIntPoint& InSize);
	const FIntPoint& GetViewportSize() const { return Size; }
	float GetSlateScale() const { return Size.Y / ReferenceHeight; }

	// --- Widget stack ---
	// Adding a widget already there moves it to ZOrder, above the others of that z-order.
	void AddViewportWidgetContent(const TSharedRef<SWidget>& Widget, int32 ZOrder = 0);
	void RemoveViewportWidgetContent(const TSharedRef<SWidget>& Widget);
	// Empties the stack (a level change).
	void RemoveAllViewportWidgets();
	int32 NumViewportWidgets() const { return Entries.Num(); }

	// --- Layout, ticks and paint ---
	// The widgets with the geometry each is given, lowest z-order first, after laying them out afresh.
	TArray<FArrangedWidget> ArrangeViewportWidgets();
	// The path from a viewport widget down to Target, searched from the top; empty when Target is not shown.
	TArray<FArrangedWidget> FindPathTo(const SWidget& Target);
	// Ticks every visible widget, parents first.
	void TickWidgets(double CurrentTime, float DeltaTime);
	// Paints the stack from LayerId upward, each widget above the one below; returns the highest layer used.
	int32 Paint(FSlateWindowElementList& OutDrawElements, int32 LayerId = 0);

private:
	struct FEntry
	{
		TSharedRef<SWidget> Widget;
		int32 ZOrder = 0;
	};

	TArray<FEntry> Entries;
	FIntPoint Size{DefaultWidth, DefaultHeight};
};
