/*
 * Checks the sizes and places that Slate panels give their children against numbers worked out by
 * hand. SlatePrepass gathers desired sizes from the leaves up; after that a parent divides its own
 * area among its slots. Tests of the first step read GetDesiredSize, while tests of the second put
 * a panel into a box of known size with AtCorner and ask LocalRectOf for a child's rectangle,
 * given as left, top, right, bottom. Text is measured at a fixed width a character, so line breaks
 * can be counted. The scroll tests also need the viewport and a tick.
 */
#include "SBox.h"
#include "SHorizontalBox.h"
#include "SScrollBox.h"
#include "STextBlock.h"
#include "SUniformGridPanel.h"
#include "SVerticalBox.h"
#include "SlateTestFixture.h"

namespace
{
using LayoutTest = SlateTest;

TEST_F(LayoutTest, VerticalBoxGivesAutoSlotsTheirSizeAndFillSlotsTheRestByWeight)
{
	// Children of 100 x 20 and 50 x 30 in a box of 200 x 300.
	struct FCase
	{
		const char* Name;
		TFunction<void(SBoxPanel::FSlot&)> First;
		TFunction<void(SBoxPanel::FSlot&)> Second;
		FSlateRect ExpectedFirst;
		FSlateRect ExpectedSecond;
	};
	// An auto slot takes its child's height plus padding, and fill slots divide what is left. With
	// padding, the first slot uses 4 + 20 + 6 = 30, so the second starts at 30. In the last case
	// the fill slot runs from 20 to 300, and a child 30 high is centred at 20 + (280 - 30) / 2 =
	// 145.
	const FCase Cases[] = {
	    {"two fill slots share equally", [](auto&) {}, [](auto&) {}, {0, 0, 200, 150}, {0, 150, 200, 300}},
	    {"auto then fill", [](auto& S) { S.AutoHeight(); }, [](auto&) {}, {0, 0, 200, 20}, {0, 20, 200, 300}},
	    {"fill by weights 1 and 3",
	     [](auto& S) { S.FillHeight(1); },
	     [](auto& S) { S.FillHeight(3); },
	     {0, 0, 200, 75},
	     {0, 75, 200, 300}},
	    {"padding around an auto slot",
	     [](auto& S) { S.AutoHeight().Padding(10, 4, 20, 6); },
	     [](auto&) {},
	     {10, 4, 180, 24},
	     {0, 30, 200, 300}},
	    {"aligned across the box",
	     [](auto& S) { S.AutoHeight().HAlign(HAlign_Right); },
	     [](auto& S) { S.AutoHeight().HAlign(HAlign_Center); },
	     {100, 0, 200, 20},
	     {75, 20, 125, 50}},
	    {"a fill child not filling sits by its alignment",
	     [](auto& S) { S.AutoHeight(); },
	     [](auto& S) { S.VAlign(VAlign_Center).HAlign(HAlign_Left); },
	     {0, 0, 200, 20},
	     {0, 145, 50, 175}},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SWidget> A = Fixed(100, 20);
		const TSharedRef<SWidget> B = Fixed(50, 30);
		const TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
		// The slot is changed after its child is set, which works because operator[] hands back
		// the slot itself.
		Case.First(Box->AddSlot()[A]);
		Case.Second(Box->AddSlot()[B]);
		const TSharedRef<SWidget> Root = AtCorner(200, 300, Box);
		EXPECT_EQ(LocalRectOf(Root, A), Case.ExpectedFirst) << Case.Name;
		EXPECT_EQ(LocalRectOf(Root, B), Case.ExpectedSecond) << Case.Name;
	}
}

TEST_F(LayoutTest, HorizontalBoxSharesFreeWidthByWeightAfterPaddingAndAutoSlots)
{
	TSharedPtr<SWidget> Cells[4];
	for (TSharedPtr<SWidget>& Cell : Cells)
	{
		Cell = Fixed(10, 10);
	}
	// 600 wide: the auto slot takes 40 + 10 padding, the fill weights 1, 2 and 1 share the other 550 less 10 of
	// padding.
	const TSharedRef<SWidget> Root = AtCorner(
	    600, 50,
	    SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 10, 0)[Fixed(40, 10)] +
	        SHorizontalBox::Slot().FillWidth(1)[Cells[0].ToSharedRef()] +
	        SHorizontalBox::Slot().FillWidth(2).Padding(5, 0)[Cells[1].ToSharedRef()] +
	        SHorizontalBox::Slot().FillWidth(1).HAlign(HAlign_Right).VAlign(VAlign_Bottom)[Cells[2].ToSharedRef()]);
	// A weight of 1 is worth 540 / 4 = 135, so the first cell ends at 50 + 135 = 185. The second
	// starts after 5 of padding and is 270 wide, up to 460. The third slot runs from 465 to 600,
	// with its 10 x 10 child in the bottom right corner.
	EXPECT_EQ(LocalRectOf(Root, Cells[0].ToSharedRef()), FSlateRect(50, 0, 185, 50));
	EXPECT_EQ(LocalRectOf(Root, Cells[1].ToSharedRef()), FSlateRect(190, 0, 460, 50));
	EXPECT_EQ(LocalRectOf(Root, Cells[2].ToSharedRef()), FSlateRect(590, 40, 600, 50));
}

TEST_F(LayoutTest, DesiredSizesAddUpFromTheLeaves)
{
	struct FCase
	{
		const char* Name;
		TSharedRef<SWidget> Widget;
		FVector2D Expected;
	};
	// Padding counts towards a child's size: the first box is 10 + 2 * 2 + 5 = 19 high. A width
	// override already includes the padding, so 620 stays 620, and the height cap also limits a
	// height override. Grid cells take the widest and the highest child, here from different ones:
	// 76 + 16 = 92 by 90 + 16 = 106. The highest column and row used, 2 and 1, make it 3 by 2,
	// empty cells included.
	const FCase Cases[] = {
	    {"vertical box sums heights, takes widest",
	     SNew(SVerticalBox) + SVerticalBox::Slot().Padding(1, 2)[Fixed(30, 10)] + SVerticalBox::Slot()[Fixed(50, 5)],
	     {50, 19}},
	    {"horizontal box sums widths",
	     SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Fixed(30, 10)] +
	         SHorizontalBox::Slot().Padding(4)[Fixed(20, 40)],
	     {58, 48}},
	    {"box overrides", SNew(SBox).WidthOverride(620).Padding(10)[Fixed(30, 10)], {620, 30}},
	    {"box caps its height", SNew(SBox).MaxDesiredHeight(760)[Fixed(30, 1000)], {30, 760}},
	    {"cap above the content changes nothing", SNew(SBox).MaxDesiredHeight(760)[Fixed(30, 100)], {30, 100}},
	    {"height override capped", SNew(SBox).HeightOverride(900).MaxDesiredHeight(760), {0, 760}},
	    {"collapsed children and their padding take no space",
	     SNew(SVerticalBox) +
	         SVerticalBox::Slot().Padding(50)[SNew(SFixedSize).Size({10, 10}).Visibility(EVisibility::Collapsed)] +
	         SVerticalBox::Slot()[Fixed(20, 5)],
	     {20, 5}},
	    {"grid of equal cells with slot padding",
	     SNew(SUniformGridPanel).SlotPadding(8) + SUniformGridPanel::Slot(0, 0)[Fixed(76, 76)] +
	         SUniformGridPanel::Slot(2, 1)[Fixed(40, 90)],
	     {3 * 92, 2 * 106}},
	};
	for (const FCase& Case : Cases)
	{
		Case.Widget->SlatePrepass();
		EXPECT_EQ(Case.Widget->GetDesiredSize(), Case.Expected) << Case.Name;
	}
}

TEST_F(LayoutTest, GridPlacesEachChildInItsCell)
{
	const TSharedRef<SUniformGridPanel> Grid = SNew(SUniformGridPanel).SlotPadding(8);
	TArray<TSharedRef<SWidget>> Tiles;
	for (int32 Index = 0; Index < 6; ++Index)
	{
		Tiles.Add(Fixed(76, 76));
		// The column comes first, then the row, so index 4 lands in column 1, row 1.
		Grid->AddSlot(Index % 3, Index / 3).HAlign(HAlign_Center)[Tiles.Last()];
	}
	// Three columns of 100 and two rows of 60 in a box of 300 x 120; a tile fills its cell's height less padding.
	const TSharedRef<SWidget> Root = AtCorner(300, 120, Grid);
	// The padding leaves 84 of the cell's 100, and a tile of 76 is centred in that: 8 + 4 = 12.
	EXPECT_EQ(LocalRectOf(Root, Tiles[0]), FSlateRect(12, 8, 88, 52));
	EXPECT_EQ(LocalRectOf(Root, Tiles[4]), FSlateRect(112, 68, 188, 112));
}

TEST_F(LayoutTest, CompoundSlotAlignsItsChildInsideThePadding)
{
	struct FCase
	{
		EHorizontalAlignment HAlign;
		EVerticalAlignment VAlign;
		FSlateRect Expected;
	};
	// A 40 x 20 child in 200 x 100 with padding 10 left, 0 top, 50 right, 20 bottom.
	const FCase Cases[] = {
	    {HAlign_Fill, VAlign_Fill, {10, 0, 150, 80}},
	    {HAlign_Left, VAlign_Top, {10, 0, 50, 20}},
	    {HAlign_Center, VAlign_Center, {60, 30, 100, 50}},
	    {HAlign_Right, VAlign_Bottom, {110, 60, 150, 80}},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SWidget> Child = Fixed(40, 20);
		const TSharedRef<SWidget> Root = AtCorner(
		    200, 100, SNew(SBox).HAlign(Case.HAlign).VAlign(Case.VAlign).Padding(FMargin(10, 0, 50, 20))[Child]);
		EXPECT_EQ(LocalRectOf(Root, Child), Case.Expected) << int(Case.HAlign) << int(Case.VAlign);
	}
}

TEST_F(LayoutTest, TextWrapsGreedilyAtWordsAgainstTheMeasure)
{
	struct FCase
	{
		const char* Text;
		float WrapAt;
		TArray<FString> Lines;
	};
	// Six units a character: a wrap width of 60 holds ten characters.
	const FCase Cases[] = {
	    {"aaaa bbbb cccc", 60, {"aaaa bbbb", "cccc"}},
	    {"aaaa bbbbb cccc", 60, {"aaaa bbbbb", "cccc"}},
	    {"aaaa bbbbbb", 60, {"aaaa", "bbbbbb"}},
	    {"averyveryverylongword and", 60, {"averyveryverylongword", "and"}},
	    {"keep   runs   inside", 0, {"keep   runs   inside"}},
	    {"one\ntwo three", 60, {"one", "two three"}},
	    {"", 60, {""}},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<STextBlock> Text =
		    SNew(STextBlock).Text(FText::FromString(Case.Text)).Font(TestFont()).WrapTextAt(Case.WrapAt);
		EXPECT_EQ(Text->GetLines(), Case.Lines) << Case.Text;
		Text->SlatePrepass();
		// The desired width is that of the longest line, not the wrap width, so the unbroken long
		// word makes the block wider than 60.
		double Widest = 0.0;
		for (const FString& Line : Case.Lines)
		{
			Widest = FMath::Max(Widest, Line.Len() * CharWidth);
		}
		EXPECT_EQ(Text->GetDesiredSize(), FVector2D(Widest, Case.Lines.Num() * LineHeight)) << Case.Text;
	}
}

TEST_F(LayoutTest, TextChangesRelayOutAndEmptyTextKeepsItsLine)
{
	const TSharedRef<STextBlock> Text = SNew(STextBlock).Font(TestFont()).WrapTextAt(30);
	Text->SlatePrepass();
	EXPECT_EQ(Text->GetDesiredSize(), FVector2D(0, LineHeight));
	// The width of 30 holds five characters, so this becomes "ab cd" and "ef".
	Text->SetText(FText::FromString("ab cd ef"));
	Text->SlatePrepass();
	EXPECT_EQ(Text->GetDesiredSize(), FVector2D(5 * CharWidth, 2 * LineHeight));
	Text->SetVisibility(EVisibility::Collapsed);
	Text->SlatePrepass();
	EXPECT_EQ(Text->GetDesiredSize(), FVector2D::ZeroVector);
}

TEST_F(LayoutTest, FontSizesAreMeasuredInPointsAtNinetySixDots)
{
	const FSlateFontMeasure& Measure = *FSlateApplication::Get().GetRenderer()->GetFontMeasureService();
	// 18 points at 96 dots an inch are 18 * 96 / 72 = 24 pixels, the expected height; a character
	// is half as wide.
	const FVector2D AtOne = Measure.Measure("abcd", FSlateFontInfo("f.ttf", 18), 1.f);
	EXPECT_EQ(AtOne, FVector2D(4 * 12, 24));
	EXPECT_EQ(Measure.Measure("abcd", FSlateFontInfo("f.ttf", 18), 0.5f), AtOne * 0.5);
	// Characters, not bytes: the middle dot is two bytes of UTF-8.
	EXPECT_EQ(Measure
	              .Measure("a\xC2\xB7"
	                       "b",
	                       FSlateFontInfo("f.ttf", 18), 1.f)
	              .X,
	          3 * 12);
}

// Holds the scroll box and its rows so that tests can name a row by its index. MakeList only
// appends to Rows, so it should run once a test: after a second call the first ten entries would
// belong to the old list.
class ScrollTest : public SlateTest
{
protected:
	TSharedPtr<SScrollBox> Scroll;
	TArray<TSharedRef<SWidget>> Rows;

	// A view of 100 over ten rows of 30 (300 high).
	TSharedRef<SWidget> MakeList()
	{
		SAssignNew(Scroll, SScrollBox);
		for (int32 Index = 0; Index < 10; ++Index)
		{
			Rows.Add(Fixed(50, 30));
			Scroll->AddSlot()[Rows.Last()];
		}
		return AtCorner(200, 100, Scroll.ToSharedRef());
	}
};

TEST_F(ScrollTest, ScrollsTheLeastThatShowsADescendantAndKeepsWithinTheColumn)
{
	const TSharedRef<SWidget> Root = MakeList();
	struct FCase
	{
		int32 Row;
		float Padding;
		float StartOffset;
		float Expected;
	};
	// Row n covers 30 * n to 30 * n + 30. Row 3 ends at 120, so a view of 100 has to start at 20;
	// row 2 lies above an offset of 150, so the view goes back to 60; row 5 is in view from 140
	// and nothing moves. With padding 10, row 4 needs 150 + 10 - 100 = 60, while row 0 would need
	// -10 and is held at 0.
	const FCase Cases[] = {
	    {0, 0, 0, 0}, {3, 0, 0, 20}, {9, 0, 0, 200}, {2, 0, 150, 60}, {5, 0, 140, 140}, {4, 10, 0, 60}, {0, 10, 100, 0},
	};
	for (const FCase& Case : Cases)
	{
		Viewport().RemoveAllViewportWidgets();
		Viewport().AddViewportWidgetContent(Root);
		// The scroll box is shared by the cases and keeps its offset, so the start has to be set
		// anew.
		Scroll->SetScrollOffset(Case.StartOffset);
		Scroll->ScrollDescendantIntoView(Rows[Case.Row], true, EDescendantScrollDestination::IntoView, Case.Padding);
		FSlateApplication::Get().Tick(0.f);
		EXPECT_EQ(Scroll->GetScrollOffset(), Case.Expected) << Case.Row << " from " << Case.StartOffset;
	}
	// Past the end: 300 of content less the view of 100 leaves 200 as the largest offset.
	Scroll->SetScrollOffset(1000);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Scroll->GetScrollOffset(), 200);
}

TEST_F(ScrollTest, OffsetsAndClipsTheRows)
{
	const TSharedRef<SWidget> Root = MakeList();
	Scroll->SetScrollOffset(45);
	// Row 2 starts at 60 in the column and so at 60 - 45 = 15 in the view.
	EXPECT_EQ(LocalRectOf(Root, Rows[2]), FSlateRect(0, 15, 200, 45));
	const TArray<FSlateDrawElement> Elements = PaintViewport();
	// Ten elements for ten rows: row 0 and rows 5 to 9, wholly out of view, are painted too, and
	// it is the clip rectangle that hides them.
	ASSERT_EQ(Elements.Num(), 10);
	for (const FSlateDrawElement& Element : Elements)
	{
		EXPECT_EQ(Element.ClipRect, FSlateRect(0, 0, 200, 100));
	}
}
} // namespace
