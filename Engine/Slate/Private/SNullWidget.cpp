/*
 * Defines one shared widget that takes no space and draws nothing, so a slot without content can
 * hold it instead of null.
 */
#include "SNullWidget.h"

#include "SLeafWidget.h"

namespace
{
class SEmptyWidget : public SLeafWidget
{
public:
	FVector2D ComputeDesiredSize(float) const override { return FVector2D::ZeroVector; }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
	              const FWidgetStyle&, bool) const override
	{
		return LayerId;
	}
};
} // namespace

const TSharedRef<SWidget> SNullWidget::NullWidget = MakeShared<SEmptyWidget>();
