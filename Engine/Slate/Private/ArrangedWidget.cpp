/*
 * Adds a widget with its geometry to an arranged list unless it is collapsed.
 */
#include "ArrangedWidget.h"

#include "SWidget.h"

void FArrangedWidget::AddIfVisible(TArray<FArrangedWidget>& Arranged, const TSharedRef<SWidget>& Widget,
                                   const FGeometry& Geometry)
{
	if (Widget->GetVisibility() != EVisibility::Collapsed)
	{
		Arranged.Add({Widget, Geometry});
	}
}
