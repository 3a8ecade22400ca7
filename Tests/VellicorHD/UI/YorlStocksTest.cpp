#include "UI/YorlStocks.h"
#include "Culture.h"
#include "YorlScreenFixture.h"
#include "YorlScreenShotFixture.h"

#include <initializer_list>
#include <utility>

namespace
{
constexpr FLinearColor Up{0.35f, 1.0f, 0.55f, 1.0f};
constexpr FLinearColor Down{1.0f, 0.38f, 0.38f, 1.0f};
constexpr FLinearColor SelectedFill{0.3f, 1.0f, 0.6f, 0.14f};
constexpr float SparklineThickness = 1.2f;
constexpr float ChartThickness = 3.f;

FYorlStock Quote(const FString& Ticker, double Price, TArray<double> Series)
{
	FYorlStock Made;
	Made.Ticker = Ticker;
	Made.Price = Price;
	Made.Series = std::move(Series);
	return Made;
}

// The stock board over the game state, shown as the controller shows it (z-order 45), whose close only counts.
// Until a test starts the offline session the quote feed fails at once, so the quotes a test puts into the game
// state stay as they are and the board shows them.
class YorlStocksTest : public YorlScreenTest
{
protected:
	void SetUp() override
	{
		YorlScreenTest::SetUp();
		FCulture::SetCurrent(FCulture::English());
	}

	TSharedRef<SYorlStocks> Open()
	{
		const TSharedRef<SYorlStocks> Board = SNew(SYorlStocks).Game(Game()).OnClose_Lambda([this] { ++Closes; });
		Owner = Board;
		Show(Board, 45);
		return Board;
	}
	// Takes the board off the viewport and drops it, as the controller's close does.
	void Close()
	{
		Hide();
		Owner.Reset();
	}

	// Starts the offline session on a new save and lets the profile load; the exchange then quotes only Prices,
	// and they move only when a test changes them.
	void PlayOffline(std::initializer_list<std::pair<const char*, double>> Prices)
	{
		Net()->StartOffline();
		Tick();
		ASSERT_TRUE(Game()->bProfileLoaded);
		Local()->Prices.Empty();
		for (const auto& [Ticker, Price] : Prices)
		{
			Local()->Prices.Add(Ticker, Price);
		}
		Local()->LastPriceWalk = 1e12;
	}

	// The lines of the board's charts of the given thickness, in paint order.
	static TArray<FSlateDrawElement> Charts(const TArray<FSlateDrawElement>& Elements, float Thickness)
	{
		TArray<FSlateDrawElement> Found;
		for (const FSlateDrawElement& Element : Elements)
		{
			if (Element.Type == ESlateDrawElementType::Lines && std::abs(Element.Thickness - Thickness) < 1e-4f)
			{
				Found.Add(Element);
			}
		}
		return Found;
	}
	// The chip label whose rounded box is drawn with the selected fill; empty when none is.
	static FString SelectedChip(const TArray<FSlateDrawElement>& Elements)
	{
		for (int32 Index = 0; Index + 1 < Elements.Num(); ++Index)
		{
			const FString& Next = Elements[Index + 1].Text;
			if (Elements[Index].Type == ESlateDrawElementType::RoundedBox &&
			    ColorsNear(Elements[Index].Color, SelectedFill) && (Next == "x1" || Next == "x10" || Next == "x100"))
			{
				return Next;
			}
		}
		return FString();
	}
	// Every text drawn, empty ones left out, in paint order.
	static TArray<FString> Texts(const TArray<FSlateDrawElement>& Elements)
	{
		TArray<FString> Found;
		for (const FSlateDrawElement& Element : Elements)
		{
			if (Element.Type == ESlateDrawElementType::Text && !Element.Text.IsEmpty())
			{
				Found.Add(Element.Text);
			}
		}
		return Found;
	}
	// One frame: the widgets tick on the clock as it stands, then the backend's replies of the frame arrive.
	static void Frame()
	{
		FSlateApplication::Get().Tick(0.f);
		Tick();
	}

	TSharedPtr<SYorlStocks> Owner;
	int32 Closes = 0;
};

TEST_F(YorlStocksTest, ShowsEachQuoteTheHoldingAndTheOrderFromTheGameState)
{
	Game()->Cash = 1234567;
	Game()->Stocks = {Quote("ACME", 17.5, {20.0, 18.0, 17.5}), Quote("BOLT", 55.0, {50.0, 54.0}),
	                  Quote("CRAB", 12.34, {}), Quote("DUD", 1.0, {0.0, 1.0})};
	Game()->Holdings.Add("ACME", 10.0);
	Game()->Basis.Add("ACME", 20.0);
	Game()->Holdings.Add("CRAB", 0.0);
	Game()->Basis.Add("CRAB", 9.0);
	Open();
	TArray<FSlateDrawElement> Elements = PaintViewport();

	// Everything on the board, the status line empty.
	const TArray<FString> Expected = {"THE BIG BOARD",
	                                  "CASH  $1,234,567",
	                                  "ACME",
	                                  "17.50",
	                                  "-12.5%",
	                                  "BOLT",
	                                  "55.00",
	                                  "+10.0%",
	                                  "CRAB",
	                                  "12.34",
	                                  "+0.0%",
	                                  "DUD",
	                                  "1.00",
	                                  "+0.0%",
	                                  "ACME  17.50",
	                                  "You hold 10 at 20.00   \u00B7   -$25",
	                                  "x1",
	                                  "x10",
	                                  "x100",
	                                  "ENTER  buy 10 for $175      BACKSPACE  sell 10",
	                                  "UP/DOWN ticker   LEFT/RIGHT size   ENTER buy   BACKSPACE sell   ESC close"};
	EXPECT_EQ(Texts(Elements), Expected);
	struct FColoured
	{
		const char* Text;
		FLinearColor Color;
	};
	const FColoured Colours[] = {
	    {"THE BIG BOARD", Up},
	    {"CASH  $1,234,567", FLinearColor::White},
	    {"ACME", {0.92f, 1.0f, 0.95f, 1.0f}},
	    {"17.50", FLinearColor::White},
	    {"-12.5%", Down},
	    {"+10.0%", Up},
	    {"ACME  17.50", FLinearColor::White},
	    {"You hold 10 at 20.00   \u00B7   -$25", {1.f, 1.f, 1.f, 0.8f}},
	    {"ENTER  buy 10 for $175      BACKSPACE  sell 10", {1.f, 1.f, 1.f, 0.55f}},
	    {"UP/DOWN ticker   LEFT/RIGHT size   ENTER buy   BACKSPACE sell   ESC close", {1.f, 1.f, 1.f, 0.4f}},
	};
	for (const FColoured& Text : Colours)
	{
		EXPECT_TRUE(ColorsNear(TextElement(Elements, Text.Text).Color, Text.Color)) << Text.Text;
	}
	// An empty series and a series from 0 have no base: no change, drawn as a rise.
	for (const FSlateDrawElement& Element : Elements)
	{
		if (Element.Text == "+0.0%")
		{
			EXPECT_TRUE(ColorsNear(Element.Color, Up));
		}
	}
	EXPECT_EQ(SelectedChip(Elements), "x10");
	EXPECT_LT(TextElement(Elements, "ACME").Position.Y, TextElement(Elements, "BOLT").Position.Y);
	EXPECT_LT(TextElement(Elements, "CRAB").Position.Y, TextElement(Elements, "DUD").Position.Y);

	// A held entry of 0 shares is no holding; the order follows the size and rounds the cost half up.
	Press(EKeys::Down);
	Press(EKeys::Down);
	Press(EKeys::Right);
	Elements = PaintViewport();
	TextElement(Elements, "CRAB  12.34");
	TextElement(Elements, "You hold none");
	TextElement(Elements, "ENTER  buy 100 for $1,234      BACKSPACE  sell 100");
	Press(EKeys::Left);
	Press(EKeys::Left);
	struct FOrder
	{
		double Price;
		const char* Line;
	};
	for (const FOrder& Order : {FOrder{2.5, "ENTER  buy 1 for $3      BACKSPACE  sell 1"},
	                            FOrder{0.49, "ENTER  buy 1 for $0      BACKSPACE  sell 1"},
	                            FOrder{1234.4, "ENTER  buy 1 for $1,234      BACKSPACE  sell 1"}})
	{
		Game()->Stocks = {Quote("EVEN", Order.Price, {})};
		Owner->Rebuild();
		TextElement(PaintViewport(), Order.Line);
	}
}

TEST_F(YorlStocksTest, KeysChooseTheTickerAndTheSizeWithoutWrappingAndClose)
{
	Game()->Stocks = {Quote("ACME", 1.0, {}), Quote("BOLT", 2.0, {}), Quote("CRAB", 3.0, {})};
	Open();
	struct FStep
	{
		FKey Key;
		bool bHandled;
		const char* Title;
		const char* Chip;
		int32 Closes;
	};
	const FStep Steps[] = {
	    {EKeys::Up, true, "ACME  1.00", "x10", 0},
	    {EKeys::Down, true, "BOLT  2.00", "x10", 0},
	    {EKeys::S, true, "CRAB  3.00", "x10", 0},
	    {EKeys::Down, true, "CRAB  3.00", "x10", 0},
	    {EKeys::W, true, "BOLT  2.00", "x10", 0},
	    {EKeys::Right, true, "BOLT  2.00", "x100", 0},
	    {EKeys::D, true, "BOLT  2.00", "x100", 0},
	    {EKeys::Left, true, "BOLT  2.00", "x10", 0},
	    {EKeys::A, true, "BOLT  2.00", "x1", 0},
	    {EKeys::Left, true, "BOLT  2.00", "x1", 0},
	    {EKeys::M, false, "BOLT  2.00", "x1", 0},
	    {EKeys::SpaceBar, false, "BOLT  2.00", "x1", 0},
	    {EKeys::Gamepad_DPad_Down, false, "BOLT  2.00", "x1", 0},
	    {EKeys::Escape, true, "BOLT  2.00", "x1", 1},
	    {EKeys::Q, true, "BOLT  2.00", "x1", 2},
	    {EKeys::P, true, "BOLT  2.00", "x1", 3},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(*Step.Key.ToString());
		EXPECT_EQ(Press(Step.Key), Step.bHandled);
		const TArray<FSlateDrawElement> Elements = PaintViewport();
		TextElement(Elements, Step.Title);
		EXPECT_EQ(SelectedChip(Elements), Step.Chip);
		EXPECT_EQ(Closes, Step.Closes);
	}
}

TEST_F(YorlStocksTest, WithoutQuotesTheBoardWaitsAndTradesNothing)
{
	Open();
	// No title quote, no holding, no order, no status: no trade was asked for.
	const TArray<FString> Expected = {"THE BIG BOARD",
	                                  "CASH  $0",
	                                  "loading the board...",
	                                  "You hold none",
	                                  "x1",
	                                  "x10",
	                                  "x100",
	                                  "UP/DOWN ticker   LEFT/RIGHT size   ENTER buy   BACKSPACE sell   ESC close"};
	for (const FKey& Key : {EKeys::Down, EKeys::Enter, EKeys::BackSpace, EKeys::Up})
	{
		SCOPED_TRACE(*Key.ToString());
		EXPECT_TRUE(Press(Key));
		const TArray<FSlateDrawElement> Elements = PaintViewport();
		EXPECT_EQ(Texts(Elements), Expected);
		EXPECT_TRUE(Charts(Elements, ChartThickness).IsEmpty());
	}
	EXPECT_TRUE(Game()->FeedLines.IsEmpty());
}

TEST_F(YorlStocksTest, ChartsSpanTheirBoxFromLowestToHighestInTheColourOfTheMove)
{
	TArray<double> Rising;
	for (int32 Index = 0; Index < 60; ++Index)
	{
		Rising.Add(10.0 + std::sin(Index * 0.3) + Index * 0.05);
	}
	const double Lowest = *std::min_element(Rising.begin(), Rising.end());
	const double Highest = *std::max_element(Rising.begin(), Rising.end());
	Game()->Stocks = {Quote("ACME", Rising.Last(), Rising), Quote("FALL", 4.0, {5.0, 6.0, 4.0}),
	                  Quote("FLAT", 5.0, {5.0, 5.0, 5.0}), Quote("ONE", 3.0, {3.0})};
	Open();
	TArray<FSlateDrawElement> Elements = PaintViewport();

	// One sparkline per series of two or more values, 22 high.
	const TArray<FSlateDrawElement> Sparklines = Charts(Elements, SparklineThickness);
	ASSERT_EQ(Sparklines.Num(), 3);
	EXPECT_TRUE(ColorsNear(Sparklines[0].Color, Up));
	EXPECT_TRUE(ColorsNear(Sparklines[1].Color, Down));
	EXPECT_TRUE(ColorsNear(Sparklines[2].Color, Up)) << "a flat series is not a fall";
	for (const FVector2D& Point : Sparklines[2].Points)
	{
		EXPECT_DOUBLE_EQ(Point.Y, Sparklines[2].Position.Y + 22.0 - 2.0) << "a flat line lies 2 above the bottom";
	}
	EXPECT_EQ(Sparklines[0].Size.Y, 22.0);

	// The large chart: first point at the left edge, last at the right, the extremes 2 inside the box.
	const TArray<FSlateDrawElement> Large = Charts(Elements, ChartThickness);
	ASSERT_EQ(Large.Num(), 1);
	const FSlateDrawElement& Chart = Large[0];
	ASSERT_EQ(Chart.Points.Num(), 60);
	EXPECT_GT(Chart.Size.X, 300.0);
	EXPECT_GT(Chart.Size.Y, 100.0);
	EXPECT_DOUBLE_EQ(Chart.Points[0].X, Chart.Position.X);
	EXPECT_DOUBLE_EQ(Chart.Points.Last().X, Chart.Position.X + Chart.Size.X);
	for (int32 Index = 0; Index < 60; ++Index)
	{
		const double Expected = Chart.Position.Y + (Chart.Size.Y - 2.0) -
		                        (Chart.Size.Y - 4.0) * (Rising[Index] - Lowest) / (Highest - Lowest);
		EXPECT_NEAR(Chart.Points[Index].Y, Expected, 1e-9) << Index;
		EXPECT_NEAR(Chart.Points[Index].X, Chart.Position.X + Chart.Size.X * Index / 59.0, 1e-9) << Index;
	}

	// A series of one value draws no large chart either.
	Press(EKeys::Down);
	Press(EKeys::Down);
	Press(EKeys::Down);
	Elements = PaintViewport();
	TextElement(Elements, "ONE  3.00");
	EXPECT_TRUE(Charts(Elements, ChartThickness).IsEmpty());
}

TEST_F(YorlStocksTest, QuotesAreAskedForAtOpeningAndEveryFourSecondsOnlyWhileOpen)
{
	PlayOffline({{"GRUB", 10.0}});
	Open();
	Tick();
	// The board asked as it opened; its first tick, in the paint, asks again at once.
	Local()->Prices["GRUB"] = 11.0;
	TextElement(PaintViewport(), "GRUB  10.00");
	Tick();
	TextElement(PaintViewport(), "GRUB  11.00");

	struct FStep
	{
		double Advance;
		bool bAsks;
	};
	// Each quote brings a new random history, so the chart also shows whether a request went out.
	const FStep Steps[] = {{3.9, false}, {0.2, true}, {3.9, false}, {0.2, true}, {4.5, true}};
	TArray<FVector2D> Chart = Charts(PaintViewport(), ChartThickness)[0].Points;
	double Price = 11.0;
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(FPlatformTime::Seconds() + Step.Advance);
		FPlatformTime::AdvanceVirtualClock(Step.Advance);
		Local()->Prices["GRUB"] = Price + 1.0;
		Frame();
		Price += Step.bAsks ? 1.0 : 0.0;
		const TArray<FSlateDrawElement> Elements = PaintViewport();
		TextElement(Elements, FString::Printf("GRUB  %.2f", Price));
		const TArray<FVector2D> Shown = Charts(Elements, ChartThickness)[0].Points;
		EXPECT_EQ(Shown != Chart, Step.bAsks);
		Chart = Shown;
	}

	// A closed board is ticked no more and asks for nothing.
	Close();
	const double QuotedAt = Game()->StocksAt;
	for (int32 Second = 0; Second < 10; ++Second)
	{
		FPlatformTime::AdvanceVirtualClock(1.0);
		Frame();
	}
	EXPECT_EQ(Game()->StocksAt, QuotedAt);
}

TEST_F(YorlStocksTest, ATradeShowsDotsThenTheReplyAndReachesTheFeed)
{
	PlayOffline({{"GRUB", 12.5}, {"VOLT", 30.0}});
	const int64 StartCash = Game()->Cash;
	Open();
	Frame();

	EXPECT_TRUE(Press(EKeys::Enter));
	TArray<FSlateDrawElement> Elements = PaintViewport();
	EXPECT_TRUE(ColorsNear(TextElement(Elements, "...").Color, Up));
	TextElement(Elements, "You hold none");
	Tick();
	Elements = PaintViewport();
	EXPECT_TRUE(ColorsNear(TextElement(Elements, "BOUGHT 10 GRUB").Color, Up));
	TextElement(Elements, "You hold 10 at 12.50   \u00B7   +$0");
	TextElement(Elements, "CASH  " + UYorlGame::Money(StartCash - 125));
	EXPECT_EQ(Game()->FeedLines.Last().Value, "BOUGHT 10 GRUB");

	// A refused sale reports the exchange's reason in red; ticker and size stay.
	Press(EKeys::Right);
	EXPECT_TRUE(Press(EKeys::BackSpace));
	Tick();
	Elements = PaintViewport();
	EXPECT_TRUE(ColorsNear(TextElement(Elements, "NOT ENOUGH SHARES").Color, Down));
	TextElement(Elements, "GRUB  12.50");
	TextElement(Elements, "ENTER  buy 100 for $1,250      BACKSPACE  sell 100");
	EXPECT_EQ(Game()->Holdings.FindRef("GRUB"), 10.0);

	// Selling what is held, with Delete, at the smallest size.
	Press(EKeys::Left);
	Press(EKeys::Left);
	Press(EKeys::Delete);
	Tick();
	Elements = PaintViewport();
	EXPECT_TRUE(ColorsNear(TextElement(Elements, "SOLD 1 GRUB").Color, Up));
	TextElement(Elements, "You hold 9 at 12.50   \u00B7   +$0");
	EXPECT_EQ(Game()->FeedLines.Last().Value, "SOLD 1 GRUB");
}

TEST_F(YorlStocksTest, RepliesAfterTheBoardClosedChangeOnlyTheGameState)
{
	PlayOffline({{"GRUB", 12.5}});
	Open();
	Frame();
	Press(EKeys::E);
	FPlatformTime::AdvanceVirtualClock(5.0);
	FSlateApplication::Get().Tick(0.f);
	TWeakPtr<SYorlStocks> Board = Owner;
	Close();
	ASSERT_FALSE(Board.IsValid());
	// Not even a weak pointer keeps the board's memory now, so a memory checker sees any use of it by a reply.
	Board.Reset();

	Tick();
	EXPECT_EQ(Game()->Holdings.FindRef("GRUB"), 10.0);
	EXPECT_EQ(Game()->FeedLines.Last().Value, "BOUGHT 10 GRUB");
}

TEST_F(YorlScreenShotTest, StockBoard)
{
	FCulture::SetCurrent(FCulture::English());
	UYorlGame* Game = NewObject<UYorlGame>();
	Game->Cash = 48250;
	const TPair<const char*, double> Tickers[] = {
	    {"BRLY", 41.2}, {"CHIP", 118.6}, {"DOLL", 12.75}, {"GRUB", 23.4}, {"INKJ", 6.1},  {"LANT", 88.0},
	    {"MUDR", 15.3}, {"NEON", 64.9},  {"RAIN", 9.85},  {"TEAR", 31.0}, {"TIDE", 52.4}, {"VOLT", 30.3},
	};
	for (int32 Row = 0; Row < 12; ++Row)
	{
		TArray<double> Series;
		double Price = Tickers[Row].Value;
		for (int32 Bar = 59; Bar >= 0; --Bar)
		{
			Series.Insert(Price, 0);
			Price *= 1.0 + 0.012 * std::sin(Bar * (0.35 + Row * 0.07) + Row) - 0.002 * ((Row % 3) - 1);
		}
		Game->Stocks.Add(Quote(Tickers[Row].Key, Tickers[Row].Value, Series));
	}
	Game->Holdings.Add("GRUB", 40.0);
	Game->Basis.Add("GRUB", 21.15);
	const TSharedRef<SYorlStocks> Board = SNew(SYorlStocks).Game(Game);
	for (const FKey& Key : {EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Right})
	{
		Board->OnKeyDown(FGeometry(), FKeyEvent(Key));
	}
	const TArray<FSlateDrawElement> Elements = Draw(Board, "stock-board");

	ASSERT_EQ(Elements[0].Type, ESlateDrawElementType::RoundedBox) << "the panel comes first";
	const FSlateRect Panel = FSlateRect::FromPointAndExtent(Elements[0].Position, Elements[0].Size);
	const float Scale = FSlateApplication::Get().GetGameViewport().GetSlateScale();
	EXPECT_NEAR(Elements[0].Size.X, 1080.0 * Scale, 1e-3);
	EXPECT_NEAR(Elements[0].Size.Y, 640.0 * Scale, 1e-3);
	ExpectTextsInside(Elements, Panel);
	ASSERT_NE(Find(Elements, "GRUB  23.40"), nullptr);
	// The columns of a ticker row stay apart.
	const FSlateRect Ticker = DrawnRect(*Find(Elements, "CHIP"));
	const FSlateRect Price = DrawnRect(*Find(Elements, "118.60"));
	EXPECT_LT(Ticker.Right, Price.Left);
	// All twelve rows of the exchange fit above the key hint.
	const FSlateRect LastRow = DrawnRect(*Find(Elements, "VOLT"));
	const FSlateRect Hint =
	    DrawnRect(*Find(Elements, "UP/DOWN ticker   LEFT/RIGHT size   ENTER buy   BACKSPACE sell   ESC close"));
	EXPECT_LT(LastRow.Bottom, Hint.Top);
}
} // namespace
