#include "UI/YorlCasino.h"
#include "YorlScreenFixture.h"
#include "YorlScreenShotFixture.h"

#include <set>

namespace
{
constexpr FLinearColor WinColor{0.45f, 1.0f, 0.6f, 1.0f};
constexpr FLinearColor LossColor{1.0f, 0.32f, 0.3f, 1.0f};
constexpr FLinearColor SelectedChipText{0.1f, 0.06f, 0.0f, 1.0f};

constexpr const char* Symbols[] = {"CHERRY", "LEMON", "BELL", "BAR", "DIAMOND", "7"};
enum ESymbol : int32
{
	Cherry,
	Lemon,
	Bell,
	Bar,
	Diamond,
	Seven
};
// How many in a hundred reel stops show each symbol.
constexpr double SymbolWeights[] = {30, 25, 18, 14, 10, 3};

// The uniform draws that give a reel's resting symbol, a card of a rank and a pocket of the wheel.
float SymbolDraw(int32 Symbol)
{
	constexpr int32 FirstStop[] = {0, 30, 55, 73, 87, 97};
	return (FirstStop[Symbol] + 0.5f) / 100.f;
}
// The symbols of a slot line such as "CHERRY   LEMON   BELL"; false unless it shows three of them.
bool ReelsOf(const std::string& Line, int32 (&Reels)[3])
{
	TArray<FString> Names;
	FString(Line.c_str()).ParseIntoArray(Names, "   ");
	for (int32 Reel = 0; Reel < 3 && Names.Num() == 3; ++Reel)
	{
		const auto Found = std::find_if(std::begin(Symbols), std::end(Symbols),
		                                [&](const char* Symbol) { return Names[Reel].Equals(Symbol); });
		if (Found == std::end(Symbols))
		{
			return false;
		}
		Reels[Reel] = static_cast<int32>(Found - std::begin(Symbols));
	}
	return Names.Num() == 3;
}
float CardDraw(int32 Rank)
{
	return (Rank - 0.5f) / 13.f;
}
float PocketDraw(int32 Number)
{
	return (Number + 0.5f) / 37.f;
}

TEST(YorlCasinoRules, DrawsMapOntoTheirRangesWithTheTopEndIncluded)
{
	struct FCase
	{
		const char* Name;
		int32 (*Map)(float);
		float U;
		int32 Expected;
	};
	const FCase Cases[] = {
	    {"uniform symbol", YorlCasino::UniformSymbol, 0.f, Cherry},
	    {"uniform symbol", YorlCasino::UniformSymbol, 0.5f, Bar},
	    {"uniform symbol", YorlCasino::UniformSymbol, 1.f, Seven},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.f, Cherry},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.295f, Cherry},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.305f, Lemon},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.545f, Lemon},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.555f, Bell},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.725f, Bell},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.735f, Bar},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.865f, Bar},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.875f, Diamond},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.965f, Diamond},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 0.975f, Seven},
	    {"weighted symbol", YorlCasino::WeightedSymbol, 1.f, Seven},
	    {"card", YorlCasino::Card, 0.f, 1},
	    {"card", YorlCasino::Card, 0.5f, 7},
	    {"card", YorlCasino::Card, 1.f, 13},
	    {"pocket", YorlCasino::RouletteNumber, 0.f, 0},
	    {"pocket", YorlCasino::RouletteNumber, 1.f, 36},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Map(Case.U), Case.Expected) << Case.Name << " of " << Case.U;
	}
}

TEST(YorlCasinoRules, HandsAreValuedWithSoftAcesAndTheDealerStandsOnEverySeventeen)
{
	struct FCase
	{
		TArray<int32> Cards;
		int32 Value;
		bool bDealerDraws;
		const char* Text;
		const char* Hidden;
	};
	const FCase Cases[] = {
	    {{}, 0, true, "", ""},
	    {{1, 1, 9}, 21, false, "A  A  9  ", "A  ?  9  "},
	    {{1, 13}, 21, false, "A  K  ", "A  ?  "},
	    {{13, 12, 5}, 25, false, "K  Q  5  ", "K  ?  5  "},
	    {{1, 6}, 17, false, "A  6  ", "A  ?  "},
	    {{10, 6}, 16, true, "10  6  ", "10  ?  "},
	    {{1, 5, 10}, 16, true, "A  5  10  ", "A  ?  10  "},
	    {{11, 1, 1, 1}, 13, true, "J  A  A  A  ", "J  ?  A  A  "},
	    {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
	     21,
	     false,
	     "A  A  A  A  A  A  A  A  A  A  A  ",
	     "A  ?  A  A  A  A  A  A  A  A  A  "},
	};
	for (const FCase& Case : Cases)
	{
		const FString Text = YorlCasino::HandText(Case.Cards, false);
		EXPECT_EQ(YorlCasino::HandValue(Case.Cards), Case.Value) << *Text;
		EXPECT_EQ(YorlCasino::DealerDraws(Case.Cards), Case.bDealerDraws) << *Text;
		EXPECT_STREQ(*Text, Case.Text);
		EXPECT_STREQ(*YorlCasino::HandText(Case.Cards, true), Case.Hidden);
	}
}

TEST(YorlCasinoRules, EveryBetPaysWhatItsRulesGive)
{
	constexpr int64 S = 1000;
	using YorlCasino::FOutcome;
	struct FCase
	{
		const char* Bet;
		FOutcome Outcome;
		int64 Payout;
		const char* Text;
	};
	const auto Slot = [](int32 A, int32 B, int32 C)
	{
		const int32 Reels[] = {A, B, C};
		return YorlCasino::SlotOutcome(Reels, S);
	};
	const FCase Cases[] = {
	    {"777", Slot(Seven, Seven, Seven), 100 * S, "JACKPOT! 777!"},
	    {"BAR BAR BAR", Slot(Bar, Bar, Bar), 9 * S, "TRIPLE!"},
	    {"CHERRY CHERRY CHERRY", Slot(Cherry, Cherry, Cherry), 9 * S, "TRIPLE!"},
	    {"CHERRY BAR CHERRY", Slot(Cherry, Bar, Cherry), S, "A PAIR"},
	    {"7 7 BELL", Slot(Seven, Seven, Bell), S, "A PAIR"},
	    {"LEMON 7 7", Slot(Lemon, Seven, Seven), S, "A PAIR"},
	    {"CHERRY LEMON BELL", Slot(Cherry, Lemon, Bell), 0, "NO MATCH"},
	    {"natural", YorlCasino::NaturalOutcome(S), 5 * S / 2, "BLACKJACK!"},
	    {"bust", YorlCasino::BustOutcome(25), 0, "BUST WITH 25"},
	    {"dealer busts", YorlCasino::ShowdownOutcome(12, 22, S), 2 * S, "12 BEATS 22"},
	    {"dealer below", YorlCasino::ShowdownOutcome(19, 17, S), 2 * S, "19 BEATS 17"},
	    {"push", YorlCasino::ShowdownOutcome(18, 18, S), S, "PUSH"},
	    {"dealer above", YorlCasino::ShowdownOutcome(17, 20, S), 0, "DEALER 20"},
	    {"red on 1", YorlCasino::RouletteOutcome(1, 0, S), 2 * S, "1 RED  \u00B7  YOU WIN"},
	    {"red on 2", YorlCasino::RouletteOutcome(2, 0, S), 0, "2 BLACK  \u00B7  HOUSE WINS"},
	    {"black on 2", YorlCasino::RouletteOutcome(2, 1, S), 2 * S, "2 BLACK  \u00B7  YOU WIN"},
	    {"black on 36", YorlCasino::RouletteOutcome(36, 1, S), 0, "36 RED  \u00B7  HOUSE WINS"},
	    {"red on 0", YorlCasino::RouletteOutcome(0, 0, S), 0, "0 GREEN  \u00B7  HOUSE WINS"},
	    {"black on 0", YorlCasino::RouletteOutcome(0, 1, S), 0, "0 GREEN  \u00B7  HOUSE WINS"},
	    {"zero on 0", YorlCasino::RouletteOutcome(0, 2, S), 36 * S, "0 GREEN  \u00B7  YOU WIN"},
	    {"zero on 5", YorlCasino::RouletteOutcome(5, 2, S), 0, "5 RED  \u00B7  HOUSE WINS"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Outcome.Payout, Case.Payout) << Case.Bet;
		EXPECT_STREQ(*Case.Outcome.Text, Case.Text) << Case.Bet;
	}
}

TEST(YorlCasinoRules, TheRedPocketsAreTheEighteenOfTheWheel)
{
	const std::set<int32> Red = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
	for (int32 Number = -1; Number <= 37; ++Number)
	{
		EXPECT_EQ(YorlCasino::IsRed(Number), Red.contains(Number)) << Number;
	}
}

// What one round of a game paid, as the screen showed it.
struct FRound
{
	int64 Payout = 0;
	std::string Main;
	std::string Second;
	std::string Result;
};

// An offline game on a save of $250,000 with the casino open in the viewport as the controller shows its panel.
// The casino draws from Script when the test gives one, and from the game's seeded random draws otherwise.
class YorlCasinoTest : public YorlScreenTest
{
protected:
	void SetUp() override
	{
		YorlScreenTest::SetUp();
		WriteFile(SavedPath("yorl-story-save.json"),
		          R"({"cash":250000,"inventory":["fists"],"ammo":{},"items":{},"globalOwned":[]})");
		ASSERT_TRUE(Local()->Load());
		Net()->StartOffline();
		Tick();
		ASSERT_TRUE(Game()->bProfileLoaded);
		ASSERT_EQ(Game()->Cash, 250000);
	}

	TSharedRef<SYorlCasino> Open(bool bScripted = true)
	{
		TFunction<float()> Draw;
		if (bScripted)
		{
			Draw = [this]
			{
				EXPECT_LT(NextDraw, Script.Num()) << "a draw the test did not script";
				return NextDraw < Script.Num() ? Script[NextDraw++] : 0.5f;
			};
		}
		const TSharedRef<SYorlCasino> Casino =
		    SNew(SYorlCasino).Game(Game()).OnClose_Lambda([this] { ++Closes; }).Draw(Draw);
		Owner = Casino;
		Show(Casino, 45);
		return Casino;
	}
	void Scripted(const TArray<float>& Draws)
	{
		Script = Draws;
		NextDraw = 0;
	}

	// A frame Seconds later on the platform clock.
	static void Frame(double Seconds)
	{
		FPlatformTime::AdvanceVirtualClock(Seconds);
		FSlateApplication::Get().Tick(static_cast<float>(Seconds));
	}
	// Lets the backend answer what the game state sent, and what it sent on those answers.
	static void AnswerRequests()
	{
		for (int32 Round = 0; Round < 4; ++Round)
		{
			Tick();
		}
	}

	// The non-empty texts on the screen, in paint order.
	static std::vector<std::string> Texts()
	{
		std::vector<std::string> Found;
		for (const FSlateDrawElement& Element : PaintViewport())
		{
			if (Element.Type == ESlateDrawElementType::Text && !Element.Text.IsEmpty())
			{
				Found.push_back(*Element.Text);
			}
		}
		return Found;
	}
	// The screen's lines: the main line comes after the last tab, then the second line and the result.
	static FRound Lines()
	{
		const std::vector<std::string> Shown = Texts();
		const size_t Tabs = std::find(Shown.begin(), Shown.end(), "ROULETTE") - Shown.begin();
		const auto At = [&Shown](size_t Index) { return Index < Shown.size() ? Shown[Index] : std::string(); };
		FRound Round;
		Round.Main = At(Tabs + 1);
		Round.Second = At(Tabs + 2);
		// Without a result the stake chips follow the second line.
		Round.Result = At(Tabs + 3).starts_with("$") ? std::string() : At(Tabs + 3);
		return Round;
	}
	// The tab or stake chip drawn selected among Labels.
	static std::string Selected(const TArray<FString>& Labels)
	{
		const TArray<FSlateDrawElement> Elements = PaintViewport();
		for (const FSlateDrawElement& Element : Elements)
		{
			if (Element.Type == ESlateDrawElementType::Text && Labels.Contains(Element.Text) &&
			    ColorsNear(Element.Color, SelectedChipText))
			{
				return *Element.Text;
			}
		}
		return {};
	}
	static FLinearColor ResultColor(const std::string& Result)
	{
		return TextElement(PaintViewport(), Result.c_str()).Color;
	}

	bool Fed(const FString& Line) const
	{
		return Game()->FeedLines.ContainsByPredicate([&Line](const TPair<double, FString>& Fed)
		                                             { return Fed.Value.Equals(Line, ESearchCase::CaseSensitive); });
	}
	double SavedCash() const
	{
		return Parse(FString(ReadFile(SavedPath("yorl-story-save.json"))))->GetNumberField("cash");
	}

	// Plays one bet on the open table through the keys, the spins running to their end in one frame; Hit says
	// whether a blackjack hand takes another card.
	FRound PlayRound(double SpinSeconds, const TFunction<bool(const std::string& Main)>& Hit = nullptr)
	{
		const int64 Before = Game()->Cash;
		EXPECT_TRUE(Press(EKeys::Enter));
		Frame(SpinSeconds);
		while (Hit && Lines().Result.empty() && Hit(Lines().Main))
		{
			Press(EKeys::Enter);
		}
		Press(EKeys::BackSpace);
		FRound Round = Lines();
		Round.Payout = Game()->Cash - Before + Stake;
		return Round;
	}

	static constexpr int64 Stake = 10000;

	TSharedPtr<SYorlCasino> Owner;
	TArray<float> Script;
	int32 NextDraw = 0;
	int32 Closes = 0;
};

TEST_F(YorlCasinoTest, ANewCasinoShowsTheSlotsForTheMiddleStakeInItsFeltFrame)
{
	Open();
	const std::vector<std::string> Expected = {
	    "THE GRAND CASINO",
	    "$250,000",
	    "SLOTS",
	    "BLACKJACK",
	    "ROULETTE",
	    "CHERRY   LEMON   BELL",
	    "ENTER spin   \u00B7   777 pays x100, any triple x9, a pair x1",
	    "$1,000",
	    "$10,000",
	    "$100,000",
	    "LEFT/RIGHT table   UP/DOWN stake   ESC leave",
	};
	EXPECT_EQ(Texts(), Expected);
	EXPECT_EQ(Selected({"SLOTS", "BLACKJACK", "ROULETTE"}), "SLOTS");
	EXPECT_EQ(Selected({"$1,000", "$10,000", "$100,000"}), "$10,000");

	const TArray<FSlateDrawElement> Elements = PaintViewport();
	ASSERT_EQ(Elements[0].Type, ESlateDrawElementType::RoundedBox) << "the frame comes first";
	EXPECT_EQ(Elements[0].Size, FVector2D(860, 560));
	EXPECT_EQ(Elements[0].Position + Elements[0].Size / 2, FVector2D(960, 540));
	EXPECT_TRUE(ColorsNear(Elements[0].Color, {0.02f, 0.12f, 0.07f, 0.96f})) << Elements[0].Color;
	EXPECT_TRUE(ColorsNear(TextElement(Elements, "THE GRAND CASINO").Color, {1.0f, 0.78f, 0.32f, 1.0f}));
}

TEST_F(YorlCasinoTest, TablesWrapAndStakesStopAtTheEndsWhileIdle)
{
	Open();
	struct FStep
	{
		FKey Key;
		bool bHandled;
		const char* Table;
		const char* Stake;
	};
	const FStep Steps[] = {
	    {EKeys::Left, true, "ROULETTE", "$10,000"}, {EKeys::Right, true, "SLOTS", "$10,000"},
	    {EKeys::D, true, "BLACKJACK", "$10,000"},   {EKeys::Right, true, "ROULETTE", "$10,000"},
	    {EKeys::A, true, "BLACKJACK", "$10,000"},   {EKeys::Up, true, "BLACKJACK", "$100,000"},
	    {EKeys::W, true, "BLACKJACK", "$100,000"},  {EKeys::Down, true, "BLACKJACK", "$10,000"},
	    {EKeys::S, true, "BLACKJACK", "$1,000"},    {EKeys::Down, true, "BLACKJACK", "$1,000"},
	    {EKeys::M, false, "BLACKJACK", "$1,000"},   {EKeys::Gamepad_FaceButton_Bottom, false, "BLACKJACK", "$1,000"},
	};
	for (const FStep& Step : Steps)
	{
		EXPECT_EQ(Press(Step.Key), Step.bHandled) << *Step.Key.ToString();
		EXPECT_EQ(Selected({"SLOTS", "BLACKJACK", "ROULETTE"}), Step.Table) << *Step.Key.ToString();
		EXPECT_EQ(Selected({"$1,000", "$10,000", "$100,000"}), Step.Stake) << *Step.Key.ToString();
	}
	EXPECT_EQ(Game()->Cash, 250000);
	EXPECT_EQ(Closes, 0);
	EXPECT_TRUE(Press(EKeys::Q));
	EXPECT_EQ(Closes, 1);
}

TEST_F(YorlCasinoTest, AStakeTheCashDoesNotCoverIsRefusedAndTheRefusalStaysUntilTheTableChanges)
{
	Game()->Cash = 999;
	Open();
	Press(EKeys::Down);
	EXPECT_TRUE(Press(EKeys::Enter));
	EXPECT_EQ(Lines().Result, "NOT ENOUGH CASH");
	EXPECT_TRUE(ColorsNear(ResultColor("NOT ENOUGH CASH"), LossColor));
	EXPECT_EQ(Game()->Cash, 999);
	Frame(2.0);
	EXPECT_EQ(Lines().Main, "CHERRY   LEMON   BELL") << "no spin started";
	EXPECT_TRUE(Press(EKeys::Escape)) << "the casino is not busy";
	EXPECT_EQ(Closes, 1);

	Press(EKeys::Up);
	EXPECT_EQ(Lines().Result, "NOT ENOUGH CASH");
	Press(EKeys::Right);
	EXPECT_EQ(Lines().Result, "");
}

TEST_F(YorlCasinoTest, ASpinTakesTheStakeHoldsTheScreenAndPaysTheReelsItStopsOn)
{
	Open();
	Press(EKeys::Down);
	Scripted({SymbolDraw(Seven), SymbolDraw(Seven), SymbolDraw(Seven)});
	EXPECT_TRUE(Press(EKeys::SpaceBar));
	EXPECT_EQ(Game()->Cash, 249000);
	// Busy: nothing leaves, changes table or stake, or starts another bet.
	EXPECT_TRUE(Press(EKeys::Escape));
	EXPECT_TRUE(Press(EKeys::Q));
	EXPECT_FALSE(Press(EKeys::Left));
	EXPECT_FALSE(Press(EKeys::Up));
	EXPECT_TRUE(Press(EKeys::Enter));
	EXPECT_TRUE(Press(EKeys::BackSpace));
	EXPECT_EQ(Closes, 0);
	EXPECT_EQ(Game()->Cash, 249000);

	Frame(1.6);
	EXPECT_EQ(NextDraw, 3);
	const FRound Shown = Lines();
	EXPECT_EQ(Shown.Main, "7   7   7");
	EXPECT_EQ(Shown.Result, "JACKPOT! 777!");
	EXPECT_TRUE(ColorsNear(ResultColor("JACKPOT! 777!"), WinColor));
	EXPECT_EQ(Game()->Cash, 349000);
	EXPECT_TRUE(Fed("CASINO  +$99,000"));
	EXPECT_EQ(Selected({"$1,000", "$10,000", "$100,000"}), "$1,000");
	AnswerRequests();
	EXPECT_EQ(Game()->Cash, 349000);
	EXPECT_EQ(SavedCash(), 349000);

	EXPECT_TRUE(Press(EKeys::Escape));
	EXPECT_EQ(Closes, 1);
}

TEST_F(YorlCasinoTest, ReelsComeToRestOneAfterAnotherAndKeepTheSymbolTheyStopOn)
{
	Open(false);
	constexpr double FrameSeconds = 1.0 / 60.0;
	constexpr double RestsAfter[] = {0.9, 1.25, 1.6};
	for (int32 Spin = 0; Spin < 30; ++Spin)
	{
		const int64 Before = Game()->Cash;
		Press(EKeys::Enter);
		TArray<int32> Rested;
		int32 Shown[3];
		double Elapsed = 0.0;
		while (Lines().Result.empty())
		{
			ASSERT_LT(Elapsed, 1.6) << "the spin ends after 1.6 s";
			Frame(FrameSeconds);
			Elapsed += FrameSeconds;
			ASSERT_TRUE(ReelsOf(Lines().Main, Shown)) << Lines().Main;
			for (int32 Reel = 0; Reel < 3; ++Reel)
			{
				if (Elapsed >= RestsAfter[Reel] + 1e-6 && Rested.Num() == Reel)
				{
					Rested.Add(Shown[Reel]);
				}
				if (Reel < Rested.Num())
				{
					EXPECT_EQ(Shown[Reel], Rested[Reel]) << "reel " << Reel + 1 << " moved after it stopped";
				}
			}
		}
		EXPECT_GE(Rested.Num(), 2) << "the first two reels rest before the end";
		const YorlCasino::FOutcome Rules = YorlCasino::SlotOutcome(Shown, Stake);
		EXPECT_EQ(Game()->Cash - Before + Stake, Rules.Payout);
		EXPECT_EQ(Lines().Result, *Rules.Text);
	}
}

TEST_F(YorlCasinoTest, ALongRunOfSlotsReturnsWhatTheRulesExpectAndLessThanItTakes)
{
	// The rules' return per stake: every reel combination by its weight.
	double Expected = 0.0;
	for (int32 A = 0; A < 6; ++A)
	{
		for (int32 B = 0; B < 6; ++B)
		{
			for (int32 C = 0; C < 6; ++C)
			{
				const int32 Reels[] = {A, B, C};
				Expected += SymbolWeights[A] * SymbolWeights[B] * SymbolWeights[C] / 1e6 *
				            YorlCasino::SlotOutcome(Reels, 1).Payout;
			}
		}
	}
	EXPECT_NEAR(Expected, 0.962, 0.001);

	Game()->Cash = 1'000'000'000;
	Open(false);
	constexpr int32 Rounds = 20000;
	int64 Paid = 0;
	for (int32 Round = 0; Round < Rounds; ++Round)
	{
		const FRound Played = PlayRound(1.6);
		int32 Reels[3];
		ASSERT_TRUE(ReelsOf(Played.Main, Reels)) << Played.Main;
		ASSERT_EQ(Played.Payout, YorlCasino::SlotOutcome(Reels, Stake).Payout) << Played.Main;
		ASSERT_LE(Played.Payout, 100 * Stake);
		Paid += Played.Payout;
	}
	const double Return = static_cast<double>(Paid) / (Rounds * Stake);
	// About three standard errors of the mean.
	EXPECT_NEAR(Return, Expected, 0.045);
	EXPECT_LT(Return, 1.0);
}

TEST_F(YorlCasinoTest, ALongRunAtTheWheelPaysEachSpinByItsPocketAndTheBetWhenItStops)
{
	Game()->Cash = 1'000'000'000;
	Open(false);
	Press(EKeys::Left);
	const FKey PickKeys[] = {EKeys::One, EKeys::Two, EKeys::Three};
	constexpr int32 Rounds = 15000;
	int64 Paid = 0;
	for (int32 Round = 0; Round < Rounds; ++Round)
	{
		const int32 Pick = Round % 3;
		Press(PickKeys[Pick]);
		const FRound Played = PlayRound(2.2);
		const YorlCasino::FOutcome Rules =
		    YorlCasino::RouletteOutcome(FCString::Atoi(Played.Main.c_str()), Pick, Stake);
		ASSERT_EQ(Played.Payout, Rules.Payout) << Played.Main << " on " << Pick;
		ASSERT_EQ(Played.Result, Rules.Text);
		Paid += Played.Payout;
	}
	// Every bet returns 36/37; within about three standard errors.
	EXPECT_NEAR(static_cast<double>(Paid) / (Rounds * Stake), 36.0 / 37.0, 0.09);
}

TEST_F(YorlCasinoTest, ALongRunOfBlackjackPaysEachHandByTheCardsOnTheTable)
{
	Game()->Cash = 1'000'000'000;
	Open(false);
	Press(EKeys::Right);
	// The player's cards and value, and the dealer's, as the lines show them: "YOU  A  K  (21)".
	const auto Cards = [](const std::string& Line)
	{
		TArray<FString> Parts;
		FString(Line.c_str()).ParseIntoArray(Parts, "  ");
		TArray<int32> Ranks;
		for (int32 Index = 1; Index + 1 < Parts.Num(); ++Index)
		{
			const FString& Label = Parts[Index];
			Ranks.Add(Label == "A"   ? 1
			          : Label == "J" ? 11
			          : Label == "Q" ? 12
			          : Label == "K" ? 13
			                         : FCString::Atoi(*Label));
		}
		EXPECT_STREQ(*Parts.Last(), *FString::Printf("(%d)", YorlCasino::HandValue(Ranks))) << Line;
		return Ranks;
	};
	constexpr int32 Rounds = 8000;
	int64 Paid = 0;
	for (int32 Round = 0; Round < Rounds; ++Round)
	{
		// Hit to 17, as the dealer does.
		const FRound Played =
		    PlayRound(0.0, [&Cards](const std::string& Main) { return YorlCasino::HandValue(Cards(Main)) < 17; });
		const TArray<int32> Player = Cards(Played.Main);
		const TArray<int32> Dealer = Cards(Played.Second);
		const int32 P = YorlCasino::HandValue(Player);
		const int32 D = YorlCasino::HandValue(Dealer);
		int64 Due = 0;
		if (Player.Num() == 2 && P == 21)
		{
			Due = Stake * 5 / 2;
			ASSERT_EQ(Dealer.Num(), 2) << "the dealer does not play against a natural";
		}
		else if (P > 21)
		{
			Due = 0;
		}
		else
		{
			TArray<int32> BeforeLast(Dealer);
			BeforeLast.RemoveAt(BeforeLast.Num() - 1);
			ASSERT_GE(D, 17) << Played.Second;
			ASSERT_TRUE(Dealer.Num() == 2 || YorlCasino::HandValue(BeforeLast) < 17) << Played.Second;
			Due = D > 21 || D < P ? 2 * Stake : D == P ? Stake : 0;
		}
		ASSERT_EQ(Played.Payout, Due) << Played.Main << " / " << Played.Second << " / " << Played.Result;
		Paid += Played.Payout;
	}
	EXPECT_LT(static_cast<double>(Paid) / (Rounds * Stake), 1.0);
}

TEST_F(YorlCasinoTest, BlackjackHandsFromDealToSettlement)
{
	Open();
	Press(EKeys::Right);
	EXPECT_EQ(Lines().Main, "DEAL ME IN");
	EXPECT_EQ(Lines().Second, "ENTER deal / hit   \u00B7   BACKSPACE stand   \u00B7   blackjack pays 3:2");
	struct FCase
	{
		const char* Name;
		// The player's two cards, the dealer's two, then each card drawn after them.
		TArray<int32> Cards;
		int32 Hits;
		// The dealer's line while the hand is in play; null for a natural, which ends the hand at once.
		const char* InPlay;
		const char* Main;
		const char* Second;
		const char* Result;
		bool bWin;
		int64 Net;
		const char* FeedLine;
	};
	const FCase Cases[] = {
	    {"natural",
	     {1, 13, 10, 10},
	     0,
	     nullptr,
	     "YOU  A  K  (21)",
	     "DEALER  10  10  (20)",
	     "BLACKJACK!",
	     true,
	     15000,
	     "CASINO  +$15,000"},
	    {"push",
	     {10, 7, 10, 7},
	     0,
	     "DEALER  10  ?  ",
	     "YOU  10  7  (17)",
	     "DEALER  10  7  (17)",
	     "PUSH",
	     true,
	     0,
	     nullptr},
	    {"soft 17 stands",
	     {10, 9, 1, 6},
	     0,
	     "DEALER  A  ?  ",
	     "YOU  10  9  (19)",
	     "DEALER  A  6  (17)",
	     "19 BEATS 17",
	     true,
	     10000,
	     "CASINO  +$10,000"},
	    {"16 draws",
	     {10, 8, 10, 6, 5},
	     0,
	     "DEALER  10  ?  ",
	     "YOU  10  8  (18)",
	     "DEALER  10  6  5  (21)",
	     "DEALER 21",
	     false,
	     -10000,
	     nullptr},
	    {"dealer busts",
	     {10, 2, 10, 6, 12},
	     0,
	     "DEALER  10  ?  ",
	     "YOU  10  2  (12)",
	     "DEALER  10  6  Q  (26)",
	     "12 BEATS 26",
	     true,
	     10000,
	     "CASINO  +$10,000"},
	    {"soft hand hits",
	     {1, 1, 10, 7, 9},
	     1,
	     "DEALER  10  ?  ",
	     "YOU  A  A  9  (21)",
	     "DEALER  10  7  (17)",
	     "21 BEATS 17",
	     true,
	     10000,
	     "CASINO  +$10,000"},
	    {"bust",
	     {13, 12, 9, 9, 5},
	     1,
	     "DEALER  9  ?  ",
	     "YOU  K  Q  5  (25)",
	     "DEALER  9  9  (18)",
	     "BUST WITH 25",
	     false,
	     -10000,
	     nullptr},
	};
	for (const FCase& Case : Cases)
	{
		Game()->FeedLines.Empty();
		TArray<float> Draws;
		for (const int32 Rank : Case.Cards)
		{
			Draws.Add(CardDraw(Rank));
		}
		Scripted(Draws);
		const int64 Before = Game()->Cash;
		Press(EKeys::Enter);
		EXPECT_EQ(Game()->Cash, Case.InPlay ? Before - Stake : Before + Case.Net) << Case.Name;
		if (Case.InPlay)
		{
			// The hand is in play: the dealer's second card is hidden and the casino cannot be left.
			EXPECT_EQ(Lines().Second, Case.InPlay) << Case.Name;
			EXPECT_TRUE(Press(EKeys::Escape));
			EXPECT_FALSE(Press(EKeys::Left));
			EXPECT_EQ(Closes, 0) << Case.Name;
		}
		for (int32 Hit = 0; Hit < Case.Hits; ++Hit)
		{
			Press(EKeys::E);
		}
		EXPECT_TRUE(Press(EKeys::BackSpace)) << Case.Name;
		EXPECT_EQ(NextDraw, Case.Cards.Num()) << Case.Name;
		const FRound Shown = Lines();
		EXPECT_EQ(Shown.Main, Case.Main) << Case.Name;
		EXPECT_EQ(Shown.Second, Case.Second) << Case.Name;
		EXPECT_EQ(Shown.Result, Case.Result) << Case.Name;
		EXPECT_TRUE(ColorsNear(ResultColor(Case.Result), Case.bWin ? WinColor : LossColor)) << Case.Name;
		EXPECT_EQ(Game()->Cash - Before, Case.Net) << Case.Name;
		EXPECT_EQ(Game()->FeedLines.Num(), Case.FeedLine ? 1 : 0) << Case.Name;
		if (Case.FeedLine)
		{
			EXPECT_TRUE(Fed(Case.FeedLine)) << Case.Name;
		}
	}
	EXPECT_TRUE(Press(EKeys::Escape));
	EXPECT_EQ(Closes, 1);
}

TEST_F(YorlCasinoTest, TheWheelPaysTheBetInForceWhenItStops)
{
	Open();
	Press(EKeys::Left);
	EXPECT_EQ(Lines().Main, "PLACE YOUR BET");
	EXPECT_EQ(Lines().Second, "ON RED   \u00B7   1 red  2 black  3 zero (x36)   \u00B7   ENTER spin");
	struct FCase
	{
		FKey Before;
		FKey During;
		int32 Number;
		const char* Second;
		const char* Result;
		int64 Net;
	};
	const FCase Cases[] = {
	    {EKeys::One, EKeys::Invalid, 0, "ON RED", "0 GREEN  \u00B7  HOUSE WINS", -10000},
	    {EKeys::Two, EKeys::Invalid, 0, "ON BLACK", "0 GREEN  \u00B7  HOUSE WINS", -10000},
	    {EKeys::Three, EKeys::Invalid, 0, "ON ZERO", "0 GREEN  \u00B7  YOU WIN", 350000},
	    {EKeys::One, EKeys::Invalid, 3, "ON RED", "3 RED  \u00B7  YOU WIN", 10000},
	    {EKeys::One, EKeys::Two, 2, "ON BLACK", "2 BLACK  \u00B7  YOU WIN", 10000},
	    {EKeys::One, EKeys::Two, 3, "ON BLACK", "3 RED  \u00B7  HOUSE WINS", -10000},
	};
	for (const FCase& Case : Cases)
	{
		const int64 Before = Game()->Cash;
		Press(Case.Before);
		// A pocket for the frame a second into the spin and for the look at it, then the result.
		Scripted({PocketDraw(17), PocketDraw(17), PocketDraw(Case.Number)});
		Press(EKeys::Enter);
		Frame(1.0);
		EXPECT_EQ(Lines().Main, "17");
		if (Case.During.IsValid())
		{
			EXPECT_TRUE(Press(Case.During));
		}
		Frame(1.25);
		const FRound Shown = Lines();
		EXPECT_EQ(Shown.Main, std::to_string(Case.Number));
		EXPECT_TRUE(Shown.Second.starts_with(Case.Second)) << Shown.Second;
		EXPECT_EQ(Shown.Result, Case.Result);
		EXPECT_EQ(Game()->Cash - Before, Case.Net) << Case.Result;
	}
	EXPECT_TRUE(Fed("CASINO  +$350,000"));
}

// A profile sync or reload answered while a bet runs carries the backend's cash of before the bet: the stake
// stays taken, and the winnings stay paid, whatever crosses them.
TEST_F(YorlCasinoTest, TheStakeAndTheWinningsSurviveARequestCrossingTheBet)
{
	struct FCase
	{
		const char* Crossing;
		void (UYorlGame::*Send)();
	};
	const FCase Cases[] = {{"a sync", &UYorlGame::SyncProfile}, {"a profile reload", &UYorlGame::LoadProfile}};
	Open();
	for (const FCase& Case : Cases)
	{
		const int64 Start = Game()->Cash;
		Scripted({SymbolDraw(Bell), SymbolDraw(Bell), SymbolDraw(Bell)});
		(Game()->*Case.Send)();
		Press(EKeys::Enter);
		AnswerRequests();
		EXPECT_EQ(Game()->Cash, Start - Stake) << Case.Crossing << " crossing the stake";

		(Game()->*Case.Send)();
		Frame(1.6);
		EXPECT_EQ(Lines().Result, "TRIPLE!");
		AnswerRequests();
		EXPECT_EQ(Game()->Cash, Start + 8 * Stake) << Case.Crossing << " crossing the payout";
		EXPECT_EQ(SavedCash(), Start + 8 * Stake) << Case.Crossing;
	}
}

TEST_F(YorlScreenShotTest, Casino)
{
	FPlatformTime::UseVirtualClock(100.0);
	UYorlGame* Game = NewObject<UYorlGame>();
	Game->Cash = 1'250'000;
	const TSharedRef<SYorlCasino> Casino = SNew(SYorlCasino).Game(Game).Draw([] { return SymbolDraw(Bell); });
	Casino->OnKeyDown(FGeometry(), FKeyEvent(EKeys::Enter));
	FPlatformTime::AdvanceVirtualClock(1.6);
	const TArray<FSlateDrawElement> Elements = Draw(Casino, "casino");
	FPlatformTime::UseRealClock();

	ASSERT_NE(Find(Elements, "TRIPLE!"), nullptr);
	ASSERT_EQ(Elements[0].Type, ESlateDrawElementType::RoundedBox) << "the frame comes first";
	ExpectTextsInside(Elements, FSlateRect::FromPointAndExtent(Elements[0].Position, Elements[0].Size));
	EXPECT_NE(Find(Elements, "BELL   BELL   BELL"), nullptr);
}
} // namespace
