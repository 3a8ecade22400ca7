/*
 * Draws a stock trading board and turns key presses into selections and orders. Quotes, cash,
 * holdings and cost basis are read from the game state; the board itself keeps the selected
 * ticker, the order size and the last trade's answer. Whatever changes one of these, be it a key,
 * a quote refresh or a trade reply, ends in Rebuild, which makes the whole content anew inside
 * Body. Refreshes and trades are answered through callbacks that hold the board weakly, so a reply
 * may come after the board has closed. Body therefore has to exist before the first request goes
 * out.
 */
#include "YorlStocks.h"

#include "Game/YorlGame.h"
#include "Logging.h"
#include "SBorder.h"
#include "SBox.h"
#include "SHorizontalBox.h"
#include "SLeafWidget.h"
#include "STextBlock.h"
#include "SVerticalBox.h"
#include "SlateDrawElement.h"
#include "SlateRoundedBoxBrush.h"
#include "UI/YorlFonts.h"
#include "UI/YorlKeys.h"

#include <cmath>
#include <iterator>

DEFINE_LOG_CATEGORY_STATIC(LogYorlStocks);

namespace
{
// Colours: a rise, a good status and the title; a fall and a failed status.
constexpr FLinearColor Up{0.35f, 1.0f, 0.55f, 1.0f};
constexpr FLinearColor Down{1.0f, 0.38f, 0.38f, 1.0f};
constexpr FLinearColor TickerColor{0.92f, 1.0f, 0.95f, 1.0f};
constexpr FLinearColor White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr FLinearColor HoldingColor{1.0f, 1.0f, 1.0f, 0.8f};
constexpr FLinearColor OrderColor{1.0f, 1.0f, 1.0f, 0.55f};
constexpr FLinearColor HintColor{1.0f, 1.0f, 1.0f, 0.4f};

// The order sizes in shares.
constexpr int32 Sizes[] = {1, 10, 100};
// The last valid index into Sizes, 2 for the three sizes. It bounds both the chip loop and the
// RIGHT key, so adding a size needs no other change.
constexpr int32 LastSizeIdx = static_cast<int32>(std::size(Sizes)) - 1;

// Layout, in Slate units.
constexpr float PanelWidth = 1080.f;
constexpr float PanelHeight = 640.f;
const FMargin PanelPadding{26.f, 22.f};
constexpr float HeaderGap = 14.f;
constexpr float ListGap = 20.f;
// The detail pane's share of the width, against 1 for the ticker list.
constexpr float DetailWeight = 1.15f;
constexpr float SectionGap = 10.f;
// 4 above and below the row's cells, so that the exchange's twelve tickers fit the frame in the game's fonts.
const FMargin RowPadding{12.f, 4.f};
constexpr float RowGap = 4.f;
constexpr float SparklineHeight = 22.f;
const FMargin ChipPadding{14.f, 6.f};
constexpr float ChipGap = 8.f;
// The weights of a ticker row's cells: ticker, sparkline, price, change.
constexpr float TickerWeight = 0.9f;
constexpr float SparklineWeight = 1.2f;
constexpr float PriceWeight = 1.0f;
constexpr float ChangeWeight = 0.8f;

// Line widths of the sparklines and of the large chart.
constexpr float SparklineThickness = 1.2f;
constexpr float ChartThickness = 3.f;

// Font sizes in points.
constexpr float TitleSize = 24.f;
constexpr float CashSize = 16.f;
constexpr float HintSize = 10.f;
constexpr float TickerSize = 15.f;
constexpr float PriceSize = 14.f;
constexpr float ChangeSize = 13.f;
constexpr float DetailTitleSize = 30.f;
constexpr float HoldingSize = 15.f;
constexpr float ChipSize = 14.f;
constexpr float OrderSize = 13.f;
constexpr float StatusSize = 15.f;

// Names the main keys only; the key handler also takes W, A, S, D, E, Delete, Q and P.
constexpr const char* Hint = "UP/DOWN ticker   LEFT/RIGHT size   ENTER buy   BACKSPACE sell   ESC close";

// The brushes, made once and kept for the run.
const FSlateBrush* PanelBrush()
{
	// Static because a border keeps the pointer it is given, not a copy: the brush must outlive
	// every widget that paints with it.
	static const FSlateRoundedBoxBrush Brush({0.02f, 0.025f, 0.035f, 0.95f}, 16.f, {0.3f, 1.0f, 0.6f, 0.15f}, 1.f);
	return &Brush;
}

// The background of a ticker row or a size chip.
const FSlateBrush* RowB(bool bSelected)
{
	static const FSlateRoundedBoxBrush Selected({0.3f, 1.0f, 0.6f, 0.14f}, 8.f);
	static const FSlateRoundedBoxBrush Other({1.0f, 1.0f, 1.0f, 0.02f}, 8.f);
	return bSelected ? &Selected : &Other;
}

// A money text of Value rounded half up to whole dollars.
FString Money(double Value)
{
	// Kept inside the range of an int64, where the conversion is defined.
	constexpr double Limit = 9.2e18;
	// Adding 0.5 and flooring sends halves upwards for either sign: 12.5 gives 13 and -2.5 gives
	// -2.
	return UYorlGame::Money(static_cast<int64>(FMath::Clamp(std::floor(Value + 0.5), -Limit, Limit)));
}

// The change of Quote in percent since the first bar of its series (its price without one); 0 without a base.
double ChangePercent(const FYorlStock& Quote)
{
	// With a first bar of 200 and a price of 210 the result is 5. Without bars the price is its
	// own base, which gives 0.
	const double Base = Quote.Series.IsEmpty() ? Quote.Price : Quote.Series[0];
	return Base > 0.0 ? (Quote.Price - Base) / Base * 100.0 : 0.0;
}

TSharedRef<STextBlock> MakeText(const FString& Text, float Size, const char* Weight, const FLinearColor& Color)
{
	return SNew(STextBlock).Text(FText::FromString(Text)).Font(YorlFonts::Ui(Size, Weight)).ColorAndOpacity(Color);
}

// A price line through a series, scaled to fill the widget with 2 units to spare above and below; green when the
// series ends at or above where it starts, red when it ends lower. Nothing for fewer than two values.
class SChart : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SChart) : _Thickness(1.5f) {}
	SLATE_ARGUMENT(TArray<double>, Data)
	SLATE_ARGUMENT(float, Thickness)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		// A copy of the series, so painting does not depend on the game's stock array, which a
		// refresh may change between two rebuilds.
		Data = InArgs._Data;
		Thickness = InArgs._Thickness;
	}

	// Only a request to the parent: OnPaint scales the line to whatever size it is actually given.
	FVector2D ComputeDesiredSize(float) const override { return {80.0, 24.0}; }

	int32 OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool) const override
	{
		// Two values are the least that make a line; this also keeps Data[0] valid and the divisor
		// Data.Num() - 1 above zero below.
		if (Data.Num() < 2)
		{
			return LayerId;
		}
		double Lo = Data[0];
		double Hi = Data[0];
		for (const double Value : Data)
		{
			Lo = FMath::Min(Lo, Value);
			Hi = FMath::Max(Hi, Value);
		}
		// The floor avoids a division by zero for a flat series, whose line then runs along the
		// bottom margin.
		const double Range = FMath::Max(Hi - Lo, 1e-6);
		const FVector2D Size = AllottedGeometry.GetLocalSize();
		TArray<FVector2D> Points;
		for (int32 Index = 0; Index < Data.Num(); ++Index)
		{
			// Y grows downwards in Slate, so the scaled value is subtracted from the bottom. In a
			// height of 24 with values from 10 to 20, 10 lands at 22, 15 at 12 and 20 at 2. The
			// first point sits at the left edge and the last at the right.
			Points.Emplace(Size.X * Index / (Data.Num() - 1),
			               (Size.Y - 2.0) - (Size.Y - 4.0) * (Data[Index] - Lo) / Range);
		}
		const FLinearColor& Color = Data.Last() >= Data[0] ? Up : Down;
		// Multiplying by the inherited tint lets a fade or colour set on a parent widget reach the
		// line too.
		FSlateDrawElement::MakeLines(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Points,
		                             ESlateDrawEffect::None, Color * InWidgetStyle.GetColorAndOpacityTint(), true,
		                             Thickness);
		return LayerId + 1;
	}

private:
	TArray<double> Data;
	float Thickness = 1.5f;
};
} // namespace

// The order matters: the layout assigns Body, which Rebuild fills, and a refresh could answer at
// once. The closing Rebuild shows what the game state already holds without waiting for the reply.
// Without a game the board still opens, with no rows and zero cash.
void SYorlStocks::Construct(const FArguments& InArgs)
{
	Game = InArgs._Game;
	OnClose = InArgs._OnClose;
	if (!Game)
	{
		UE_LOG(LogYorlStocks, Warning, "The stock board was opened without a game state; it shows no quotes");
	}
	ChildSlot.HAlign(HAlign_Center)
	    .VAlign(VAlign_Center)[SNew(SBox)
	                               .WidthOverride(PanelWidth)
	                               .HeightOverride(PanelHeight)[SNew(SBorder)
	                                                                .BorderImage(PanelBrush())
	                                                                .Padding(PanelPadding)[SAssignNew(Body, SBox)]]];
	RequestQuotes();
	Rebuild();
}

void SYorlStocks::RequestQuotes()
{
	if (!Game)
	{
		return;
	}
	// The callback holds a weak pointer, so a pending refresh neither keeps a closed board alive
	// nor touches a destroyed one. Pinning it holds the board for the length of the rebuild.
	Game->RefreshStocks(
	    [Board = TWeakPtr<SYorlStocks>(SharedThis(this))]
	    {
		    if (const TSharedPtr<SYorlStocks> Shown = Board.Pin())
		    {
			    Shown->Rebuild();
		    }
	    });
}

void SYorlStocks::Rebuild()
{
	// Must come before the list and the detail pane are built, as both read Sel. If the list
	// shrinks to 5 quotes while Sel is 7, Sel becomes 4; with no quotes the inner Max makes it 0
	// rather than -1.
	Sel = FMath::Clamp(Sel, 0, FMath::Max(NumQuotes() - 1, 0));
	const int64 Cash = Game ? Game->Cash : 0;
	const TSharedRef<SWidget> Header =
	    SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.f)[MakeText("THE BIG BOARD", TitleSize, "Bold", Up)] +
	    SHorizontalBox::Slot().AutoWidth().VAlign(
	        VAlign_Center)[MakeText("CASH  " + UYorlGame::Money(Cash), CashSize, "Bold", White)];
	const TSharedRef<SWidget> Columns =
	    SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.f).Padding(0, 0, ListGap, 0)[MakeTickerList()] +
	    SHorizontalBox::Slot().FillWidth(DetailWeight)[MakeDetailPane()];
	Body->SetContent(
	    SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, HeaderGap)[Header] +
	    SVerticalBox::Slot().FillHeight(1.f)[Columns] +
	    SVerticalBox::Slot().AutoHeight().Padding(0, SectionGap, 0, 0)[MakeText(Hint, HintSize, "Regular", HintColor)]);
}

int32 SYorlStocks::NumQuotes() const
{
	return Game ? Game->Stocks.Num() : 0;
}

// The result points into the game's stock array, so use it at once and do not keep it across a
// call that may change the quotes. A non-null result also implies that Game is set.
const FYorlStock* SYorlStocks::SelectedQuote() const
{
	return Game && Game->Stocks.IsValidIndex(Sel) ? &Game->Stocks[Sel] : nullptr;
}

TSharedRef<SWidget> SYorlStocks::MakeTickerList() const
{
	const TSharedRef<SVerticalBox> List = SNew(SVerticalBox);
	// NumQuotes is 0 without a game, so the body can use Game unchecked.
	for (int32 Index = 0; Index < NumQuotes(); ++Index)
	{
		const FYorlStock& Quote = Game->Stocks[Index];
		// An unchanged price counts as a rise: it reads +0.0% in green.
		const double Change = ChangePercent(Quote);
		const TSharedRef<SWidget> Cells =
		    SNew(SHorizontalBox) +
		    SHorizontalBox::Slot()
		        .FillWidth(TickerWeight)
		        .VAlign(VAlign_Center)[MakeText(Quote.Ticker, TickerSize, "Bold", TickerColor)] +
		    SHorizontalBox::Slot()
		        .FillWidth(SparklineWeight)
		        .VAlign(VAlign_Center)[SNew(SBox).HeightOverride(
		            SparklineHeight)[SNew(SChart).Data(Quote.Series).Thickness(SparklineThickness)]] +
		    SHorizontalBox::Slot()
		        .FillWidth(PriceWeight)
		        .HAlign(HAlign_Right)
		        .VAlign(VAlign_Center)[MakeText(FString::Printf("%.2f", Quote.Price), PriceSize, "Regular", White)] +
		    SHorizontalBox::Slot()
		        .FillWidth(ChangeWeight)
		        .HAlign(HAlign_Right)
		        .VAlign(VAlign_Center)[MakeText(FString::Printf("%+.1f%%", Change), ChangeSize, "Bold",
		                                        Change >= 0.0 ? Up : Down)];
		List->AddSlot().AutoHeight().Padding(
		    0, 0, 0, RowGap)[SNew(SBorder).BorderImage(RowB(Index == Sel)).Padding(RowPadding)[Cells]];
	}
	return List;
}

TSharedRef<SWidget> SYorlStocks::MakeDetailPane() const
{
	const FYorlStock* Quote = SelectedQuote();
	// A ticker missing from either map yields 0, which leads to the "You hold none" text.
	const double Held = Quote ? Game->Holdings.FindRef(Quote->Ticker) : 0.0;
	const double Basis = Quote ? Game->Basis.FindRef(Quote->Ticker) : 0.0;
	// Unrealised profit: 10 shares with a basis of 50.00 and a price of 53.20 give 32.
	const double Profit = Quote ? Held * (Quote->Price - Basis) : 0.0;
	const int32 Size = Sizes[SizeIdx];

	const FString Title = Quote ? FString::Printf("%s  %.2f", Quote->Ticker, Quote->Price) : "loading the board...";
	// The sign is written apart from the amount, so Money gets the absolute value and a loss does
	// not show two signs. The share count drops any fraction for display, while the profit uses
	// the full holding.
	const FString Holding = Held > 0.0
	                            ? FString::Printf("You hold %d at %.2f   \u00B7   %s%s", static_cast<int32>(Held),
	                                              Basis, Profit >= 0.0 ? "+" : "-", Money(FMath::Abs(Profit)))
	                            : FString("You hold none");
	// The cost is worked out from the shown quote: 10 shares at 53.20 read as 532. Trade passes on
	// the ticker, size and direction but no price, so this figure is information, not a limit.
	const FString Order =
	    Quote ? FString::Printf("ENTER  buy %d for %s      BACKSPACE  sell %d", Size, Money(Quote->Price * Size), Size)
	          : FString();
	// Without a quote the empty series makes the chart paint nothing, while its slot keeps the
	// layout in place.
	const TSharedRef<SWidget> Chart =
	    SNew(SChart).Data(Quote ? Quote->Series : TArray<double>()).Thickness(ChartThickness);
	const FMargin Above(0, SectionGap, 0, 0);
	const FMargin Below(0, 0, 0, SectionGap);
	return SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[MakeText(Title, DetailTitleSize, "Bold", White)] +
	       SVerticalBox::Slot().FillHeight(1.f).Padding(0, SectionGap, 0, SectionGap)[Chart] +
	       SVerticalBox::Slot().AutoHeight().Padding(Below)[MakeText(Holding, HoldingSize, "Regular", HoldingColor)] +
	       SVerticalBox::Slot().AutoHeight()[MakeSizeChips()] +
	       SVerticalBox::Slot().AutoHeight().Padding(Above)[MakeText(Order, OrderSize, "Regular", OrderColor)] +
	       SVerticalBox::Slot().AutoHeight().Padding(Above)[MakeText(Status, StatusSize, "Bold", bOk ? Up : Down)];
}

TSharedRef<SWidget> SYorlStocks::MakeSizeChips() const
{
	const TSharedRef<SHorizontalBox> Chips = SNew(SHorizontalBox);
	for (int32 Index = 0; Index <= LastSizeIdx; ++Index)
	{
		const TSharedRef<SWidget> Label = MakeText(FString::Printf("x%d", Sizes[Index]), ChipSize, "Bold", White);
		Chips->AddSlot().AutoWidth().Padding(
		    0, 0, ChipGap, 0)[SNew(SBorder).BorderImage(RowB(Index == SizeIdx)).Padding(ChipPadding)[Label]];
	}
	return Chips;
}

void SYorlStocks::Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	// The next deadline is set before the request and counts from this tick, not from the reply,
	// so a slow or missing answer neither causes a request on every frame nor stops later ones.
	if (InCurrentTime > NextRefresh)
	{
		NextRefresh = InCurrentTime + RefreshSeconds;
		RequestQuotes();
	}
}

// Places an order for the selected ticker at the chosen size. Cash and holdings are not checked
// here; the game's reply carries the outcome and the text to show. Without a selected quote
// nothing happens and the old status stays.
void SYorlStocks::Trade(bool bBuy)
{
	const FYorlStock* Quote = SelectedQuote();
	if (!Quote)
	{
		return;
	}
	// Set before the call, since a reply that came at once would otherwise be overwritten by the
	// dots. They take the colour of the previous outcome, as bOk changes only with a reply.
	Status = "...";
	Game->TradeShares(Quote->Ticker, Sizes[SizeIdx], bBuy,
	                  [Board = TWeakPtr<SYorlStocks>(SharedThis(this))](bool bTraded, const FString& Message)
	                  {
		                  if (const TSharedPtr<SYorlStocks> Shown = Board.Pin())
		                  {
			                  Shown->Status = Message;
			                  Shown->bOk = bTraded;
			                  Shown->Rebuild();
		                  }
	                  });
	// Shows the dots while the reply is pending, or the reply itself if it has already come. Quote
	// is not used after TradeShares, which may change the stock array.
	Rebuild();
}

FReply SYorlStocks::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	const FKey& Key = InKeyEvent.GetKey();
	if (YorlKeys::IsAnyOf(Key, {EKeys::Escape, EKeys::Q, EKeys::P}))
	{
		// The owner closes the board here.
		const TSharedRef<SWidget> KeepAlive = AsShared();
		// The owner may drop its last reference to the board in this call. KeepAlive holds the
		// widget until the call has returned, and no member may be touched after this block.
		OnClose.ExecuteIfBound();
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Up, EKeys::W}))
	{
		Sel = FMath::Max(Sel - 1, 0);
		Rebuild();
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Down, EKeys::S}))
	{
		// Stops at the last row instead of wrapping. With no quotes this gives -1, which Rebuild
		// turns back into 0 before anything reads it.
		Sel = FMath::Min(Sel + 1, NumQuotes() - 1);
		Rebuild();
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Left, EKeys::A}))
	{
		SizeIdx = FMath::Max(SizeIdx - 1, 0);
		Rebuild();
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Right, EKeys::D}))
	{
		// The bound has to be kept here and in the LEFT branch: Rebuild clamps only Sel, and Sizes
		// is indexed with SizeIdx unchecked.
		SizeIdx = FMath::Min(SizeIdx + 1, LastSizeIdx);
		Rebuild();
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Enter, EKeys::E}))
	{
		Trade(true);
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::BackSpace, EKeys::Delete}))
	{
		Trade(false);
	}
	else
	{
		// Left unhandled so that other keys travel on to the parent widgets.
		return FReply::Unhandled();
	}
	return FReply::Handled();
}
