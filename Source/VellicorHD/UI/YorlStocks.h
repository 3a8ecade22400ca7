#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "Delegates.h"
#include "SCompoundWidget.h"

class SBox;
class UYorlGame;
struct FYorlStock;

// The stock exchange screen, "THE BIG BOARD": every quoted ticker with a sparkline, its price and its change since
// the first bar of its series; the selected ticker's large chart, the player's holding in it with its profit or
// loss, and an order of 1, 10 or 100 shares. It keeps no prices of its own: it shows what the game state holds and
// asks the game state for fresh quotes when it opens and every 4 s while it is open. Each reply, trade and key
// builds the whole content anew.
//
// Keys: Escape, Q or P run OnClose; Up/W and Down/S choose the ticker, Left/A and Right/D the order size (neither
// wraps); Enter or E buys, BackSpace or Delete sells. A trade shows "..." until its reply brings the message that
// the game state reports. Other keys pass on.
//
// Replies that arrive after the board is gone do nothing. OnClose may drop the board's last owner: the board stays
// alive until its key handler returns.
class SYorlStocks : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SYorlStocks) : _Game(nullptr) {}
	// The game state: quotes, cash and portfolio; it outlives the board.
	SLATE_ARGUMENT(UYorlGame*, Game)
	SLATE_EVENT(FSimpleDelegate, OnClose)
	SLATE_END_ARGS()

	// Builds the frame, asks for quotes and shows what the game state holds now.
	void Construct(const FArguments& InArgs);
	// Keeps the selection within the quotes and builds the content afresh.
	void Rebuild();
	// Buys (bBuy) or sells the chosen number of shares of the selected ticker; nothing without quotes.
	void Trade(bool bBuy);

	// Asks for fresh quotes at the first tick and then every RefreshSeconds of application time.
	void Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	bool SupportsKeyboardFocus() const override { return true; }

	static constexpr double RefreshSeconds = 4.0;

private:
	// Asks the game state for quotes and rebuilds the board, if it is still there, when the reply is in.
	void RequestQuotes();
	int32 NumQuotes() const;
	// The quote at Sel; null when there are none.
	const FYorlStock* SelectedQuote() const;
	TSharedRef<SWidget> MakeTickerList() const;
	TSharedRef<SWidget> MakeDetailPane() const;
	TSharedRef<SWidget> MakeSizeChips() const;

	UYorlGame* Game = nullptr;
	FSimpleDelegate OnClose;
	// The selected quote, an index into the game state's Stocks.
	int32 Sel = 0;
	// The order size, an index into the sizes 1, 10 and 100.
	int32 SizeIdx = 1;
	// The status line, drawn green for a success and red for a failure.
	FString Status;
	bool bOk = true;
	// The application time after which the next quotes are asked for.
	double NextRefresh = 0.0;
	// The holder of the content inside the frame.
	TSharedPtr<SBox> Body;
};
