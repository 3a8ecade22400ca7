#pragma once

#include "Array.h"
#include "DeclarativeSyntaxSupport.h"
#include "Delegates.h"
#include "Function.h"
#include "SCompoundWidget.h"
#include "UnrealString.h"
#include "WeakObjectPtr.h"

class SBox;
class UYorlGame;

// The casino's rules: what a uniform draw in [0, 1] shows, what a blackjack hand is worth and what each bet pays.
// A payout includes the stake the bet took; a lost bet pays 0.
namespace YorlCasino
{
inline constexpr int32 NumReels = 3;

// What a decided bet pays and the result line that says so.
struct FOutcome
{
	int64 Payout = 0;
	FString Text;
};

// Any symbol, all equally likely: what a reel shows while it spins.
int32 UniformSymbol(float U);
// The symbol a reel comes to rest on, weighted 30, 25, 18, 14, 10 and 3 in a hundred from CHERRY to 7.
int32 WeightedSymbol(float U);
// A card of an endless shoe: ranks 1 (ace) to 13 (king), all equally likely.
int32 Card(float U);
// A pocket of the single-zero wheel, 0 to 36.
int32 RouletteNumber(float U);

// Aces count 11, or 1 while the hand would go above 21; tens and faces count 10. An empty hand is worth 0.
int32 HandValue(const TArray<int32>& Cards);
// The dealer draws on 16 or less and stands on every 17, soft or hard.
bool DealerDraws(const TArray<int32>& Cards);
// Each card's label ("A", "2" to "10", "J", "Q", "K") followed by two blanks; a hidden second card reads "?".
FString HandText(const TArray<int32>& Cards, bool bHideSecond);
// The red pockets of the wheel; 0 is green, the rest black.
bool IsRed(int32 Number);

// 777 pays 100 stakes, any other triple 9 and any two equal reels 1 (the stake back); otherwise nothing. The
// machine returns about 96% of what is played.
FOutcome SlotOutcome(const int32 (&Reels)[NumReels], int64 Stake);
// A natural on the deal pays 3:2 whatever the dealer holds.
FOutcome NaturalOutcome(int64 Stake);
FOutcome BustOutcome(int32 PlayerValue);
// A standing hand against the dealer's finished one: a dealer above 21 or below the player loses, a tie pushes.
FOutcome ShowdownOutcome(int32 PlayerValue, int32 DealerValue, int64 Stake);
// Pick 0 (red) or 1 (black) pays double on its colour, 2 (zero) 36 times on 0.
FOutcome RouletteOutcome(int32 Number, int32 Pick, int64 Stake);
} // namespace YorlCasino

// The casino screen, "THE GRAND CASINO": slots, blackjack and roulette, played for one of three stakes with the
// player's cash. The games are decided here; a bet takes its stake from the game state's cash when it starts and
// adds its payout when it is decided, and the profile is synced at both moments, so that neither a sync reply nor a
// profile reload crossing a running bet brings the stake back. A decided win of more than the stake adds a line to
// the HUD feed.
//
// Keys: Left and Right (A, D) change the table and Up and Down (W, S) the stake; 1, 2 and 3 bet on red, black or
// zero at the wheel, even while it spins; Enter, E or the space bar spin, deal or hit; Backspace stands; Escape or
// Q run OnClose. While the reels or the wheel spin or a hand is in play the casino is busy: it cannot be left (the
// keys are taken without effect), and the table and stake keys pass on unhandled. Other keys pass on.
//
// OnClose may drop the last owner of the screen: it stays alive until its key handler returns.
class SYorlCasino : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SYorlCasino) {}
	// The game state whose cash is played; not owned.
	SLATE_ARGUMENT(UYorlGame*, Game)
	SLATE_EVENT(FSimpleDelegate, OnClose)
	// Where the uniform draws in [0, 1] come from; the game's random draws when unset.
	SLATE_ARGUMENT(TFunction<float()>, Draw)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// Builds the content afresh from the current state.
	void Rebuild();
	// Spins the reels or the wheel, deals a hand, or hits while a hand is in play; nothing while a spin runs.
	void Play();
	// Ends the player's turn of a blackjack hand in play: the dealer draws and the hand is settled.
	void Stand();

	// Runs the spins on the platform clock, rebuilding on every tick of one.
	void Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	bool SupportsKeyboardFocus() const override { return true; }

private:
	enum ETable : uint8
	{
		Slots,
		Blackjack,
		Roulette,
		NumTables
	};

	// Takes the stake and starts the bet of the current table; refuses when the cash does not cover it.
	void PlaceBet();
	void Deal(int64 Stake);
	// Pays Amount into the cash, shows Text and syncs the profile.
	void Settle(int64 Amount, const FString& Text);
	void TickReels(double Now);
	void TickWheel(double Now);
	bool IsBusy() const;
	int64 Stake() const;
	int64 Cash() const;
	void ChangeTable(int32 Step);

	FString MainLine() const;
	FString SecondLine() const;
	// A row of chips, the one at Selected highlighted.
	static TSharedRef<SWidget> MakeChips(const TArray<FString>& Labels, int32 Selected, const FMargin& Padding,
	                                     float TextSize);

	TWeakObjectPtr<UYorlGame> Game;
	FSimpleDelegate OnClose;
	TFunction<float()> Draw;
	uint8 Table = Slots;
	int32 StakeIdx = 1;
	// The result line, drawn green for a win (a push too) and red otherwise.
	FString Msg;
	bool bWon = false;
	// The symbol each reel shows.
	int32 Reels[YorlCasino::NumReels] = {0, 1, 2};
	// Reels of the running spin that have come to rest on their result, from the first.
	int32 ReelsAtRest = 0;
	// Platform seconds at which the running slot spin ends; 0 when none runs.
	double SpinUntil = 0.0;
	// The last hand dealt stays on the table until the next deal.
	TArray<int32> PlayerCards;
	TArray<int32> DealerCards;
	bool bInHand = false;
	// The roulette bet, an index into YorlCasino::Picks.
	int32 Pick = 0;
	// The pocket the wheel shows; -1 before its first spin.
	int32 Number = -1;
	// Platform seconds at which the running roulette spin ends; 0 when none runs.
	double WheelUntil = 0.0;
	// Inside the frame: what every rebuild replaces.
	TSharedPtr<SBox> Body;
};
