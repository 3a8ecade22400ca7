#pragma once

#include "Array.h"
#include "Geometry.h"
#include "SharedPointer.h"

class SWidget;

// A widget with the place its parent gave it.
struct FArrangedWidget
{
	TSharedRef<SWidget> Widget;
	FGeometry Geometry;

	// Adds Widget at Geometry unless it is collapsed.
	static void AddIfVisible(TArray<FArrangedWidget>& Arranged, const TSharedRef<SWidget>& Widget,
	                         const FGeometry& Geometry);
};
