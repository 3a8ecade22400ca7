#pragma once

#include "SWidget.h"

// A widget without children: it sizes itself (ComputeDesiredSize) and paints itself (OnPaint).
class SLeafWidget : public SWidget
{
public:
	void GetChildren(TArray<TSharedRef<SWidget>>& /*OutChildren*/) const final {}
	void ArrangeChildren(const FGeometry& /*AllottedGeometry*/, TArray<FArrangedWidget>& /*OutChildren*/) const final {}
};
