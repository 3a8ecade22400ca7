#pragma once

#include "Array.h"
#include "SlateDrawElement.h"
#include "SlateRect.h"

// The draw elements of one frame in paint order, and the clip rectangles that widgets push around their children.
// Every element takes the clip in force when it is added: the intersection of every pushed rectangle.
class FSlateWindowElementList
{
public:
	// Far beyond any viewport: the clip when none is given.
	static constexpr FSlateRect Unbounded{-1e9, -1e9, 1e9, 1e9};

	// Starts with Bounds as the clip of everything.
	explicit FSlateWindowElementList(const FSlateRect& Bounds = Unbounded) { ClipStack.Add(Bounds); }

	void Add(FSlateDrawElement Element);
	const TArray<FSlateDrawElement>& GetDrawElements() const { return Elements; }

	void PushClip(const FSlateRect& Rect) { ClipStack.Add(GetClipRect().IntersectionWith(Rect)); }
	// Pops the last pushed rectangle; the bounds given at construction stay.
	void PopClip();
	const FSlateRect& GetClipRect() const { return ClipStack.Last(); }

private:
	TArray<FSlateDrawElement> Elements;
	TArray<FSlateRect> ClipStack;
};
