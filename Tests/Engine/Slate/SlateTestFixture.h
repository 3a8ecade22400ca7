#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "SBox.h"
#include "SCompoundWidget.h"
#include "SLeafWidget.h"
#include "SlateApplication.h"
#include "SlateDrawElement.h"
#include "SlateWindowElementList.h"
#include "WidgetPath.h"

#include <gtest/gtest.h>

// A leaf of a fixed desired size that paints one white box over itself.
class SFixedSize : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SFixedSize) {}
	SLATE_ARGUMENT(FVector2D, Size)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { Size = InArgs._Size; }

	FVector2D ComputeDesiredSize(float) const override { return Size; }
	int32 OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool) const override
	{
		FSlateDrawElement::MakeLines(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(),
		                             {{0, 0}, AllottedGeometry.GetLocalSize()}, ESlateDrawEffect::None,
		                             InWidgetStyle.GetColorAndOpacityTint());
		return LayerId;
	}

private:
	FVector2D Size;
};

// A Slate application over a 1920 x 1080 viewport, so one Slate unit is one pixel, with the stand-in font measure:
// a font of size 9 has a 12-pixel em, so every character is 6 wide and a line 12 high.
class SlateTest : public testing::Test
{
protected:
	static constexpr float FontSize = 9.f;
	static constexpr double CharWidth = 6.0;
	static constexpr double LineHeight = 12.0;

	void SetUp() override
	{
		FSlateApplication::Create();
		Viewport().SetViewportSize({1920, 1080});
	}
	void TearDown() override { FSlateApplication::Shutdown(); }

	static FSlateViewport& Viewport() { return FSlateApplication::Get().GetGameViewport(); }
	static FSlateFontInfo TestFont() { return FSlateFontInfo("test.ttf", FontSize); }

	static TSharedRef<SWidget> Fixed(double Width, double Height) { return SNew(SFixedSize).Size({Width, Height}); }

	// Content in a box of Width x Height at the viewport's top-left corner.
	static TSharedRef<SWidget> AtCorner(double Width, double Height, const TSharedRef<SWidget>& Content)
	{
		return SNew(SBox)
		    .HAlign(HAlign_Left)
		    .VAlign(VAlign_Top)[SNew(SBox)
		                            .WidthOverride(static_cast<float>(Width))
		                            .HeightOverride(static_cast<float>(Height))[Content]];
	}

	// Shows Root alone in the viewport and returns where Widget ends up, in Slate units from the viewport's corner.
	static FSlateRect LocalRectOf(const TSharedRef<SWidget>& Root, const TSharedRef<SWidget>& Widget)
	{
		Viewport().RemoveAllViewportWidgets();
		Viewport().AddViewportWidgetContent(Root);
		const TArray<FArrangedWidget> Path = Viewport().FindPathTo(*Widget);
		if (Path.IsEmpty())
		{
			ADD_FAILURE() << "the widget is not shown";
			return {};
		}
		const FGeometry& Geometry = Path.Last().Geometry;
		return FSlateRect::FromPointAndExtent(Geometry.GetAbsolutePosition() / Geometry.GetScale(),
		                                      Geometry.GetLocalSize());
	}

	static TArray<FSlateDrawElement> PaintViewport()
	{
		FSlateWindowElementList Elements;
		Viewport().Paint(Elements);
		return Elements.GetDrawElements();
	}
};

inline std::ostream& operator<<(std::ostream& Stream, const FSlateRect& Rect)
{
	return Stream << "(" << Rect.Left << ", " << Rect.Top << ", " << Rect.Right << ", " << Rect.Bottom << ")";
}
