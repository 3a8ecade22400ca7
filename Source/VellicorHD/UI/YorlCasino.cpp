/*
 * Runs three small casino games behind one Slate panel, paid from the game state's cash. A key
 * press reaches Play or Stand; a new bet goes through PlaceBet, which takes the stake and either
 * deals cards or sets the time at which a spin ends. Tick then drives the spin, and when a bet is
 * decided one of the outcome functions, which depend only on their arguments, gives a payout that
 * Settle adds to the cash. Rebuild recreates the widgets from the member state, so it must follow
 * each change the player should see. The stake is looked up again at payout, hence the busy check
 * that locks it during a bet.
 */
#include "YorlCasino.h"

#include "Backend/YorlRandom.h"
#include "Game/YorlGame.h"
#include "Logging.h"
#include "PlatformTime.h"
#include "SBorder.h"
#include "SBox.h"
#include "SHorizontalBox.h"
#include "STextBlock.h"
#include "SVerticalBox.h"
#include "Set.h"
#include "SlateRoundedBoxBrush.h"
#include "UI/YorlFonts.h"
#include "UI/YorlKeys.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogYorlCasino);

namespace
{
// Indexed by StakeIdx. NumStakes bounds that index in OnKeyDown, so it has to change together with
// this list.
constexpr int64 Stakes[] = {1000, 10000, 100000};
constexpr int32 NumStakes = 3;
constexpr int32 NumSymbols = 6;
constexpr const char* Symbols[NumSymbols] = {"CHERRY", "LEMON", "BELL", "BAR", "DIAMOND", "7"};
// Index of "7" in Symbols. It has to stay the last symbol, because WeightedSymbol stops its search
// here and gives 7 whatever the other weights leave.
constexpr int32 Seven = 5;
// How many in a hundred reel stops show each symbol, CHERRY to 7.
constexpr int32 SymbolWeights[NumSymbols] = {30, 25, 18, 14, 10, 3};

// Pays, in stakes (each includes the stake): the slot machine returns about 96% of what is played, the wheel
// 36/37 on every bet.
constexpr int64 JackpotPays = 100;
constexpr int64 TriplePays = 9;
constexpr int64 PairPays = 1;
constexpr int64 HandWinPays = 2;
constexpr int64 ColourPays = 2;
constexpr int64 ZeroPays = 36;
// A natural pays 5/2 of the stake.
constexpr int64 NaturalPaysTimes2 = 5;

// Blackjack.
constexpr int32 BestHand = 21;
constexpr int32 DealerStandsOn = 17;
constexpr int32 NumRanks = 13;
// The wheel's pockets, 0 to 36.
constexpr int32 NumPockets = 37;

// Seconds: the length of a slot and a roulette spin, and how long before the end of a slot spin reels 1, 2 and
// 3 come to rest.
constexpr double SpinSeconds = 1.6;
constexpr double WheelSeconds = 2.2;
// With a 1.6 second spin the reels rest 0.9, 1.25 and 1.6 seconds after the start. The values must
// not rise from one reel to the next, because TickReels counts resting reels from the first; the
// closing 0 makes the last reel's rest the end of the spin.
constexpr double ReelRestsBeforeEnd[YorlCasino::NumReels] = {0.7, 0.35, 0.0};

// Layout, in Slate units.
constexpr float PanelWidth = 860.f;
constexpr float PanelHeight = 560.f;
const FMargin PanelPadding{34.f, 26.f};
constexpr float PanelRadius = 22.f;
constexpr float PanelOutlineWidth = 2.f;
constexpr float ChipRadius = 12.f;
constexpr float ChipGap = 10.f;
const FMargin TabPadding{16.f, 7.f};
const FMargin StakePadding{14.f, 6.f};
constexpr float TabsGap = 16.f;
constexpr float SecondLineGap = 10.f;
constexpr float ResultGap = 14.f;
constexpr float HintGap = 12.f;

// Fonts, in points.
constexpr float TitleSize = 26.f;
constexpr float CashSize = 17.f;
constexpr float TabSize = 15.f;
constexpr float HandLineSize = 32.f;
constexpr float MainLineSize = 46.f;
constexpr float SecondLineSize = 15.f;
constexpr float ResultSize = 24.f;
constexpr float StakeSize = 14.f;
constexpr float HintSize = 10.f;

// Colours.
constexpr FLinearColor Gold{1.0f, 0.78f, 0.32f, 1.0f};
constexpr FLinearColor Felt{0.02f, 0.12f, 0.07f, 0.96f};
constexpr FLinearColor PanelOutline{1.0f, 0.78f, 0.32f, 0.5f};
constexpr FLinearColor SelectedChipFill{1.0f, 0.78f, 0.32f, 0.9f};
constexpr FLinearColor OtherChipFill{1.0f, 1.0f, 1.0f, 0.07f};
constexpr FLinearColor SelectedChipText{0.1f, 0.06f, 0.0f, 1.0f};
constexpr FLinearColor MainLineColor{1.0f, 0.96f, 0.88f, 1.0f};
constexpr FLinearColor SecondLineColor{1.0f, 1.0f, 1.0f, 0.7f};
constexpr FLinearColor WinColor{0.45f, 1.0f, 0.6f, 1.0f};
constexpr FLinearColor LossColor{1.0f, 0.32f, 0.3f, 1.0f};
constexpr FLinearColor HintColor{1.0f, 1.0f, 1.0f, 0.4f};

// In the order of ETable: Rebuild highlights the tab whose index equals Table.
constexpr const char* TableNames[] = {"SLOTS", "BLACKJACK", "ROULETTE"};
// In the order RouletteOutcome reads Pick: 0 red, 1 black, 2 zero. Keys 1 to 3 set the same
// indices.
constexpr const char* Picks[] = {"RED", "BLACK", "ZERO"};
constexpr const char* Hint = "LEFT/RIGHT table   UP/DOWN stake   ESC leave";

// The frame and the chips' brushes, made once and shared by every casino.
const FSlateBrush* PanelBrush()
{
	// Static because a border keeps only the pointer to its brush, which therefore has to outlive
	// the widgets that each rebuild throws away.
	static const FSlateRoundedBoxBrush Brush(Felt, PanelRadius, PanelOutline, PanelOutlineWidth);
	return &Brush;
}

const FSlateBrush* Chip(bool bSelected)
{
	static const FSlateRoundedBoxBrush Selected(SelectedChipFill, ChipRadius);
	static const FSlateRoundedBoxBrush Other(OtherChipFill, ChipRadius);
	return bSelected ? &Selected : &Other;
}

// YorlFonts::Ui picks the face from size and weight together: bold text of 22 points or more, such
// as the title and the result, gets the display face, while the tabs at 15 stay condensed.
TSharedRef<STextBlock> MakeText(const FString& Text, float Size, const char* Weight, const FLinearColor& Color)
{
	return SNew(STextBlock).Text(FText::FromString(Text)).Font(YorlFonts::Ui(Size, Weight)).ColorAndOpacity(Color);
}

// min(int(U x Count), Count - 1): a pick among Count items, U = 1 included.
int32 PickOf(float U, int32 Count)
{
	// With six items U = 0.5 gives 3, and U = 1 gives 6, which the clamp brings back to 5. Without
	// it a draw of exactly 1 would index past the end of Symbols.
	return std::clamp(static_cast<int32>(U * static_cast<float>(Count)), 0, Count - 1);
}

FString CardLabel(int32 Rank)
{
	switch (Rank)
	{
	case 1:
		return "A";
	case 11:
		return "J";
	case 12:
		return "Q";
	case 13:
		return "K";
	default:
		return FString::FromInt(Rank);
	}
}
} // namespace

int32 YorlCasino::UniformSymbol(float U)
{
	return PickOf(U, NumSymbols);
}

int32 YorlCasino::WeightedSymbol(float U)
{
	// Stop is compared with running totals of 30, 55, 73, 87 and 97. U = 0.5 gives 50, which is
	// not below 30 but is below 55, so LEMON. Stops from 97 up, including the 100 that U = 1
	// gives, pass every total and fall through to 7.
	const int32 Stop = static_cast<int32>(U * 100.f);
	int32 Below = 0;
	for (int32 Symbol = 0; Symbol < Seven; ++Symbol)
	{
		Below += SymbolWeights[Symbol];
		if (Stop < Below)
		{
			return Symbol;
		}
	}
	return Seven;
}

int32 YorlCasino::Card(float U)
{
	// PickOf counts from 0 while ranks start at 1, so U = 0 is an ace and U = 1 a king.
	return PickOf(U, NumRanks) + 1;
}

int32 YorlCasino::RouletteNumber(float U)
{
	return PickOf(U, NumPockets);
}

int32 YorlCasino::HandValue(const TArray<int32>& Cards)
{
	int32 Value = 0;
	// Aces still counted as 11, each of which can give back 10 later.
	int32 SoftAces = 0;
	for (const int32 Rank : Cards)
	{
		SoftAces += Rank == 1 ? 1 : 0;
		Value += Rank == 1 ? 11 : std::min(Rank, 10);
	}
	// Turns aces from 11 to 1 one at a time, and only while the hand is over 21. Ace, 6 and king
	// start at 27 and end at 17; two aces start at 22 and end at 12. With no soft ace left the
	// hand stays over 21 and is a bust.
	for (; Value > BestHand && SoftAces > 0; --SoftAces)
	{
		Value -= 10;
	}
	return Value;
}

bool YorlCasino::DealerDraws(const TArray<int32>& Cards)
{
	return HandValue(Cards) < DealerStandsOn;
}

FString YorlCasino::HandText(const TArray<int32>& Cards, bool bHideSecond)
{
	FString Text;
	for (int32 Index = 0; Index < Cards.Num(); ++Index)
	{
		// The blanks after the last label also separate it from the bracketed value that MainLine
		// and SecondLine append, as in "A  K  (21)".
		Text += (bHideSecond && Index == 1 ? FString("?") : CardLabel(Cards[Index])) + "  ";
	}
	return Text;
}

bool YorlCasino::IsRed(int32 Number)
{
	// Built on the first call and kept, as the wheel asks again for each decided bet.
	static const TSet<int32> Red = []
	{
		TSet<int32> Numbers;
		for (const int32 Number : {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36})
		{
			Numbers.Add(Number);
		}
		return Numbers;
	}();
	return Red.Contains(Number);
}

YorlCasino::FOutcome YorlCasino::SlotOutcome(const int32 (&Reels)[NumReels], int64 Stake)
{
	// The triple has to be tested before the pair, since three equal reels also satisfy the pair
	// test. A pair need not be adjacent: the first and third reel count too.
	const bool bFirstTwo = Reels[0] == Reels[1];
	if (bFirstTwo && Reels[1] == Reels[2])
	{
		return Reels[0] == Seven ? FOutcome{JackpotPays * Stake, "JACKPOT! 777!"}
		                         : FOutcome{TriplePays * Stake, "TRIPLE!"};
	}
	if (bFirstTwo || Reels[1] == Reels[2] || Reels[0] == Reels[2])
	{
		return {PairPays * Stake, "A PAIR"};
	}
	return {0, "NO MATCH"};
}

YorlCasino::FOutcome YorlCasino::NaturalOutcome(int64 Stake)
{
	// Multiplies before halving to stay in whole numbers: a stake of 1000 gives 5000 / 2 = 2500,
	// where 5 / 2 taken first would be cut to 2.
	return {Stake * NaturalPaysTimes2 / 2, "BLACKJACK!"};
}

YorlCasino::FOutcome YorlCasino::BustOutcome(int32 PlayerValue)
{
	return {0, FString::Printf("BUST WITH %d", PlayerValue)};
}

YorlCasino::FOutcome YorlCasino::ShowdownOutcome(int32 PlayerValue, int32 DealerValue, int64 Stake)
{
	// Expects a player at 21 or less, as Play settles a bust before any showdown. The dealer's
	// bust is tested first because a dealer at 24 would otherwise outrank a player at 20.
	if (DealerValue > BestHand || DealerValue < PlayerValue)
	{
		return {HandWinPays * Stake, FString::Printf("%d BEATS %d", PlayerValue, DealerValue)};
	}
	if (DealerValue == PlayerValue)
	{
		return {Stake, "PUSH"};
	}
	return {0, FString::Printf("DEALER %d", DealerValue)};
}

YorlCasino::FOutcome YorlCasino::RouletteOutcome(int32 Number, int32 Pick, int64 Stake)
{
	// IsRed is false for 0 as well, so the black bet and the colour name both need their own test
	// for 0.
	const bool bRed = IsRed(Number);
	int64 Payout = 0;
	if (Pick == 0 && bRed)
	{
		Payout = ColourPays * Stake;
	}
	else if (Pick == 1 && Number != 0 && !bRed)
	{
		Payout = ColourPays * Stake;
	}
	else if (Pick == 2 && Number == 0)
	{
		Payout = ZeroPays * Stake;
	}
	const char* Colour = Number == 0 ? "GREEN" : (bRed ? "RED" : "BLACK");
	return {Payout, FString::Printf("%d %s  \u00B7  %s", Number, Colour, Payout > 0 ? "YOU WIN" : "HOUSE WINS")};
}

void SYorlCasino::Construct(const FArguments& InArgs)
{
	Game = InArgs._Game;
	OnClose = InArgs._OnClose;
	// A caller can pass its own source of draws, which makes the course of a game repeatable;
	// cards, reels and the wheel all draw from it.
	Draw = InArgs._Draw ? InArgs._Draw : [] { return YorlRandom::Unit(); };
	// The screen still opens: Cash shows 0 and PlaceBet refuses.
	if (!InArgs._Game)
	{
		UE_LOG(LogYorlCasino, Warning, "The casino opened without a game state: no bet can be placed");
	}
	ChildSlot.HAlign(HAlign_Center)
	    .VAlign(VAlign_Center)[SNew(SBox)
	                               .WidthOverride(PanelWidth)
	                               .HeightOverride(PanelHeight)[SNew(SBorder)
	                                                                .BorderImage(PanelBrush())
	                                                                .Padding(PanelPadding)[SAssignNew(Body, SBox)]]];
	// Has to come after the layout above, which creates the Body that Rebuild fills.
	Rebuild();
}

int64 SYorlCasino::Stake() const
{
	// Settling reads this again instead of storing the amount taken, so StakeIdx must not change
	// between PlaceBet and Settle.
	return Stakes[StakeIdx];
}

int64 SYorlCasino::Cash() const
{
	return Game.IsValid() ? Game->Cash : 0;
}

bool SYorlCasino::IsBusy() const
{
	// A nonzero end time marks a running spin. OnKeyDown uses this to hold back leaving and
	// changes of table or stake, so that a bet is settled at the table and stake it was placed on.
	return SpinUntil > 0.0 || WheelUntil > 0.0 || bInHand;
}

void SYorlCasino::Rebuild()
{
	TArray<FString> Tabs;
	for (const char* Name : TableNames)
	{
		Tabs.Add(Name);
	}
	TArray<FString> StakeLabels;
	for (const int64 Amount : Stakes)
	{
		StakeLabels.Add(UYorlGame::Money(Amount));
	}
	const TSharedRef<SWidget> Heading =
	    SNew(SHorizontalBox) +
	    SHorizontalBox::Slot().FillWidth(1.f)[MakeText("THE GRAND CASINO", TitleSize, "Bold", Gold)] +
	    SHorizontalBox::Slot().AutoWidth().VAlign(
	        VAlign_Center)[MakeText(UYorlGame::Money(Cash()), CashSize, "Bold", FLinearColor::White)];
	// A hand gets longer with each hit, so blackjack uses the smaller size for its main line.
	const float MainSize = Table == Blackjack ? HandLineSize : MainLineSize;

	Body->SetContent(
	    SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Heading] +
	    SVerticalBox::Slot().AutoHeight().Padding(0, TabsGap, 0, 0)[MakeChips(Tabs, Table, TabPadding, TabSize)] +
	    SVerticalBox::Slot()
	        .FillHeight(1.f)
	        .HAlign(HAlign_Center)
	        .VAlign(VAlign_Center)[MakeText(MainLine(), MainSize, "Bold", MainLineColor)] +
	    SVerticalBox::Slot()
	        .AutoHeight()
	        .HAlign(HAlign_Center)
	        .Padding(0, 0, 0, SecondLineGap)[MakeText(SecondLine(), SecondLineSize, "Regular", SecondLineColor)] +
	    SVerticalBox::Slot()
	        .AutoHeight()
	        .HAlign(HAlign_Center)
	        .Padding(0, 0, 0, ResultGap)[MakeText(Msg, ResultSize, "Bold", bWon ? WinColor : LossColor)] +
	    SVerticalBox::Slot().AutoHeight()[MakeChips(StakeLabels, StakeIdx, StakePadding, StakeSize)] +
	    SVerticalBox::Slot().AutoHeight().Padding(0, HintGap, 0, 0)[MakeText(Hint, HintSize, "Regular", HintColor)]);
}

TSharedRef<SWidget> SYorlCasino::MakeChips(const TArray<FString>& Labels, int32 Selected, const FMargin& Padding,
                                           float TextSize)
{
	const TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
	for (int32 Index = 0; Index < Labels.Num(); ++Index)
	{
		const bool bSelected = Index == Selected;
		Row->AddSlot().AutoWidth().Padding(
		    0, 0, ChipGap, 0)[SNew(SBorder)
		                          .BorderImage(Chip(bSelected))
		                          .Padding(Padding)[MakeText(Labels[Index], TextSize, "Bold",
		                                                     bSelected ? SelectedChipText : FLinearColor::White)]];
	}
	return Row;
}

FString SYorlCasino::MainLine() const
{
	switch (Table)
	{
	case Slots:
		return FString::Printf("%s   %s   %s", Symbols[Reels[0]], Symbols[Reels[1]], Symbols[Reels[2]]);
	case Blackjack:
		return PlayerCards.IsEmpty() ? FString("DEAL ME IN")
		                             : FString::Printf("YOU  %s(%d)", YorlCasino::HandText(PlayerCards, false),
		                                               YorlCasino::HandValue(PlayerCards));
	default:
		// Number starts at -1 because 0 is a real pocket.
		return Number < 0 ? FString("PLACE YOUR BET") : FString::FromInt(Number);
	}
}

FString SYorlCasino::SecondLine() const
{
	switch (Table)
	{
	case Slots:
		return FString::Printf("ENTER spin   \u00B7   777 pays x%d, any triple x%d, a pair x%d", JackpotPays,
		                       TriplePays, PairPays);
	case Blackjack:
		if (DealerCards.IsEmpty())
		{
			return "ENTER deal / hit   \u00B7   BACKSPACE stand   \u00B7   blackjack pays 3:2";
		}
		// While the hand is in play the dealer's second card reads "?" and the total is left out,
		// since the total would give the hidden card away. Clearing bInHand reveals both.
		return "DEALER  " + YorlCasino::HandText(DealerCards, bInHand) +
		       (bInHand ? FString() : FString::Printf("(%d)", YorlCasino::HandValue(DealerCards)));
	default:
		return FString::Printf("ON %s   \u00B7   1 red  2 black  3 zero (x36)   \u00B7   ENTER spin", Picks[Pick]);
	}
}

void SYorlCasino::Play()
{
	// A hand in play is deliberately not blocked here, as the same key then means a hit.
	if (SpinUntil > 0.0 || WheelUntil > 0.0)
	{
		return;
	}
	if (Table == Blackjack && bInHand)
	{
		PlayerCards.Add(YorlCasino::Card(Draw()));
		const int32 Value = YorlCasino::HandValue(PlayerCards);
		// Only a total above 21 ends the hand here. A player who hits to exactly 21 still has to
		// stand.
		if (Value > BestHand)
		{
			bInHand = false;
			const YorlCasino::FOutcome Bust = YorlCasino::BustOutcome(Value);
			Settle(Bust.Payout, Bust.Text);
		}
	}
	else
	{
		PlaceBet();
	}
	// Also needed after a refused bet, to show its message.
	Rebuild();
}

void SYorlCasino::PlaceBet()
{
	const int64 Amount = Stake();
	// Returns before any spin time or hand is set, so a refused bet leaves the table idle and the
	// cash untouched.
	if (!Game.IsValid() || Game->Cash < Amount)
	{
		Msg = "NOT ENOUGH CASH";
		bWon = false;
		return;
	}
	// Synced at once: a profile reload answered while the bet runs then keeps the stake taken, as the game state
	// keeps local changes that wait to be sent.
	Game->Cash -= Amount;
	Game->SyncProfile();
	// Clears the last result before the bet starts. Doing it after the switch would wipe the
	// message of a natural, which Deal settles at once.
	Msg = FString();
	const double Now = FPlatformTime::Seconds();
	switch (Table)
	{
	case Slots:
		SpinUntil = Now + SpinSeconds;
		// Puts all three reels back in motion; left at 3, TickReels would settle on the old
		// symbols at the next tick.
		ReelsAtRest = 0;
		break;
	case Blackjack:
		Deal(Amount);
		break;
	default:
		WheelUntil = Now + WheelSeconds;
		break;
	}
}

void SYorlCasino::Deal(int64 Amount)
{
	// Cards are drawn in the order written, two for the player and then two for the dealer, which
	// matters to a caller that supplies a fixed sequence of draws.
	PlayerCards = {YorlCasino::Card(Draw()), YorlCasino::Card(Draw())};
	DealerCards = {YorlCasino::Card(Draw()), YorlCasino::Card(Draw())};
	bInHand = true;
	// Two cards reach 21 only as an ace with a ten or a face. The hand closes before the dealer's
	// cards are looked at, so a dealer's 21 does not turn it into a push.
	if (YorlCasino::HandValue(PlayerCards) == BestHand)
	{
		bInHand = false;
		const YorlCasino::FOutcome Natural = YorlCasino::NaturalOutcome(Amount);
		Settle(Natural.Payout, Natural.Text);
	}
}

void SYorlCasino::Stand()
{
	if (Table != Blackjack || !bInHand)
	{
		return;
	}
	// Cleared before the rebuild so that the dealer's hidden card and total are shown with the
	// result.
	bInHand = false;
	// For example, 10 and 6 make 16 and draw; a 5 then makes 21 and ends the loop.
	while (YorlCasino::DealerDraws(DealerCards))
	{
		DealerCards.Add(YorlCasino::Card(Draw()));
	}
	const YorlCasino::FOutcome Showdown =
	    YorlCasino::ShowdownOutcome(YorlCasino::HandValue(PlayerCards), YorlCasino::HandValue(DealerCards), Stake());
	Settle(Showdown.Payout, Showdown.Text);
	Rebuild();
}

void SYorlCasino::Settle(int64 Amount, const FString& Text)
{
	// A push or a pair returns the stake and so counts as won for the colour of the message.
	bWon = Amount > 0;
	Msg = Text;
	UYorlGame* const Player = Game.Get();
	if (!Player)
	{
		return;
	}
	// The stake already left the cash in PlaceBet, so the full payout is added. A natural on 10000
	// pays 25000, a net gain of 15000, and that gain is what the feed line shows.
	Player->Cash += Amount;
	Player->SyncProfile();
	// A payout equal to the stake is no gain and adds no feed line.
	if (Amount > Stake())
	{
		Player->Feed("CASINO  +" + UYorlGame::Money(Amount - Stake()));
	}
}

void SYorlCasino::Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	// The spins run on the platform clock that started them, not on the tick's time.
	const double Now = FPlatformTime::Seconds();
	// The rebuild runs even on the tick that settles the spin and zeroes SpinUntil, which is how
	// the result gets on screen.
	if (SpinUntil > 0.0)
	{
		TickReels(Now);
		Rebuild();
	}
	if (WheelUntil > 0.0)
	{
		TickWheel(Now);
		Rebuild();
	}
}

void SYorlCasino::TickReels(double Now)
{
	// Each reel spins until its moment to rest and then stays on the result it drew there, so the symbols the
	// player sees stop are the ones that pay.
	for (int32 Reel = ReelsAtRest; Reel < YorlCasino::NumReels; ++Reel)
	{
		// Starting from ReelsAtRest leaves resting reels alone. The first tick at or past a reel's
		// moment makes its single weighted draw; after a long frame several reels can come to rest
		// in one pass.
		if (Now < SpinUntil - ReelRestsBeforeEnd[Reel])
		{
			Reels[Reel] = YorlCasino::UniformSymbol(Draw());
		}
		else
		{
			Reels[Reel] = YorlCasino::WeightedSymbol(Draw());
			++ReelsAtRest;
		}
	}
	if (ReelsAtRest == YorlCasino::NumReels)
	{
		// Ends the spin before paying, so that no later tick can settle it again.
		SpinUntil = 0.0;
		const YorlCasino::FOutcome Outcome = YorlCasino::SlotOutcome(Reels, Stake());
		Settle(Outcome.Payout, Outcome.Text);
	}
}

void SYorlCasino::TickWheel(double Now)
{
	// Drawn afresh each tick; the draw made on the first tick at or past the end time is the
	// result. Pick is read only then, so a bet changed during the spin counts.
	Number = YorlCasino::RouletteNumber(Draw());
	if (Now >= WheelUntil)
	{
		WheelUntil = 0.0;
		const YorlCasino::FOutcome Outcome = YorlCasino::RouletteOutcome(Number, Pick, Stake());
		Settle(Outcome.Payout, Outcome.Text);
	}
}

void SYorlCasino::ChangeTable(int32 Step)
{
	// Adding NumTables keeps the sum from going negative: from slots, a step of -1 gives (0 + 3 -
	// 1) % 3 = 2, roulette.
	Table = static_cast<uint8>((Table + NumTables + Step) % NumTables);
	// The message belongs to the table being left. Cards, reels and the wheel's number are kept
	// for the return.
	Msg = FString();
	Rebuild();
}

FReply SYorlCasino::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	// OnClose may drop the casino's last owner.
	const TSharedRef<SWidget> KeepAlive = AsShared();
	const FKey& Key = InKeyEvent.GetKey();
	const bool bBusy = IsBusy();
	if (YorlKeys::IsAnyOf(Key, {EKeys::Escape, EKeys::Q}))
	{
		if (!bBusy)
		{
			OnClose.ExecuteIfBound();
		}
	}
	else if (YorlKeys::IsAnyOf(
	             Key, {EKeys::Left, EKeys::A, EKeys::Right, EKeys::D, EKeys::Up, EKeys::W, EKeys::Down, EKeys::S}))
	{
		if (bBusy)
		{
			return FReply::Unhandled();
		}
		if (YorlKeys::IsAnyOf(Key, {EKeys::Left, EKeys::A}))
		{
			ChangeTable(-1);
		}
		else if (YorlKeys::IsAnyOf(Key, {EKeys::Right, EKeys::D}))
		{
			ChangeTable(1);
		}
		else
		{
			const int32 Step = YorlKeys::IsAnyOf(Key, {EKeys::Up, EKeys::W}) ? 1 : -1;
			// Stops at the lowest and highest stake, unlike the tables, which wrap around.
			StakeIdx = std::clamp(StakeIdx + Step, 0, NumStakes - 1);
			Rebuild();
		}
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::One, EKeys::Two, EKeys::Three}))
	{
		Pick = Key == EKeys::One ? 0 : (Key == EKeys::Two ? 1 : 2);
		Rebuild();
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Enter, EKeys::E, EKeys::SpaceBar}))
	{
		Play();
	}
	else if (Key == EKeys::BackSpace)
	{
		// Stand itself ignores the key unless a blackjack hand is in play, yet the key still
		// counts as handled.
		Stand();
	}
	else
	{
		return FReply::Unhandled();
	}
	return FReply::Handled();
}
