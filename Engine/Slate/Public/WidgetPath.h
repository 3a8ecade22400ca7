#pragma once

#include "Array.h"
#include "SWidget.h"

// Paths down the arranged tree of visible widgets, root first, each widget with its geometry. A path holds its
// widgets strongly, so a handler may drop the widget it runs in (a screen that closes itself) while the event is
// still on its way up. Each search arranges the tree afresh from the cached desired sizes: linear in its size.
class FWidgetPath
{
public:
	// Root down to Target; empty when Target is neither Root nor one of its visible descendants.
	static TArray<FArrangedWidget> FindPathTo(const FArrangedWidget& Root, const SWidget& Target);
	// Root down to the deepest widget under AbsolutePoint, trying the children painted last (on top) first; empty
	// when the point is outside Root.
	static TArray<FArrangedWidget> FindPathAt(const FArrangedWidget& Root, const FVector2D& AbsolutePoint);
};
