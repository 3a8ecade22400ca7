/*
 * Draws single HUD frames onto a recording canvas and compares the copied items with expected
 * texts, positions, colours and counts. A test sets fields on the game, network, player or
 * controller objects, calls Draw, then looks items up by text, by exact rectangle or by colour.
 * Time comes from the virtual clock, so fades and blinks are sampled at chosen moments and extra
 * frames cost no time. Draw hands back the canvas's own array, which the next Draw empties, so a
 * test that needs an earlier frame keeps a copy. Projecting a world point with the renderer gives
 * the HUD's own screen position only after a Draw has set the view.
 */
#include "Pawns/YorlCar.h"
#include "Pawns/YorlFishing.h"
#include "Pawns/YorlNpc.h"
#include "StaticMeshActor.h"
#include "World/YorlSpirit.h"
#include "YorlHUDFixture.h"

#include "ActorIterator.h"

#include <functional>
#include <vector>

YORL_CLASS(UYorlRecordingCanvas, UCanvas, "/Script/VellicorHDTests", "YorlRecordingCanvas");

namespace
{
using EKind = FDrawnItem::EKind;

// Lit and unlit stars are told apart by colour alone, so these two must stay further apart than
// the 1e-3 tolerance of Near.
const FLinearColor Gold(1.f, 0.82f, 0.25f, 1.f);
const FLinearColor DimStar(1.f, 1.f, 1.f, 0.22f);

// Adds to the fixture a reset between table cases, makers for buildings, puppets and missions, and
// finders that pick out lines and triangles by colour.
class YorlHUDTest : public FYorlHUDTest
{
protected:
	void SetUp() override
	{
		FYorlHUDTest::SetUp();
		// Kept because the city list case renames the world; Forget puts this name back.
		LevelName = World->GetMapName();
	}

	// The clock stands still unless a test moves it, so an age written as Now() - 6.0 is still 6 s
	// when the frame is drawn.
	double Now() const { return FPlatformTime::Seconds(); }

	// Clears what the cases of a table set.
	void Forget()
	{
		Net->bOffline = false;
		Game->Cash = 0;
		Game->StatusLine = FString();
		Game->JobLabel = FString();
		Game->Team.Reset();
		Game->FeedLines.Reset();
		Game->Weapon = "fists";
		// Emptying the array ends the life of any reference BuildingHere gave out, so a case must
		// not keep one past its own frame.
		Game->Cities.Find("hudtown")->Buildings.Reset();
		Spots()->RampageId = FString();
		Player->RobberyTimer = -1.f;
		Player->SurgeReadyAt = 0.0;
		Player->Fishing->State = UYorlFishing::Idle;
		Player->Fishing->Status = FString();
		Controller->bWaypoint = false;
		Controller->bRinging = false;
		Controller->bMapOpen = false;
		// Has to come before the loop that destroys the spawned actors: the driving case leaves
		// the controller in a car that is on that list.
		Controller->Possess(Player);
		World->SetMapName(LevelName);
		for (AActor* Actor : Spawned)
		{
			Actor->Destroy();
		}
		// Without this the next Forget would call Destroy again on actors that are already
		// destroyed.
		Spawned.Reset();
	}
	// Takes the first one the iterator finds and dereferences it at once, so the world must
	// already hold one when this is called.
	AYorlSpots* Spots() const { return *TActorIterator<AYorlSpots>(World); }

	// A building of the city whose rectangle holds the player.
	FYorlBuilding& BuildingHere(const char* Name, const char* Service)
	{
		TArray<FYorlBuilding>& Buildings = Game->Cities.Find("hudtown")->Buildings;
		// Add returns the new index, and the reference is taken after the array has grown. A
		// second call may move the elements, so use the reference before adding another building.
		FYorlBuilding& Building = Buildings[Buildings.Add(FYorlBuilding())];
		Building.Name = Name;
		Building.Service = Service;
		// The rectangle spans 112 to 144 by 80 to 112 in map units, which centres it on the
		// player's start at (128, 96).
		Building.X = 112.f;
		Building.Y = 80.f;
		Building.W = 32.f;
		Building.H = 32.f;
		return Building;
	}
	// An NPC puppet of Role At cm from the player, across the ground.
	AYorlNpc* Passerby(const char* Role, double At, bool bDead = false)
	{
		// The offset runs along world +X, the way the player faces at the start, and At is in
		// centimetres.
		AYorlNpc* Npc = World->SpawnActor<AYorlNpc>(Player->GetActorLocation() + FVector(At, 0, 0));
		Npc->Role = Role;
		Npc->bDead = bDead;
		Spawned.Add(Npc);
		return Npc;
	}

	FString LevelName;
	TArray<AActor*> Spawned;

	// Keeps drawing order, so a test may index the result to reach the first arm of a cross. A
	// colour shared with another HUD element would mix both in one list.
	static TArray<FDrawnItem> LinesOf(const TArray<FDrawnItem>& Items, const FLinearColor& Color)
	{
		TArray<FDrawnItem> Found;
		for (const FDrawnItem& Item : Items)
		{
			if (Item.Kind == EKind::Line && Near(Item.Color, Color))
			{
				Found.Add(Item);
			}
		}
		return Found;
	}

	static int32 TrianglesOf(const TArray<FDrawnItem>& Items, const FLinearColor& Color)
	{
		int32 Count = 0;
		for (const FDrawnItem& Item : Items)
		{
			Count += Item.Kind == EKind::Triangle && Near(Item.Color, Color) ? 1 : 0;
		}
		return Count;
	}

	// Dest is in map units of 6.25 cm, so 400 units ahead of the player read as 25m. The map id is
	// in small letters while the director's is in capitals, and the marker is expected all the
	// same.
	void StartMission(FVector2D Dest)
	{
		Game->Mission.bActive = true;
		Game->Mission.MapId = "hudtown";
		Game->Mission.Dest = Dest;
	}

	// Speech age is counted on the world's clock, not the platform clock that Now() reads. The
	// puppet is not added to Spawned, so Forget leaves it standing; use this outside the table
	// test.
	AYorlNpc* Speaker(const FVector& At, const char* Line, double Age)
	{
		AYorlNpc* Npc = World->SpawnActor<AYorlNpc>(At);
		Npc->Speech = Line;
		Npc->SpeechAt = World->GetTimeSeconds() - Age;
		return Npc;
	}
};

TEST_F(YorlHUDTest, TextPanelsShowTheGameState)
{
	struct FLine
	{
		const char* Text;
		double X;
		double Y;
		FLinearColor Color;
		// True by default because most readouts have a shadow; the entries for the second line of
		// a call and for the city list title say false.
		bool bShadow = true;
	};
	struct FCase
	{
		// Shown lines must appear exactly once, at the given place and colour. Hidden ones must
		// not appear at all.
		const char* Name;
		std::function<void()> Arrange;
		std::vector<FLine> Shown;
		std::vector<const char*> Hidden;
	};
	const FLinearColor Violet(0.85f, 0.5f, 1.f, 1.f);
	const FLinearColor Amber(1.f, 0.85f, 0.45f, 1.f);
	const FLinearColor Feed(0.55f, 1.f, 0.7f, 1.f);
	const FLinearColor Cream(1.f, 0.93f, 0.8f, 1.f);
	const FLinearColor Sky(0.6f, 0.85f, 1.f, 1.f);
	// Prompts sit centred at 72 % of the height; readouts in the lower right corner, 40 px in.
	const auto Prompt = [](const char* Text, float Size) { return (W - BarlowWidth(Text, Size)) * 0.5; };
	const auto Corner = [](const char* Text) { return W - BarlowWidth(Text, 22) - 40; };
	// One line of 22 point text is 22 * 1.18 = 25.96 px high, so the readout starts at 720 - 25.96
	// - 40 = 654.04.
	const double CornerY = H - 22 * 1.18 - 40;
	const char* const Rob = "R   ROB THEM        CLICK   PUNCH";
	// Eighteen rows of 34 px plus 60 px make a panel 672 px high, centred with its top at 24. The
	// first row is then at 80 and the last, 17 rows on, at 658.
	const double CityList = (H - (34 * 18 + 60)) * 0.5;
	const FCase Cases[] = {
	    {"before a session",
	     [this] { Game->Cash = 500; },
	     {{"WASD  move      SHIFT  sprint", 28, H - 132, FLinearColor(1.f, 0.93f, 0.8f, 1.f)},
	      {"P phone M cities R rob G fish C catch", 28, H - 54, FLinearColor(1.f, 0.93f, 0.8f, 1.f)}},
	     {"RAZ IVIVAVE DOVE  \u00B7  $500", "YOU WEPT"}},
	    {"offline session with cash",
	     [this]
	     {
		     Net->bOffline = true;
		     Game->Cash = 1234567;
	     },
	     {{"RAZ IVIVAVE DOVE  \u00B7  $1,234,567", 28, 24, FLinearColor(1.f, 0.8f, 0.4f, 1.f)}},
	     {}},
	    {"on a mission at work, with a team and a feed of which one line is old",
	     [this]
	     {
		     Game->StatusLine = "DELIVER THE JAR  \u00B7  300m";
		     Game->JobLabel = "COURIER";
		     // The prefix before the underscore is dropped and the rest put in capitals: level 2
		     // of spirit_wisp reads WISP Lv2. The third value does not show in this line.
		     Game->Team.Add({"spirit_wisp", 2, 0});
		     Game->Team.Add({"spirit_paperfox", 1, 5});
		     // The 7 s old line stands between two that still show, so this proves it is skipped
		     // and not just the end of the list. The rows close up: the 6 s old line takes y =
		     // 144, right below 122.
		     Game->FeedLines.Add({Now() - 1.0, "HIRED: COURIER"});
		     Game->FeedLines.Add({Now() - 7.0, "OLD NEWS"});
		     Game->FeedLines.Add({Now() - 6.0, "JOB: A JAR"});
	     },
	     {{"DELIVER THE JAR  \u00B7  300m", 28, 56, Violet},
	      {"ON SHIFT \u00B7 COURIER", 28, 78, Amber},
	      {"TEAM  WISP Lv2   PAPERFOX Lv1   ", 28, 100, FLinearColor(0.6f, 0.85f, 1.f, 1.f)},
	      {"HIRED: COURIER", 28, 122, Feed},
	      {"JOB: A JAR", 28, 144, Feed}},
	     {"OLD NEWS"}},
	    {"a job line alone takes the first row",
	     [this] { Game->JobLabel = "CLERK"; },
	     {{"ON SHIFT \u00B7 CLERK", 28, 56, Amber}},
	     {}},
	    {"a rampage whose count passed its goal",
	     [this]
	     {
		     // A count of 12 is held at the goal of 10, and 75.9 s is cut down to 75, shown as
		     // 1:15. The text has 16 characters of half the 40 px size, 320 px in all, so it
		     // starts at 480.
		     AYorlSpots* Spots = this->Spots();
		     Spots->RampageId = "skull_1";
		     Spots->RampageLabel = "WRECK 10 CARS";
		     Spots->RampageCount = 12;
		     Spots->RampageTarget = 10;
		     Spots->RampageTimeLeft = 75.9f;
	     },
	     {{"RAMPAGE  \u00B7  WRECK 10 CARS", W * 0.5 - 160, 60, FLinearColor(1.f, 0.5f, 0.45f, 1.f)},
	      {"10 / 10     1:15", (W - 40 * 16 * 0.5) * 0.5, 82, FLinearColor(1.f, 0.85f, 0.4f, 1.f)}},
	     {}},
	    {"a rampage clock that ran past zero",
	     [this]
	     {
		     // Negative time shows as 0:00 and not as a minus sign. This text is one character
		     // shorter, 300 px wide, so it starts at 490.
		     AYorlSpots* Spots = this->Spots();
		     Spots->RampageId = "skull_1";
		     Spots->RampageCount = 0;
		     Spots->RampageTarget = 10;
		     Spots->RampageTimeLeft = -5.5f;
	     },
	     {{"0 / 10     0:00", (W - 40 * 15 * 0.5) * 0.5, 82, FLinearColor(1.f, 0.85f, 0.4f, 1.f)}},
	     {}},
	    {"at a gunsmith, with a passer-by in reach",
	     [this]
	     {
		     // The service is written with a capital here and in small letters in the driving
		     // case; this spelling must still give the gunsmith prompt. The passer-by is close
		     // enough to rob, which shows that the building's prompt wins.
		     BuildingHere("Bang Bros", "Weapons");
		     Passerby("civilian", 100);
	     },
	     {{"E   GUNSMITH", Prompt("E   GUNSMITH", 22), H * 0.72, Amber}},
	     {Rob}},
	    {"at an airport whatever its service",
	     [this] { BuildingHere("Field", "heal").bAirport = true; },
	     {{"E   AIRPORT - fly somewhere", Prompt("E   AIRPORT - fly somewhere", 22), H * 0.72, Amber}},
	     {}},
	    {"at a building of no known service and no title",
	     [this] { BuildingHere("Lemon Hall", "lemons"); },
	     {{"E   Lemon Hall", Prompt("E   Lemon Hall", 22), H * 0.72, Amber}},
	     {}},
	    {"a civilian in reach behind a cop and a dead civilian",
	     [this]
	     {
		     // The cop and the dead civilian are nearer than the target, so a search that stopped
		     // at the nearest puppet would find no one to rob. An empty role counts as a civilian,
		     // and 170 cm is still in reach.
		     Passerby("cop", 50);
		     Passerby("civilian", 60, true);
		     Passerby("", 170);
	     },
	     {{Rob, Prompt(Rob, 20), H * 0.72, Amber}},
	     {}},
	    {"only a cop and a dead civilian in reach, and a civilian just out of it",
	     [this]
	     {
		     Passerby("cop", 50);
		     Passerby("civilian", 60, true);
		     // One centimetre beyond the distance that worked in the case before, which pins the
		     // reach between 170 and 171 cm.
		     Passerby("civilian", 171);
	     },
	     {{"FISTS", Corner("FISTS"), CornerY, Cream}},
	     {Rob}},
	    {"armed with 12 rounds",
	     [this]
	     {
		     // The weapon is listed in small letters but held in capitals; its display name must
		     // still be found. The ammunition is stored under the held spelling.
		     Game->Weapons.Add({"peashooter", "Pea Shooter"});
		     Game->Weapon = "PEASHOOTER";
		     Game->Ammo.Add("PEASHOOTER", 12);
	     },
	     {{"Pea Shooter   12", Corner("Pea Shooter   12"), CornerY, Cream}},
	     {}},
	    {"driving, at a gunsmith",
	     [this]
	     {
		     BuildingHere("Bang Bros", "weapons");
		     AYorlCar* Car = World->SpawnActor<AYorlCar>(Player->GetActorLocation() + FVector(400, 0, 0));
		     // Listed so that Forget destroys the car; otherwise it would still stand 4 m from the
		     // player in the cases that follow.
		     Spawned.Add(Car);
		     Controller->Possess(Car);
	     },
	     {},
	     {"E   GUNSMITH", "FISTS", "WASD  move      SHIFT  sprint"}},
	    {"emptying a till",
	     [this] { Player->RobberyTimer = 1.5f; },
	     {{"EMPTYING THE TILL...", (W - 320) * 0.5, H * 0.62 - 26, Amber}},
	     {}},
	    {"winding up a cast",
	     [this]
	     {
		     Player->Fishing->State = UYorlFishing::Winding;
		     Player->Fishing->Status = "LET GO TO CAST";
	     },
	     {{"LET GO TO CAST", W * 0.5 - BarlowWidth("LET GO TO CAST", 22) * 0.5, H * 0.68 + 22,
	       FLinearColor(0.6f, 0.9f, 1.f, 1.f)}},
	     {}},
	    {"a fishing line left over from the last cast",
	     [this] { Player->Fishing->Status = "CAUGHT A CARP"; },
	     {},
	     {"CAUGHT A CARP"}},
	    {"a waypoint behind the player",
	     [this] { Controller->SetWaypoint(FVector2D(128 - 400, 96), "DOCKS"); },
	     {{"\u2193  DOCKS  25m", (W - BarlowWidth("\u2193  DOCKS  25m", 22)) * 0.5, 26,
	       FLinearColor(0.45f, 0.85f, 1.f, 1.f)}},
	     {}},
	    {"a story call ringing, out of the shake",
	     [this]
	     {
		     // Pins the clock, because the ringing panel shakes with time and the expected x of
		     // 1020 holds only at a moment without shake.
		     FPlatformTime::SetVirtualSeconds(1000.0);
		     Controller->bRinging = true;
		     Controller->CallerId = "maudlin";
	     },
	     {{"OLD MUDER", W - 340 + 80, 88, FLinearColor(0.79f, 0.65f, 1.f, 1.f)},
	      {"calling  \u00B7  Y to answer", W - 340 + 80, 122, FLinearColor(1.f, 1.f, 1.f, 0.75f), false}},
	     {}},
	    {"the city list open in the first city",
	     [this]
	     {
		     // Capitals on purpose: the row of the current city must still be marked as here.
		     World->SetMapName("ZAZIRORADOZ");
		     Controller->bMapOpen = true;
	     },
	     {{"FLY TO", (W - 420) * 0.5 + 24, CityList + 16, FLinearColor(1.f, 0.82f, 0.4f, 1.f), false},
	      {"1   ZAZIRORADOZ   (here)", (W - 420) * 0.5 + 24, CityList + 56, Sky},
	      {"2   FLORIDA", (W - 420) * 0.5 + 24, CityList + 90, Cream},
	      {"B   THE DEEP", (W - 420) * 0.5 + 24, CityList + 56 + 34 * 17, Cream}},
	     {}},
	    {"a team with the surge cooling down",
	     [this]
	     {
		     Game->Team.Add({"spirit_wisp", 1, 0});
		     // The wait is rounded up, so 3.2 s left reads 4s and the label cannot reach 0s before
		     // the surge is ready.
		     Player->SurgeReadyAt = Now() + 3.2;
	     },
	     {{"1  SURGE  4s", W - 300, H - 330, FLinearColor(1.f, 1.f, 1.f, 0.45f)}},
	     {"1  SPIRIT SURGE READY"}},
	    {"a team with the surge ready",
	     [this] {
		     // Forget has set the ready time to 0, long past on a clock near 1000 s, so having a
		     // team is all this case needs.
		     Game->Team.Add({"spirit_wisp", 1, 0});
	     },
	     {{"1  SPIRIT SURGE READY", W - 300, H - 330, FLinearColor(0.85f, 0.6f, 1.f, 1.f)}},
	     {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Cases share one world and one HUD, so the reset comes before Arrange; a leftover
		// building or status line would shift rows or win over a prompt.
		Forget();
		Case.Arrange();
		const TArray<FDrawnItem>& Items = Draw();
		for (const FLine& Line : Case.Shown)
		{
			SCOPED_TRACE(Line.Text);
			// When the text is missing or doubled, TextItem records a failure and may return a
			// default item, so the position checks after it can fail as well. Look at the first
			// failure.
			const FDrawnItem Text = TextItem(Items, Line.Text);
			EXPECT_NEAR(Text.Position.X, Line.X, 1e-3);
			EXPECT_NEAR(Text.Position.Y, Line.Y, 1e-3);
			EXPECT_TRUE(Near(Text.Color, Line.Color)) << Text.Color;
			EXPECT_EQ(Text.bShadow, Line.bShadow);
		}
		for (const char* Hidden : Case.Hidden)
		{
			EXPECT_FALSE(HasText(Items, Hidden)) << Hidden;
		}
	}
}

TEST_F(YorlHUDTest, KeyHintsHoldThenFadeAndRestartInAVehicle)
{
	const auto HintAlpha = [this](const char* FirstLine)
	{
		// A hint that is not drawn counts as alpha 0, so the lambda gives a number both during the
		// fade and after it.
		const TArray<FDrawnItem>& Items = Draw();
		return HasText(Items, FirstLine) ? TextItem(Items, FirstLine).Color.A : 0.f;
	};
	const char* OnFoot = "WASD  move      SHIFT  sprint";
	const char* InCar = "W/S  gas / brake";
	EXPECT_FLOAT_EQ(HintAlpha(OnFoot), 1.f);
	EXPECT_EQ(TilesAt(Draw(), FVector2D(14, H - 144), FVector2D(470, 124)).Num(), 1) << "the background";
	FPlatformTime::AdvanceVirtualClock(40.0);
	EXPECT_FLOAT_EQ(HintAlpha(OnFoot), 1.f) << "held for 40 s";
	// The clock is now 40.75 s past the first frame. Half the alpha after 0.75 s means a fade of
	// 1.5 s, which the next step completes at 41.5 s.
	FPlatformTime::AdvanceVirtualClock(0.75);
	EXPECT_NEAR(HintAlpha(OnFoot), 0.5f, 1e-4);
	FPlatformTime::AdvanceVirtualClock(0.75);
	EXPECT_FLOAT_EQ(HintAlpha(OnFoot), 0.f);
	// The background must go with the text, or an empty dark box would stay in the corner.
	EXPECT_TRUE(TilesAt(Draw(), FVector2D(14, H - 144), FVector2D(470, 124)).IsEmpty());

	AYorlCar* Car = World->SpawnActor<AYorlCar>(Player->GetActorLocation() + FVector(400, 0, 0));
	Controller->Possess(Car);
	EXPECT_FLOAT_EQ(HintAlpha(InCar), 1.f) << "getting in restarts the hints";
	EXPECT_TRUE(HasText(Draw(), "E  get out       Q  radio"));
	// The hold is 10 s in a vehicle with the same fade: 0.75 of 1.5 s leaves half.
	FPlatformTime::AdvanceVirtualClock(10.75);
	EXPECT_NEAR(HintAlpha(InCar), 0.5f, 1e-4) << "held for 10 s in a vehicle";

	Controller->Possess(Player);
	FPlatformTime::AdvanceVirtualClock(39.0);
	EXPECT_FLOAT_EQ(HintAlpha(OnFoot), 1.f) << "getting out restarts the 40 s hold";
}

TEST_F(YorlHUDTest, DownOverlayFadesInAndStartsAgainOnTheNextDown)
{
	const FVector2D Full(W, H);
	Net->bDown = true;
	// This frame lets the HUD see the player go down at a known time. The clock moves on by 0.6 s
	// afterwards, and the alphas below count from here.
	Draw();
	FPlatformTime::AdvanceVirtualClock(0.6);
	TArray<FDrawnItem> Items = Draw();
	ASSERT_EQ(TilesAt(Items, FVector2D(0, 0), Full).Num(), 1);
	EXPECT_NEAR(TilesAt(Items, FVector2D(0, 0), Full)[0].Color.A, 0.3f, 1e-4);
	const FDrawnItem Title = TextItem(Items, "YOU WEPT");
	EXPECT_NEAR(Title.Color.A, 0.5f, 1e-4);
	EXPECT_NEAR(Title.ShadowColor.A, 0.5f, 1e-4);
	// Eight characters at half of 84 px are 336 px wide, so the title starts at x = 472.
	EXPECT_NEAR(Title.Position.X, (W - 84 * 8 * 0.5) * 0.5, 1e-3) << "centred";
	EXPECT_NEAR(Title.Position.Y, H * 0.42 - 42, 1e-3);
	const FDrawnItem Hint = TextItem(Items, "back on your feet in a moment");
	EXPECT_NEAR(Hint.Color.A, 0.3f, 1e-4);
	EXPECT_FALSE(Hint.bShadow);

	Net->bDown = false;
	// Draws a frame with the player up between the two downs, so the HUD gets to see that the
	// first one ended.
	EXPECT_FALSE(HasText(Draw(), "YOU WEPT"));
	// Far longer than the fade: if the start time of the first down were kept, the title would be
	// fully opaque in the next check and not transparent.
	FPlatformTime::AdvanceVirtualClock(5.0);
	Net->bDown = true;
	EXPECT_NEAR(TextItem(Draw(), "YOU WEPT").Color.A, 0.f, 1e-6) << "from transparent again";
}

TEST_F(YorlHUDTest, HitMarkerCrosshairAndTracersShowThePlayersShots)
{
	const FVector2D Middle(W * 0.5, H * 0.5);
	const FLinearColor Crosshair(1.f, 1.f, 1.f, 0.85f);
	const FLinearColor Tracer(1.f, 0.85f, 0.5f, 0.9f);
	Player->HitMarkAt = Now() - 0.09;
	TArray<FDrawnItem> Items = Draw();
	const TArray<FDrawnItem> Marker = LinesOf(Items, FLinearColor(1.f, 0.95f, 0.85f, 0.5f));
	ASSERT_EQ(Marker.Num(), 4) << "half faded after 0.09 s";
	// The arms run diagonally and leave the middle free: this one goes from (649, 369) to (657,
	// 377).
	EXPECT_EQ(Marker[0].Position, Middle + FVector2D(9, 9));
	EXPECT_EQ(Marker[0].Size, Middle + FVector2D(17, 17));
	EXPECT_FLOAT_EQ(Marker[0].Thickness, 2.5f);
	EXPECT_TRUE(LinesOf(Items, Crosshair).IsEmpty()) << "no crosshair with the fists";

	Player->HitMarkAt = Now() - 0.19;
	Game->Weapon = "pistol";
	const FVector At = Player->GetActorLocation();
	// Both shots are fired now, so age cannot explain a missing tracer. The first ends 30 m ahead;
	// the second ends 30 m behind the player, which is also behind the camera.
	Player->Shots.Add({At + FVector(50, 0, 40), At + FVector(3000, 200, 40), Now()});
	Player->Shots.Add({At + FVector(50, 0, 40), At - FVector(3000, 0, 0), Now()});
	Items = Draw();
	// Searches by thickness and not by colour, so a marker still drawn at zero alpha would be
	// caught too.
	EXPECT_FALSE(Items.ContainsByPredicate([](const FDrawnItem& Item) { return Item.Thickness == 2.5f; }))
	    << "the hit marker is gone after 0.18 s";
	const TArray<FDrawnItem> Cross = LinesOf(Items, Crosshair);
	ASSERT_EQ(Cross.Num(), 4);
	EXPECT_EQ(Cross[0].Position, Middle + FVector2D(-12, 0));
	EXPECT_EQ(Cross[0].Size, Middle + FVector2D(-4, 0));
	const TArray<FDrawnItem> Tracers = LinesOf(Items, Tracer);
	ASSERT_EQ(Tracers.Num(), 1) << "a tracer whose tail lies behind the camera is not drawn";
	EXPECT_NEAR((Tracers[0].Size - Renderer.Project(At + FVector(3000, 200, 40)).Screen).Size(), 0.0, 1e-3);
}

TEST_F(YorlHUDTest, FishingMetersFollowTheCastTheBiteAndTheReel)
{
	UYorlFishing& Fishing = *Player->Fishing;
	const double Cx = W * 0.5;
	Fishing.State = UYorlFishing::Winding;
	Fishing.Power = 0.5f;
	EXPECT_EQ(TilesAt(Draw(), FVector2D(Cx - 150, H * 0.68), FVector2D(150, 12)).Num(), 1) << "half wound";

	Fishing.Bobber = Player->GetActorLocation() + FVector(600, 0, -100);
	// Uses the view set by the Draw above. The camera does not move in this test, so the point
	// stays valid for the bite and the reeling frames.
	const FVector2D Bobber = Renderer.Project(Fishing.Bobber).Screen - FVector2D(6, 10);
	Fishing.State = UYorlFishing::Bite;
	const FDrawnItem Glyph = TextItem(Draw(), "!");
	EXPECT_NEAR((Glyph.Position - Bobber).Size(), 0.0, 1e-3);
	EXPECT_TRUE(Near(Glyph.Color, FLinearColor(1.f, 0.4f, 0.3f, 1.f)));

	Fishing.State = UYorlFishing::Reeling;
	// Bar counts from the bottom of a track that starts at y = 216 and is 288 px long. At 0.6 its
	// centre is 216 + 288 * 0.4 = 331.2, and a zone of 0.25 is 72 px high, so the tile starts at
	// 295.2.
	Fishing.Bar = 0.6f;
	Fishing.Zone = 0.25f;
	Fishing.Fish = 0.5f;
	Fishing.Fill = 0.4f;
	const TArray<FDrawnItem>& Items = Draw();
	EXPECT_NEAR((TextItem(Items, "o").Position - Bobber).Size(), 0.0, 1e-3);
	const double Top = H * 0.3;
	const double Length = H * 0.4;
	EXPECT_EQ(
	    TilesAt(Items, FVector2D(Cx + 260, Top + Length * 0.4 - Length * 0.125), FVector2D(34, Length * 0.25)).Num(), 1)
	    << "the catch zone around the reel bar";
	// The top moves and the foot stays: 0.4 full starts at 388.8 and is 115.2 px high, ending at
	// 504, the foot of the track.
	EXPECT_EQ(TilesAt(Items, FVector2D(Cx + 302, Top + Length * 0.6), FVector2D(10, Length * 0.4)).Num(), 1)
	    << "the catch meter, filled from below";
	const FDrawnItem Fish = TextItem(Items, "><>");
	EXPECT_NEAR(Fish.Position.Y, Top + Length * 0.5 - 12, 1e-3);
	EXPECT_FALSE(Fish.bShadow);

	Fishing.State = UYorlFishing::Waiting;
	Fishing.Bobber = Player->GetActorLocation() - FVector(2000, 0, 0);
	EXPECT_FALSE(HasText(Draw(), "o")) << "a bobber behind the camera";
}

TEST_F(YorlHUDTest, WaypointReadoutPointsTheWayAndClearsWithinFourMetres)
{
	// Eight arrows share the circle in sectors of 45 degrees, with borders at 22.5, 67.5, 112.5
	// and 157.5. The bearings lie close to both sides of a border: 21 still points up, 24 already
	// points up and right.
	const struct
	{
		double Bearing;
		const char* Glyph;
	} Cases[] = {
	    {0, "\u2191"},   {21, "\u2191"},  {24, "\u2197"},   {66, "\u2197"},   {69, "\u2192"},
	    {111, "\u2192"}, {114, "\u2198"}, {156, "\u2198"},  {159, "\u2193"},  {180, "\u2193"},
	    {-24, "\u2196"}, {-69, "\u2190"}, {-114, "\u2199"}, {-159, "\u2193"}, {-21, "\u2191"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Bearing);
		// The waypoint lies along +X; turning the view left by the bearing puts it that far to the right.
		Face(-Case.Bearing);
		Controller->SetWaypoint(Controller->MyPx() + FVector2D(400, 0), "DOCKS");
		EXPECT_TRUE(HasText(Draw(), FString::Printf("%s  DOCKS  25m", Case.Glyph)));
	}

	Face(0);
	for (const float Sy : {1.f, -1.f})
	{
		SCOPED_TRACE(Sy);
		// Set before MyPx is read, because the map position depends on this sign. With -1 a
		// waypoint further along map Y lies on the player's left.
		Director->Sy = Sy;
		Controller->SetWaypoint(Controller->MyPx() + FVector2D(0, 400), "DOCKS");
		EXPECT_TRUE(HasText(Draw(), Sy > 0 ? "\u2192  DOCKS  25m" : "\u2190  DOCKS  25m")) << "map +Y is world Y x Sy";
	}

	// 64 map units are 400 cm, exactly 4 m, and still shown. 63 units are 393.75 cm, which counts
	// as reached. The offset is along X, so the sign left by the loop does not matter.
	Controller->SetWaypoint(Controller->MyPx() + FVector2D(64, 0), "DOCKS");
	EXPECT_TRUE(HasText(Draw(), "\u2191  DOCKS  4m"));
	EXPECT_TRUE(Controller->bWaypoint);
	Controller->SetWaypoint(Controller->MyPx() + FVector2D(63, 0), "DOCKS");
	EXPECT_FALSE(Texts(Draw()).ContainsByPredicate([](const FString& Text) { return Text.Contains("DOCKS"); }));
	EXPECT_FALSE(Controller->bWaypoint) << "reached: cleared";
}

TEST_F(YorlHUDTest, HealthBarFillsByTheFractionOfHitPoints)
{
	// The bar is 260 px wide, so 50 of 100 fills 130. It is red up to 35 % and green at 36 %. Too
	// many points stop at 260, negative ones at 0, and a maximum of 0 gives an empty bar.
	const struct
	{
		int32 Hp;
		int32 MaxHp;
		double Fill;
		bool bRed;
	} Cases[] = {
	    {50, 100, 130, false}, {35, 100, 91, true}, {36, 100, 93.6, false},
	    {150, 100, 260, false}, {0, 0, 0, true},    {-20, 100, 0, true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Hp << " / " << Case.MaxHp);
		Net->Hp = Case.Hp;
		Net->MaxHp = Case.MaxHp;
		const TArray<FDrawnItem>& Items = Draw();
		// A full bar has the same rectangle as its background, so two tiles match there and one in
		// the other cases.
		ASSERT_EQ(TilesAt(Items, FVector2D(W - 300, 28), FVector2D(260, 12)).Num(), Case.Fill == 260 ? 2 : 1);
		const TArray<FDrawnItem> Fill = TilesAt(Items, FVector2D(W - 300, 28), FVector2D(Case.Fill, 12));
		if (Case.Fill == 0)
		{
			EXPECT_TRUE(Fill.IsEmpty());
			continue;
		}
		ASSERT_FALSE(Fill.IsEmpty());
		const FLinearColor Expected = Case.bRed ? FLinearColor(1.f, 0.3f, 0.3f, 1.f) : FLinearColor(0.35f, 1.f, 0.5f, 1.f);
		// The fill is drawn over the background, so when both match it is the last of them.
		EXPECT_TRUE(Near(Fill.Last().Color, Expected)) << Fill.Last().Color;
	}
}

TEST_F(YorlHUDTest, WantedStarsBlinkWhileThePoliceCannotSeeThePlayer)
{
	// Two triangles per point, five points per star.
	constexpr int32 PerStar = 10;
	EXPECT_EQ(TrianglesOf(Draw(), DimStar), 0) << "no stars at wanted level 0";
	Net->Wanted = 3;
	// Moves the clock to 0.2 s into a blink period, whatever the remainder of 1000 by 0.8 turns
	// out to be in floating point.
	FPlatformTime::SetVirtualSeconds(1000.0 - FMath::Fmod(1000.0, 0.8) + 0.8 + 0.2);
	TArray<FDrawnItem> Items = Draw();
	// Three of five stars are lit: 30 golden triangles and 20 dim ones.
	EXPECT_EQ(TrianglesOf(Items, Gold), 3 * PerStar) << "lit early in each 0.8 s";
	EXPECT_EQ(TrianglesOf(Items, DimStar), 2 * PerStar);
	// Now 0.6 s into the period, past the 0.5 s for which the stars are lit.
	FPlatformTime::AdvanceVirtualClock(0.4);
	Items = Draw();
	EXPECT_EQ(TrianglesOf(Items, Gold), 0) << "dim for the last 0.3 s";
	EXPECT_EQ(TrianglesOf(Items, DimStar), 5 * PerStar);
	// The clock stays in the dim part, so being seen is the one thing that can light the stars
	// here.
	Net->bSeen = true;
	EXPECT_EQ(TrianglesOf(Draw(), Gold), 3 * PerStar) << "always lit while seen";

	// The first star's first point is at its top, 12 px above its centre.
	const FDrawnItem* FirstDim = Items.FindByPredicate([](const FDrawnItem& Item)
	                                                   { return Item.Kind == EKind::Triangle && Near(Item.Color, DimStar); });
	ASSERT_NE(FirstDim, nullptr);
	EXPECT_NEAR(FirstDim->Position.X, W - 172, 1e-6);
	EXPECT_NEAR(FirstDim->Position.Y, 28 + 34 - 12, 1e-6);
}

TEST_F(YorlHUDTest, ObjectiveMarkerIsADiamondAheadAndAnEdgeArrowBehind)
{
	const FLinearColor Marker(0.8f, 0.55f, 1.f, 1.f);
	StartMission(FVector2D(128 + 400, 96));
	TArray<FDrawnItem> Items = Draw();
	ASSERT_EQ(TrianglesOf(Items, Marker), 2) << "a diamond";
	const FDrawnItem Label = TextItem(Items, "25m");
	EXPECT_NEAR(Label.Position.X + BarlowWidth("25m", 15) * 0.5, W * 0.5, 0.5) << "under the marker";

	Face(180.0);
	Items = Draw();
	ASSERT_EQ(TrianglesOf(Items, Marker), 1) << "an arrow";
	const FDrawnItem* Arrow = Items.FindByPredicate([&Marker](const FDrawnItem& Item)
	                                                { return Item.Kind == EKind::Triangle && Near(Item.Color, Marker); });
	// The arrow's tip is its first corner; the middle of the other two is its base, so the
	// difference gives its direction.
	const FVector2D Base = (Arrow->B + Arrow->C) * 0.5;
	const FVector2D Pointing = Arrow->Position - Base;
	// The target lies straight behind and below the camera on its arm, so its mirrored projection falls above the
	// centre and the arrow points away from it, down to the bottom edge.
	EXPECT_GT(Pointing.Y, 1.0);
	EXPECT_NEAR(Pointing.X, 0.0, 1e-6);
	// The tip stands 22 px ahead of the anchor. Going back by that much gives the point on the
	// inset border, at y = 650.
	const FVector2D Anchor = Arrow->Position - Pointing.GetSafeNormal() * 22;
	EXPECT_NEAR(Anchor.Y, H - 70, 1e-3) << "on the border inset by 70 px";
	EXPECT_TRUE(HasText(Items, "25m"));

	Game->Mission.bGetaway = true;
	EXPECT_EQ(TrianglesOf(Draw(), Marker), 0) << "not during the getaway";
}

TEST_F(YorlHUDTest, TitleCardFadesInSlidesUpAndFadesOut)
{
	Game->ShowCard("CHAPTER 1", "A JAR FOR OLD MUDER");
	const double MainHeight = 64;
	const double UpperHeight = 20 * 1.18;
	// Half opacity at 0.35 s comes with a slide of 9 px. While fading out the card keeps its
	// place, so the slide is 0 at 4.3 s although the opacity is again one half.
	const struct
	{
		double T;
		float Opacity;
		double Slide;
	} Cases[] = {{0.35, 0.5f, 9.0}, {2.0, 1.f, 0.0}, {4.3, 0.5f, 0.0}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.T);
		FPlatformTime::SetVirtualSeconds(Game->CardTime + Case.T);
		const TArray<FDrawnItem>& Items = Draw();
		const FDrawnItem Main = TextItem(Items, "A JAR FOR OLD MUDER");
		const FDrawnItem Upper = TextItem(Items, "CHAPTER 1");
		EXPECT_NEAR(Main.Color.A, Case.Opacity, 1e-4);
		EXPECT_NEAR(Main.ShadowColor.A, Case.Opacity, 1e-4);
		EXPECT_NEAR(Upper.Color.A, Case.Opacity, 1e-4);
		// At rest the main line's top is 0.46 * 720 - 32 = 299.2; at 0.35 s it is 9 px lower, at
		// 308.2. The upper line moves with it.
		EXPECT_NEAR(Main.Position.Y, Case.Slide + 0.46 * H - 0.5 * MainHeight, 1e-3);
		EXPECT_NEAR(Upper.Position.Y, Main.Position.Y - UpperHeight - 4, 1e-3);
		EXPECT_NEAR(Main.Position.X, (W - 64 * 19 * 0.5) * 0.5, 1e-3);
		// The bar grows with the opacity: 79.2 px when full and 39.6 px at one half, where its top
		// is at 680.4.
		const double Bar = Case.Opacity * 0.11 * H;
		EXPECT_EQ(TilesAt(Items, FVector2D(0, H - Bar), FVector2D(W, Bar)).Num(), 1) << "the lower letterbox bar";
	}
	FPlatformTime::SetVirtualSeconds(Game->CardTime + 4.81);
	EXPECT_FALSE(HasText(Draw(), "A JAR FOR OLD MUDER"));
}

TEST_F(YorlHUDTest, TeamPanelListsTheAlliesInSlotOrder)
{
	// One stored entry is enough to open the panel; the rows come from the spirits in the world,
	// so three appear.
	Game->Team.Add({"spirit_wisp", 1, 0});
	const auto Spirit = [this](const char* Kind, bool bAlly, int32 Level, int32 Slot)
	{
		AYorlSpirit* Made = World->SpawnActor<AYorlSpirit>(Player->GetActorLocation() + FVector(200, 0, 0));
		Made->TeamSlot = Slot;
		Made->Setup(Kind, bAlly, Level);
		return Made;
	};
	// Made in the slot order 2, 0, 1, so a panel that listed them as spawned would fail. The wild
	// one shares slot 0 with the fox and must be left out.
	Spirit("spirit_smokehound", true, 3, 2);
	AYorlSpirit* Fox = Spirit("spirit_paperfox", true, 1, 0);
	Spirit("spirit_inkjelly", true, 2, 1);
	Spirit("spirit_wisp", false, 1, 0);
	// Set after Setup, since the maximum is read here. A quarter of a 200 px bar is the 50 px
	// looked for below.
	Fox->Hp = Fox->MaxHp * 0.25f;

	const TArray<FDrawnItem>& Items = Draw();
	const char* Rows[] = {"PAPER FOX  L1", "INK JELLY  L2", "SMOKE HOUND  L3"};
	for (int32 Row = 0; Row < 3; ++Row)
	{
		SCOPED_TRACE(Rows[Row]);
		const FDrawnItem Text = TextItem(Items, Rows[Row]);
		EXPECT_NEAR(Text.Position.X, W - 300, 1e-6);
		EXPECT_NEAR(Text.Position.Y, H - 432 + 34 * Row, 1e-6);
	}
	EXPECT_EQ(TilesAt(Items, FVector2D(W - 300, H - 432 + 15), FVector2D(50, 6)).Num(), 1) << "a quarter of the bar";
	EXPECT_FALSE(HasText(Items, "WISP  L1")) << "a wild spirit is no ally";

	Game->Team.Reset();
	EXPECT_FALSE(HasText(Draw(), "PAPER FOX  L1")) << "an empty stored team hides the panel";
}

TEST_F(YorlHUDTest, SpeechBubblesShowFreshLinesOfLivingPuppetsNearby)
{
	// The player's location is 100 cm up, so this lowers the speaker to the ground, from where the
	// bubble's height is measured.
	const FVector Ahead = Player->GetActorLocation() + FVector(600, 0, -100);
	// A line lives for 3 s. At 2.8 s there are 0.2 of the last 0.4 s left, hence alpha 0.5.
	Speaker(Ahead, "NICE HAT", 2.8);
	Speaker(Ahead + FVector(0, 120, 0), "TOO OLD", 3.1);
	// Twenty metres ahead and otherwise fit to show, so distance alone must hide it. The others
	// are each unfit in one way too: age, death or a place behind the camera.
	Speaker(Ahead + FVector(1400, 0, 0), "TOO FAR", 1.0);
	Speaker(Ahead + FVector(0, -120, 0), "I AM GONE", 1.0)->bDead = true;
	Speaker(Player->GetActorLocation() + FVector(-600, 0, -100), "BEHIND YOU", 1.0);

	const TArray<FDrawnItem>& Items = Draw();
	const FDrawnItem Line = TextItem(Items, "NICE HAT");
	EXPECT_NEAR(Line.Color.A, 0.5f, 1e-4) << "fading out over the last 0.4 s";
	for (const char* Hidden : {"TOO OLD", "TOO FAR", "I AM GONE", "BEHIND YOU"})
	{
		EXPECT_FALSE(HasText(Items, Hidden)) << Hidden;
	}
	const FProjectedPoint Head = Renderer.Project(Ahead + FVector(0, 0, 215));
	const double Wide = BarlowWidth("NICE HAT", 18);
	const double High = 18 * 1.18;
	// The bubble is centred over a point 215 cm above the speaker's feet and is kept at least 24
	// px from the top of the screen. The text sits 12 px in and 6 px down.
	const FVector2D Box(Head.Screen.X - 0.5 * Wide - 12, FMath::Max(Head.Screen.Y - High - 14, 24.0));
	EXPECT_NEAR(Line.Position.X, Box.X + 12, 1e-3);
	EXPECT_NEAR(Line.Position.Y, Box.Y + 6, 1e-3);
	EXPECT_EQ(TilesAt(Items, Box, FVector2D(Wide + 24, High + 12)).Num(), 1);
}

TEST_F(YorlHUDTest, ABubbleAtTheRightEdgeStaysInsideWithItsTailTowardsTheSpeaker)
{
	const FVector Right = Player->GetActorLocation() + FVector(500, 480, -100);
	Speaker(Right, "OVER HERE, FRIEND, OVER HERE", 1.0);
	const TArray<FDrawnItem>& Items = Draw();
	const double Wide = BarlowWidth("OVER HERE, FRIEND, OVER HERE", 18);
	const FDrawnItem Line = TextItem(Items, "OVER HERE, FRIEND, OVER HERE");
	const double BoxX = Line.Position.X - 12;
	// The box is 24 px wider than its text, so its right side ends at 1268.
	EXPECT_NEAR(BoxX, W - Wide - 36, 1e-3) << "shifted left, 12 px inside the edge";
	const FLinearColor Paper(0.97f, 0.95f, 0.9f, 0.92f);
	const FDrawnItem* Tail = Items.FindByPredicate([&Paper](const FDrawnItem& Item)
	                                               { return Item.Kind == EKind::Triangle && Near(Item.Color, Paper); });
	ASSERT_NE(Tail, nullptr);
	const double TipX = Tail->C.X;
	const double SpeakerX = Renderer.Project(Right + FVector(0, 0, 215)).Screen.X;
	// The tail leans to the speaker but stays under the box: its tip goes no further right than 14
	// px before the box's edge.
	EXPECT_NEAR(TipX, FMath::Min(SpeakerX, BoxX + Wide + 10), 1e-3);
}

TEST_F(YorlHUDTest, RampageSpotsAreLabelledByDistanceWhileNoRampageRuns)
{
	AYorlSpots* Spots = this->Spots();
	const FVector At = Player->GetActorLocation();
	// Distances in centimetres, around two limits: 8.5 m gives the invitation, 39.99 m is cut down
	// to 39m, and just over 40 m gives no label.
	for (const double Distance : {850.0, 3999.0, 4001.0})
	{
		AYorlSpots::FSkull Skull;
		Skull.Marker = World->SpawnActor<AStaticMeshActor>(At + FVector(Distance, 0, 0));
		Spots->Skulls.Add(Skull);
	}
	TArray<FString> Labels;
	for (const FString& Text : Texts(Draw()))
	{
		if (Text.StartsWith("RAMPAGE"))
		{
			Labels.Add(Text);
		}
	}
	// Stops the test here if a label is missing, because the next lines index the array.
	ASSERT_EQ(Labels.Num(), 2);
	EXPECT_EQ(Labels[0], "RAMPAGE  -  WALK INTO THE LIGHT");
	EXPECT_EQ(Labels[1], "RAMPAGE  39m");

	Spots->RampageId = "skull_1";
	Spots->RampageTarget = 5;
	EXPECT_FALSE(HasText(Draw(), "RAMPAGE  39m")) << "not while a rampage runs";
}

TEST_F(YorlHUDTest, CinemaModeDrawsOnlyTheBubblesLargerAndTheStarsLower)
{
	Net->bOffline = true;
	Net->Wanted = 1;
	// Keeps the star golden at any time in the blink, or the search for a golden triangle could
	// fail by the clock.
	Net->bSeen = true;
	Game->StatusLine = "DELIVER THE JAR";
	Speaker(Player->GetActorLocation() + FVector(600, 0, -100), "LIGHTS!", 1.0);
	// A static flag shared by all HUDs; the fixture's TearDown clears it so that later tests draw
	// the normal HUD.
	AYorlHUD::bCinema = true;

	const TArray<FDrawnItem>& Items = Draw();
	EXPECT_EQ(Texts(Items), TArray<FString>({"LIGHTS!"}));
	EXPECT_NEAR(TextItem(Items, "LIGHTS!").Font.Size, 30 * 1.18, 1e-4);
	const FDrawnItem* FirstStar = Items.FindByPredicate([](const FDrawnItem& Item)
	                                                    { return Item.Kind == EKind::Triangle && Near(Item.Color, Gold); });
	ASSERT_NE(FirstStar, nullptr);
	// A lit star pulses with the clock: its upper point is between 12 and 13.44 px above the
	// centre at y = 74. Now() still gives the drawn frame's time, as nothing has moved the clock.
	EXPECT_NEAR(FirstStar->Position.Y, 40 + 34 - 12 * (1 + 0.12 * FMath::Max(0.0, std::sin(6 * Now()))), 1e-4);
	EXPECT_FALSE(Items.ContainsByPredicate([](const FDrawnItem& Item) { return Item.Texture != nullptr; }))
	    << "no minimap";
}
} // namespace
