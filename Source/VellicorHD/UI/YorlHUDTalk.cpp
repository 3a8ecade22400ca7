// The title card, the panel of the player's allied spirits with the surge line, the speech bubbles over the puppets and
// the labels of the rampage spots.

#include "ActorIterator.h"
#include "Canvas.h"
#include "Game/YorlGame.h"
#include "Pawns/YorlCharacter.h"
#include "Pawns/YorlNpc.h"
#include "PlatformTime.h"
#include "World.h"
#include "World/YorlSpirit.h"
#include "World/YorlSpots.h"
#include "YorlHUD.h"

#include <cmath>

namespace
{
// The title card: it fades in over CardFadeIn, holds, then fades out over its last CardFadeOut, seconds.
constexpr double CardFor = 4.8;
constexpr double CardFadeIn = 0.7;
constexpr double CardFadeOut = 1.0;
// The main line slides up this far as it fades in, px.
constexpr double CardSlide = 18.0;
// A speech line shows this long after it was said, fading in and out, world seconds.
constexpr double SpeechFor = 3.0;
constexpr double SpeechFadeIn = 0.12;
constexpr double SpeechFadeOut = 0.4;
// Bubbles show over puppets within this distance of the pawn, at this height over their root, cm.
constexpr double SpeechRange = 1800.0;
constexpr double SpeechHeight = 215.0;
// Rampage spots are labelled within LabelRange, and invite the player in within InviteRange, cm.
constexpr double LabelRange = 4000.0;
constexpr double InviteRange = 900.0;

// 0 at 0, 1 at 1, easing in and out.
double SmoothStep(double U)
{
	// The cubic has zero slope at both ends, so a fade starts and stops softly: 0.25 gives 0.156
	// and 0.5 gives 0.5. U is not clamped here; callers pass 0 to 1.
	return U * U * (3.0 - 2.0 * U);
}
} // namespace

// Works from the age of CardTime on the FPlatformTime clock; a CardTime of 0 means there is no
// card. One opacity drives the bars, the dimming and both texts, so they come and go together.
void AYorlHUD::DrawCard()
{
	const UYorlGame* Game = FindGame();
	if (!Game || Game->CardTime == 0.0)
	{
		return;
	}
	const double T = FPlatformTime::Seconds() - Game->CardTime;
	if (T > CardFor)
	{
		return;
	}
	// A CardTime slightly ahead of the clock gives a negative T, which is held at 0 instead of
	// running the curve backwards.
	const double In = T < 0.0 ? 0.0 : (T >= CardFadeIn ? 1.0 : SmoothStep(T / CardFadeIn));
	const double OutStart = CardFor - CardFadeOut;
	// The fade-out starts at 4.8 - 1.0 = 3.8 s. At T = 4.3 the ratio is 0.5, Out is 0.5 and, with
	// In at 1, the opacity is 0.5.
	const double Out = T < OutStart ? 0.0 : (T >= CardFor ? 1.0 : SmoothStep((T - OutStart) / CardFadeOut));
	const float Opacity = static_cast<float>(In * (1.0 - Out));
	const double W = Width();
	const double H = Height();

	// The black bars grow with the opacity rather than fading: at full opacity on a canvas 1080
	// high each is 118.8 px.
	const double Bar = Opacity * 0.11 * H;
	Tile(FVector2D(0, 0), FVector2D(W, Bar), FLinearColor::Black);
	Tile(FVector2D(0, H - Bar), FVector2D(W, Bar), FLinearColor::Black);
	Tile(FVector2D(0, 0), FVector2D(W, H), FLinearColor(0.f, 0.f, 0.f, 0.25f * Opacity));

	// The slide follows In alone, so the text rises while fading in and stays put while fading
	// out.
	const double Slide = CardSlide * (1.0 - In);
	const FLinearColor Shadow(0.f, 0.f, 0.f, Opacity);
	const FSlateFontInfo MainFont = HF(64, true);
	const FVector2D MainSize = Measure(Game->CardSubtitle, MainFont);
	const double MainTop = Slide + 0.46 * H - 0.5 * MainSize.Y;
	Text(Game->CardSubtitle, MainFont, FVector2D((W - MainSize.X) * 0.5, MainTop),
	     FLinearColor(1.f, 0.95f, 0.88f, Opacity), &Shadow);
	const FSlateFontInfo UpperFont = HF(20, false);
	const FVector2D UpperSize = Measure(Game->CardTitle, UpperFont);
	// Hung from MainTop, so the upper line slides together with the main one, 4 px above it.
	Text(Game->CardTitle, UpperFont, FVector2D((W - UpperSize.X) * 0.5, MainTop - UpperSize.Y - 4),
	     FLinearColor(0.8f, 0.6f, 1.f, Opacity), &Shadow);
}

// Team only decides whether the panel shows. The rows come from the spirits in the world marked
// bAlly, so with none of them there only the surge line is drawn.
void AYorlHUD::DrawTeam()
{
	const UYorlGame* Game = FindGame();
	const AYorlCharacter* Character = FindCharacter();
	if (!Game || Game->Team.IsEmpty() || !Character)
	{
		return;
	}
	TArray<const AYorlSpirit*> Allies;
	for (TActorIterator<AYorlSpirit> Spirit(GetWorld()); Spirit; ++Spirit)
	{
		if (Spirit->bAlly)
		{
			Allies.Add(*Spirit);
		}
	}
	// The actor iterator promises no slot order; sorting by TeamSlot stops rows from swapping
	// places between frames.
	Allies.StableSort([](const AYorlSpirit* A, const AYorlSpirit* B) { return A->TeamSlot < B->TeamSlot; });
	const double X = Width() - 300;
	// The list starts 34 px higher for each ally, so the surge line below it stays at Height -
	// 330. Three allies start at Height - 432, and three steps of 34 lead back to it.
	double Y = Height() - 330 - 34.0 * Allies.Num();
	const FSlateFontInfo Font = HF(12, false);
	for (const AYorlSpirit* Ally : Allies)
	{
		ShadowedText(FString::Printf("%s  L%d", AYorlSpirit::NameOf(Ally->Kind), Ally->Level), Font,
		             FVector2D(X, Y), FLinearColor(0.85f, 0.75f, 1.f, 1.f));
		Tile(FVector2D(X, Y + 15), FVector2D(200, 6), FLinearColor(0.f, 0.f, 0.f, 0.5f));
		// A MaxHp below 1 counts as 1, which avoids a division by zero, and the clamp keeps the
		// fill inside its 200 px track: 30 of 120 gives 50 px.
		const float Health = FMath::Clamp(Ally->Hp / FMath::Max(Ally->MaxHp, 1.f), 0.f, 1.f);
		Tile(FVector2D(X, Y + 15), FVector2D(200 * Health, 6), FLinearColor(0.7f, 0.5f, 1.f, 1.f));
		Y += 34;
	}
	// The leading 1 is the surge key.
	const double SurgeIn = Character->SurgeReadyAt - FPlatformTime::Seconds();
	// Rounding up means the last fraction of a second still reads 1s, never 0s.
	if (SurgeIn > 0.0)
	{
		ShadowedText(FString::Printf("1  SURGE  %ds", static_cast<int32>(std::ceil(SurgeIn))), Font, FVector2D(X, Y),
		             FLinearColor(1.f, 1.f, 1.f, 0.45f));
	}
	else
	{
		ShadowedText("1  SPIRIT SURGE READY", Font, FVector2D(X, Y), FLinearColor(0.85f, 0.6f, 1.f, 1.f));
	}
}

void AYorlHUD::DrawStreetTalk()
{
	const APawn* Pawn = FindPawn();
	const UWorld* World = GetWorld();
	if (!Pawn || !World)
	{
		return;
	}
	// World time, unlike the title card's platform time, because SpeechAt is compared with it.
	const double Now = World->GetTimeSeconds();
	const FVector PawnLocation = Pawn->GetActorLocation();
	const FSlateFontInfo Font = HF(bCinema ? 30 : 18, false);
	const double W = Width();
	for (TActorIterator<AYorlNpc> Npc(World); Npc; ++Npc)
	{
		const double Age = Now - Npc->SpeechAt;
		const FVector Location = Npc->GetActorLocation();
		if (Npc->Speech.IsEmpty() || Age > SpeechFor || Npc->bDead ||
		    FVector::Dist(Location, PawnLocation) > SpeechRange)
		{
			continue;
		}
		// The point is lifted above the puppet's root before projecting; one behind the camera has
		// no usable screen position and is skipped below.
		const FProjectedPoint Point = Canvas->Project(Location + FVector(0, 0, SpeechHeight));
		if (!Point.bInFront)
		{
			continue;
		}
		const FVector2D Size = Measure(Npc->Speech, Font);
		// The box is Size.X + 24 wide and keeps 12 px from either side. With W = 1920, a text of
		// 200 and a point at 1900, the wish is 1788 and the limit 1684. The left margin wins when
		// a text is too wide for both.
		const double BoxX = FMath::Max(FMath::Min(Point.Screen.X - 0.5 * Size.X - 12, W - Size.X - 36), 12.0);
		const double BoxY = FMath::Max(Point.Screen.Y - Size.Y - 14, 24.0);
		// The smaller of the two ramps counts: an age of 0.06 s gives 0.5 on the way in, 2.8 s
		// gives 0.5 on the way out.
		const float Opacity = static_cast<float>(
		    FMath::Clamp(FMath::Min(Age / SpeechFadeIn, (SpeechFor - Age) / SpeechFadeOut), 0.0, 1.0));
		const FLinearColor Paper(0.97f, 0.95f, 0.9f, 0.92f * Opacity);
		Tile(FVector2D(BoxX, BoxY), Size + FVector2D(24, 12), Paper);
		// The tail points at the puppet even when the box was pushed aside, but its tip stays 14
		// px inside the box's edges so that its 14 px base never sticks out.
		const double TipX = FMath::Max(BoxX + 14, FMath::Min(Point.Screen.X, BoxX + Size.X + 10));
		const double Bottom = BoxY + Size.Y + 12;
		Triangle(FVector2D(TipX - 7, Bottom), FVector2D(TipX + 7, Bottom), FVector2D(TipX, Bottom + 10), Paper);
		Text(Npc->Speech, Font, FVector2D(BoxX + 12, BoxY + 6), FLinearColor(0.12f, 0.08f, 0.16f, Opacity));
	}
	const AYorlSpots* Spots = FindSpots();
	// The spot labels show only while RampageId is empty, and not in cinema mode.
	if (Spots && Spots->RampageId.IsEmpty() && !bCinema)
	{
		DrawRampageSpots(*Spots, PawnLocation);
	}
}

void AYorlHUD::DrawRampageSpots(const AYorlSpots& Spots, const FVector& PawnLocation)
{
	const FSlateFontInfo Font = HF(18, false);
	for (const AYorlSpots::FSkull& Skull : Spots.Skulls)
	{
		const AActor* Marker = Skull.Marker.Get();
		if (!Marker)
		{
			continue;
		}
		const FVector Location = Marker->GetActorLocation();
		// Measured on the ground plane, so a difference in height does not count, unlike the range
		// test for speech.
		const double Distance = FVector2D(Location.X - PawnLocation.X, Location.Y - PawnLocation.Y).Size();
		if (Distance > LabelRange)
		{
			continue;
		}
		const FProjectedPoint Point = Canvas->Project(Location + FVector(0, 0, 90));
		if (!Point.bInFront)
		{
			continue;
		}
		// Exactly 900 cm still shows the distance, as "RAMPAGE  9m"; metres are cut, not rounded,
		// so 1250 cm reads 12m.
		const FString Label = Distance < InviteRange
		                          ? FString("RAMPAGE  -  WALK INTO THE LIGHT")
		                          : FString::Printf("RAMPAGE  %dm", static_cast<int32>(Distance / 100.0));
		const FVector2D Size = Measure(Label, Font);
		ShadowedText(Label, Font, Point.Screen - FVector2D(0.5 * Size.X, Size.Y), FLinearColor(1.f, 0.35f, 0.3f, 1.f));
	}
}
