/*
 * Builds widget trees in the fixture's viewport, paints them into a list of draw elements and
 * checks what each element holds. The first four tests go through PaintViewport; the last two hand
 * a ready geometry straight to FSlateDrawElement, so no layout is involved. Widgets are given
 * brushes by address, so a brush has to be alive when the viewport paints. Positions and sizes in
 * the elements are pixels, with the Slate scale already applied.
 */
#include "AppStyle.h"
#include "Object.h"
#include "SBorder.h"
#include "SBox.h"
#include "SImage.h"
#include "STextBlock.h"
#include "SVerticalBox.h"
#include "SlateColorBrush.h"
#include "SlateImageBrush.h"
#include "SlateRoundedBoxBrush.h"
#include "SlateTestFixture.h"
#include "UObjectGlobals.h"

namespace
{
using PaintTest = SlateTest;

const FSlateRoundedBoxBrush Panel(FLinearColor(0.1f, 0.1f, 0.1f, 0.9f), 18, FLinearColor(1, 1, 1, 0.5f), 2);
const FSlateColorBrush White(FLinearColor::White);

// The panel's brush lies on layer 0 and its content one layer up. The text and the image do not
// overlap and share layer 1; the boxes that only arrange things add no elements.
TEST_F(PaintTest, ASmallTreePaintsInOrderOnRisingLayersAtItsPlaces)
{
	// A panel of 200 x 100 with padding 10: a text line with a shadow over an image that fills the rest.
	Viewport().AddViewportWidgetContent(
	    AtCorner(200, 100,
	             SNew(SBorder).BorderImage(&Panel).Padding(
	                 10)[SNew(SVerticalBox) +
	                     SVerticalBox::Slot().AutoHeight()
	                         [SNew(STextBlock).Text(FText::FromString("ab")).Font(TestFont()).ShadowOffset({0, 2})] +
	                     SVerticalBox::Slot()[SNew(SImage).Image(&White).ColorAndOpacity(FLinearColor::Red)]]));
	const TArray<FSlateDrawElement> Elements = PaintViewport();
	ASSERT_EQ(Elements.Num(), 3);

	const FSlateDrawElement& Box = Elements[0];
	EXPECT_EQ(Box.Type, ESlateDrawElementType::RoundedBox);
	EXPECT_EQ(Box.Layer, 0);
	EXPECT_EQ(Box.Position, FVector2D(0, 0));
	EXPECT_EQ(Box.Size, FVector2D(200, 100));
	EXPECT_EQ(Box.Color, Panel.TintColor);
	EXPECT_EQ(Box.CornerRadius, 18);
	EXPECT_EQ(Box.OutlineWidth, 2);

	const FSlateDrawElement& Text = Elements[1];
	EXPECT_EQ(Text.Type, ESlateDrawElementType::Text);
	EXPECT_EQ(Text.Layer, 1);
	EXPECT_EQ(Text.Position, FVector2D(10, 10));
	// The text element has the measured size of its two characters, 12 x 12, not the 180 width of
	// its slot.
	EXPECT_EQ(Text.Size, FVector2D(2 * CharWidth, LineHeight));
	EXPECT_EQ(Text.Text, "ab");
	EXPECT_EQ(Text.ShadowOffset, FVector2D(0, 2));

	const FSlateDrawElement& Image = Elements[2];
	EXPECT_EQ(Image.Type, ESlateDrawElementType::Box);
	EXPECT_EQ(Image.Layer, 1);
	EXPECT_EQ(Image.Position, FVector2D(10, 10 + LineHeight));
	// Padding leaves 180 x 80 inside the panel. The text's slot takes 12 of the height and the
	// slot without AutoHeight gets the rest, so the image is 68 high.
	EXPECT_EQ(Image.Size, FVector2D(180, 80 - LineHeight));
	EXPECT_EQ(Image.Color, FLinearColor::Red);
}

TEST_F(PaintTest, ColourAndOpacityMultiplyDownTheTree)
{
	// The outer border dims its content, not its own brush; the inner one tints; the text has its own colour.
	Viewport().AddViewportWidgetContent(
	    SNew(SBorder)
	        .BorderImage(&White)
	        .BorderBackgroundColor(FLinearColor(0, 0, 0, 0.5f))
	        .ColorAndOpacity(
	            FLinearColor(1, 1, 1, 0.4f))[SNew(SBorder).BorderImage(&White).ColorAndOpacity(FLinearColor(
	            0.5f, 1, 1, 1))[SNew(STextBlock).Font(TestFont()).ColorAndOpacity(FLinearColor(1, 0.5f, 1, 1))]]);
	const TArray<FSlateDrawElement> Elements = PaintViewport();
	// The text block has no text and still adds an element, hence three.
	ASSERT_EQ(Elements.Num(), 3);
	EXPECT_EQ(Elements[0].Color, FLinearColor(0, 0, 0, 0.5f));
	// The inner brush gets the outer border's 0.4 opacity but not the 0.5 red of its own
	// ColorAndOpacity, which applies to content alone.
	EXPECT_EQ(Elements[1].Color, FLinearColor(1, 1, 1, 0.4f));
	// Red is 1 x 0.5 x 1, green 1 x 1 x 0.5 and alpha 0.4 x 1 x 1. The shadow fades by the same
	// 0.4.
	EXPECT_EQ(Elements[2].Color, FLinearColor(0.5f, 0.5f, 1, 0.4f));
	EXPECT_EQ(Elements[2].ShadowColor, FLinearColor(0, 0, 0, 0.4f));
}

TEST_F(PaintTest, HigherZOrdersPaintOnTopWhateverTheOrderAdded)
{
	const FSlateColorBrush Red(FLinearColor::Red);
	const FSlateColorBrush Blue(FLinearColor::Blue);
	// Added first but with the highest Z order, so the red border and the white image inside it
	// come last.
	Viewport().AddViewportWidgetContent(SNew(SBorder).BorderImage(&Red)[SNew(SImage).Image(&White)], 50);
	Viewport().AddViewportWidgetContent(SNew(SBorder).BorderImage(&Blue), 40);
	Viewport().AddViewportWidgetContent(SNew(SImage).Image(&White).ColorAndOpacity(FLinearColor::Green), 40);
	const TArray<FSlateDrawElement> Elements = PaintViewport();
	ASSERT_EQ(Elements.Num(), 4);
	EXPECT_EQ(Elements[0].Color, FLinearColor::Blue);
	EXPECT_EQ(Elements[1].Color, FLinearColor::Green);
	EXPECT_EQ(Elements[2].Color, FLinearColor::Red);
	EXPECT_EQ(Elements[3].Color, FLinearColor::White);
	// Contents with an equal Z order keep the order they were added in and do not share a layer.
	EXPECT_LT(Elements[0].Layer, Elements[1].Layer);
	EXPECT_LT(Elements[1].Layer, Elements[2].Layer);
	EXPECT_LT(Elements[2].Layer, Elements[3].Layer);
}

TEST_F(PaintTest, TheSlateScaleTurnsSlateUnitsIntoPixels)
{
	// 720 pixels high: two thirds of a pixel a Slate unit, and a viewport of 1920 x 1080 Slate units.
	Viewport().SetViewportSize({1280, 720});
	EXPECT_FLOAT_EQ(Viewport().GetSlateScale(), 2.f / 3.f);
	const FSlateRoundedBoxBrush Round(FLinearColor::White, 30, FLinearColor::White, 3);
	Viewport().AddViewportWidgetContent(
	    SNew(SBox)
	        .HAlign(HAlign_Right)
	        .VAlign(VAlign_Bottom)
	        .Padding(FMargin(0, 0, 48, 36))[SNew(SBox).WidthOverride(390).HeightOverride(780)[SNew(SBorder).BorderImage(
	            &Round)[SNew(STextBlock).Text(FText::FromString("x")).Font(TestFont())]]]);
	const TArray<FSlateDrawElement> Elements = PaintViewport();
	ASSERT_EQ(Elements.Num(), 2);
	// In Slate units the box starts at (1482, 264), which is (988, 176) in pixels. Equals allows
	// for the rounding that a scale of 2/3 brings.
	EXPECT_TRUE(Elements[0].Position.Equals({(1920 - 48 - 390) * 2.0 / 3, (1080 - 36 - 780) * 2.0 / 3}));
	EXPECT_TRUE(Elements[0].Size.Equals({260, 520}));
	EXPECT_FLOAT_EQ(Elements[0].CornerRadius, 20);
	EXPECT_FLOAT_EQ(Elements[0].OutlineWidth, 2);
	EXPECT_FLOAT_EQ(Elements[1].FontScale, 2.f / 3.f);
	EXPECT_EQ(Elements[1].ClipRect, FSlateRect(0, 0, 1280, 720));
}

TEST_F(PaintTest, BrushesDecideTheElement)
{
	UObject* Texture = NewObject<UObject>();
	const FSlateImageBrush Portrait(Texture, {150, 150});
	struct FCase
	{
		const char* Name;
		const FSlateBrush* Brush;
		int32 Count;
		// Read only when Count is above 0, so the cases without an element leave it empty.
		ESlateDrawElementType Type;
	};
	const FCase Cases[] = {
	    {"image with a texture", &Portrait, 1, ESlateDrawElementType::Image},
	    {"colour brush", &White, 1, ESlateDrawElementType::Box},
	    {"generic white box", FAppStyle::Get().GetBrush("GenericWhiteBox"), 1, ESlateDrawElementType::Box},
	    {"unknown style brush", FAppStyle::Get().GetBrush("NoSuchBrush"), 0, {}},
	    {"no brush", nullptr, 0, {}},
	};
	for (const FCase& Case : Cases)
	{
		FSlateWindowElementList Elements;
		FSlateDrawElement::MakeBox(Elements, 3, FGeometry({10, 10}, {0, 0}, 1).ToPaintGeometry(), Case.Brush);
		ASSERT_EQ(Elements.GetDrawElements().Num(), Case.Count) << Case.Name;
		if (Case.Count > 0)
		{
			EXPECT_EQ(Elements.GetDrawElements()[0].Type, Case.Type) << Case.Name;
		}
	}
	const TSharedRef<SImage> Image = SNew(SImage).Image(&Portrait);
	// The prepass works out the desired size, so it has to run before the size is read.
	Image->SlatePrepass();
	EXPECT_EQ(Image->GetDesiredSize(), FVector2D(150, 150));
	FSlateWindowElementList Elements;
	FSlateDrawElement::MakeBox(Elements, 0, FGeometry().ToPaintGeometry(), &Portrait);
	EXPECT_EQ(Elements.GetDrawElements()[0].Texture, Texture);
}

TEST_F(PaintTest, LinesAreStripsInPixelsOnTheGivenLayer)
{
	FSlateWindowElementList Elements;
	const FGeometry Geometry({80, 24}, {100, 50}, 0.5f);
	FSlateDrawElement::MakeLines(Elements, 7, Geometry.ToPaintGeometry(), {{0, 22}, {40, 2}, {80, 12}},
	                             ESlateDrawEffect::None, FLinearColor::Green, true, 3);
	ASSERT_EQ(Elements.GetDrawElements().Num(), 1);
	const FSlateDrawElement& Lines = Elements.GetDrawElements()[0];
	EXPECT_EQ(Lines.Type, ESlateDrawElementType::Lines);
	EXPECT_EQ(Lines.Layer, 7);
	// Each point is halved by the scale and then moved by the corner, which is in pixels already:
	// (40, 2) becomes (20, 1) and lands at (120, 51).
	EXPECT_EQ(Lines.Points, (TArray<FVector2D>{{100, 61}, {120, 51}, {140, 56}}));
	EXPECT_FLOAT_EQ(Lines.Thickness, 1.5f);
	EXPECT_TRUE(Lines.bAntialias);
}
} // namespace
