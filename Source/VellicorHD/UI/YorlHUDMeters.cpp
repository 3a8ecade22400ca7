// The HUD's action readouts: the objective marker, the hit marker, the weapon readout with the crosshair and the
// player's tracers, the waypoint readout, the fishing meters, the till bar, the rampage panel, the health bar with
// the wanted stars, the damage flash and the world's shot tracers.

#include "Backend/YorlNet.h"
#include "Canvas.h"
#include "Controller/YorlPlayerController.h"
#include "Game/YorlGame.h"
#include "Pawn.h"
#include "Pawns/YorlCharacter.h"
#include "Pawns/YorlFishing.h"
#include "PlatformTime.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "World/YorlSpots.h"
#include "World/YorlWorldSync.h"
#include "YorlHUD.h"

#include <cmath>

namespace
{
// The objective marker floats this high over the pawn's root, cm, and stays this far inside the canvas edges, px.
constexpr double ObjectiveHeight = 150.0;
constexpr double ObjectiveInset = 70.0;
// The hit marker shows this long after a landed attack, seconds.
constexpr double HitMarkFor = 0.18;
// The waypoint counts as reached this close, metres.
constexpr double WaypointReached = 4.0;
// A till robbery takes this long, seconds.
constexpr double RobberySeconds = 3.0;
// The damage flash lasts this long, seconds.
constexpr double FlashFor = 0.35;
// A world shot's tracer runs back along its velocity over this long, seconds, at this height, cm.
constexpr double TracerSeconds = 0.04;
constexpr double TracerHeight = 120.0;
// The stars: an unseen player's lit stars blink with this period, lit for the first part.
constexpr double StarBlink = 0.8;
constexpr double StarBlinkLit = 0.5;
// The health bar turns red at or below this fraction.
constexpr float HealthLow = 0.35f;
// World centimetres per map unit.
constexpr double CmPerMapUnit = 6.25;

const FLinearColor ObjectiveColor(0.8f, 0.55f, 1.f, 1.f);
const FLinearColor ReadoutColor(1.f, 0.93f, 0.8f, 1.f);

// The arrow pointing Bearing degrees (in (-180, 180], clockwise from straight ahead).
const char* BearingGlyph(double Bearing)
{
	// The circle is cut into eight 45-degree sectors centred on the arrows. Ahead and behind are
	// settled first by size alone, so the sign tests below only see sizes from 22.5 to 157.5. A
	// bearing of 50 gives the up-right arrow, 100 the right one and -120 the down-left one.
	if (std::abs(Bearing) < 22.5)
	{
		return "\u2191";
	}
	if (std::abs(Bearing) > 157.5)
	{
		return "\u2193";
	}
	if (Bearing > 0.0)
	{
		return Bearing < 67.5 ? "\u2197" : (Bearing < 112.5 ? "\u2192" : "\u2198");
	}
	return Bearing > -67.5 ? "\u2196" : (Bearing > -112.5 ? "\u2190" : "\u2199");
}
} // namespace

void AYorlHUD::DrawObjective()
{
	const UYorlGame* Game = FindGame();
	const AYorlWorldSync* Director = FindDirector();
	const APawn* Pawn = FindPawn();
	if (!Game || !Director || !Pawn)
	{
		return;
	}
	const FYorlMission& Mission = Game->Mission;
	if (!Mission.bActive || !Mission.MapId.Equals(Director->MapId, ESearchCase::IgnoreCase) || Mission.bGetaway)
	{
		return;
	}
	const FVector PawnLocation = Pawn->GetActorLocation();
	// Map units become world centimetres, with Y also multiplied by Sy, so a Dest.X of 1600 lies
	// at 10000 cm. The height comes from the pawn, not the destination, which keeps the marker
	// near the player's own level.
	const FVector Target(CmPerMapUnit * Mission.Dest.X, CmPerMapUnit * Mission.Dest.Y * Director->Sy,
	                     PawnLocation.Z + ObjectiveHeight);
	const FVector2D Screen = Canvas->Project(Target).Screen;
	const APlayerController* Controller = GetOwningPlayerController();
	const APlayerCameraManager* Camera = Controller ? Controller->PlayerCameraManager : nullptr;
	const FVector CameraForward = Camera ? Camera->GetCameraRotation().Vector() : FVector(1.0, 0.0, 0.0);
	const FVector CameraLocation = Camera ? Camera->GetCameraLocation() : FVector::ZeroVector;
	// The projected position alone can't tell ahead from behind, because a point behind the camera
	// lands mirrored on the canvas. The sign of this dot product settles it.
	const bool bInFront = FVector::DotProduct(CameraForward, Target - CameraLocation) >= 0.0;

	const double W = Width();
	const double H = Height();
	FVector2D Anchor = Screen;
	if (bInFront && Screen.X > ObjectiveInset && Screen.X < W - ObjectiveInset && Screen.Y > ObjectiveInset &&
	    Screen.Y < H - ObjectiveInset)
	{
		// Two triangles sharing their horizontal edge form a diamond 20 px wide and 24 px high
		// around the projected point.
		Triangle(Screen + FVector2D(0, -12), Screen + FVector2D(10, 0), Screen + FVector2D(-10, 0), ObjectiveColor);
		Triangle(Screen + FVector2D(0, 12), Screen + FVector2D(10, 0), Screen + FVector2D(-10, 0), ObjectiveColor);
	}
	else
	{
		const FVector2D Middle(W * 0.5, H * 0.5);
		// For a target behind the camera the mirrored projection points the wrong way, so the
		// direction from the middle is reversed.
		FVector2D Direction = (Screen - Middle) * (bInFront ? 1.0 : -1.0);
		// A target projected onto the exact middle gives no direction to follow, so the arrow
		// points down.
		if (std::abs(Screen.X - Middle.X) <= 0.0001 && std::abs(Screen.Y - Middle.Y) <= 0.0001)
		{
			Direction = FVector2D(0, 1);
		}
		const double Squared = Direction.SizeSquared();
		Direction = Squared <= 1e-8 ? FVector2D(0, 0) : Direction / std::sqrt(Squared);
		// Reach is the distance from the middle to the inset rectangle along Direction: whichever
		// side is met first wins, and the 0.001 floor avoids dividing by zero. On a 1920 x 1080
		// canvas the half extents are 890 and 470, so direction (0.8, 0.6) gives min(1112.5,
		// 783.3), and the arrow sits about (627, 470) from the middle.
		const double Reach = FMath::Min((W * 0.5 - ObjectiveInset) / FMath::Max(std::abs(Direction.X), 0.001),
		                                (H * 0.5 - ObjectiveInset) / FMath::Max(std::abs(Direction.Y), 0.001));
		Anchor = Middle + Direction * Reach;
		// Across is Direction turned by a right angle. It spreads the arrow's base 14 px to each
		// side, 10 px behind the anchor, while the tip lies 22 px ahead of it.
		const FVector2D Across(-Direction.Y, Direction.X);
		Triangle(Anchor + Direction * 22, Anchor - Direction * 10 + Across * 14, Anchor - Direction * 10 - Across * 14,
		         ObjectiveColor);
	}
	// The distance is measured flat, since Target's height is just the pawn's plus an offset and
	// would add a false 1.5 m up close. The label drops the fraction.
	const double Metres = FVector2D(Target.X - PawnLocation.X, Target.Y - PawnLocation.Y).Size() / 100.0;
	const FString Label = FString::Printf("%dm", static_cast<int32>(Metres));
	const FSlateFontInfo Font = HF(15, false);
	ShadowedText(Label, Font, FVector2D(Anchor.X - Measure(Label, Font).X * 0.5, Anchor.Y + 18), ObjectiveColor);
}

void AYorlHUD::DrawHitMarker(double Now)
{
	const AYorlCharacter* Character = FindCharacter();
	if (!Character || Now - Character->HitMarkAt >= HitMarkFor)
	{
		return;
	}
	const double Since = Now - Character->HitMarkAt;
	const FVector2D Middle(Width() * 0.5, Height() * 0.5);
	// Opacity falls in a straight line from 1 at the hit to 0 at HitMarkFor, so it is one half
	// after 0.09 s.
	const FLinearColor Color(1.f, 0.95f, 0.85f, static_cast<float>(1.0 - Since / HitMarkFor));
	// Four diagonal strokes form a cross with an open centre, running from 9 to 17 px out on both
	// axes.
	for (const FVector2D Corner : {FVector2D(1, 1), FVector2D(-1, 1), FVector2D(1, -1), FVector2D(-1, -1)})
	{
		Line(Middle + Corner * 9, Middle + Corner * 17, 2.5f, Color);
	}
}

void AYorlHUD::DrawWeapon()
{
	const AYorlCharacter* Character = FindCharacter();
	if (!Character)
	{
		return;
	}
	const UYorlGame* Game = FindGame();
	const FString Held = Character->HeldWeapon();
	// Ids are matched without regard to case. With no game state or no matching entry, the readout
	// falls back to the held id in capitals.
	const FYorlWeapon* Weapon =
	    Game ? Game->Weapons.FindByPredicate([&Held](const FYorlWeapon& Entry)
	                                         { return Entry.Id.Equals(Held, ESearchCase::IgnoreCase); })
	         : nullptr;
	const FString Name = Weapon ? Weapon->Name : Held.ToUpper();
	const bool bArmed = Character->IsArmed();
	// A weapon without an ammo entry reads as 0 rounds. The count is shown just for armed states;
	// otherwise the name stands alone.
	const int32* Rounds = Game ? Game->Ammo.Find(Held) : nullptr;
	const FString Readout = bArmed ? FString::Printf("%s   %d", Name, Rounds ? *Rounds : 0) : Name;
	const FSlateFontInfo Font = HF(22, false);
	const FVector2D Size = Measure(Readout, Font);
	// Subtracting the measured size pins the text's bottom-right corner 40 px from both edges, so
	// a longer name or count grows to the left.
	ShadowedText(Readout, Font, FVector2D(Width() - Size.X - 40, Height() - Size.Y - 40), ReadoutColor);

	if (bArmed)
	{
		const FVector2D Middle(Width() * 0.5, Height() * 0.5);
		const FLinearColor Color(1.f, 1.f, 1.f, 0.85f);
		for (const FVector2D Arm : {FVector2D(-1, 0), FVector2D(1, 0), FVector2D(0, -1), FVector2D(0, 1)})
		{
			Line(Middle + Arm * 12, Middle + Arm * 4, 2.f, Color);
		}
	}
	// Tracers don't depend on bArmed, so shots still in the list are drawn after the weapon
	// changes. Both ends must be in front of the camera, because a mirrored end would send the
	// line across the canvas.
	for (const AYorlCharacter::FShot& Shot : Character->Shots)
	{
		const FProjectedPoint Start = Canvas->Project(Shot.Start);
		const FProjectedPoint End = Canvas->Project(Shot.End);
		if (Start.bInFront && End.bInFront)
		{
			Line(Start.Screen, End.Screen, 2.f, FLinearColor(1.f, 0.85f, 0.5f, 0.9f));
		}
	}
}

void AYorlHUD::DrawWaypoint()
{
	AYorlPlayerController* Controller = FindController();
	if (!Controller || !Controller->bWaypoint || !Controller->GetPawn())
	{
		return;
	}
	const FVector2D Away = FVector2D(Controller->WaypointX, Controller->WaypointY) - Controller->MyPx();
	// One map unit is 0.0625 m, so the 4 m limit is reached within 64 map units.
	const double Metres = Away.Size() * CmPerMapUnit / 100.0;
	if (Metres < WaypointReached)
	{
		// The minimap's waypoint square tests this same flag, so clearing it removes that mark as
		// well as this readout.
		Controller->bWaypoint = false;
		return;
	}
	const AYorlWorldSync* Director = FindDirector();
	const double Sy = Director ? Director->Sy : 1.0;
	// Multiplying by Sy brings the map's Y axis into world space, where the angle can be compared
	// with the camera's yaw. A waypoint at yaw -170 seen with the camera at 170 gives -340, which
	// the loops below wrap to 20, nearly straight ahead.
	double Bearing = FMath::RadiansToDegrees(std::atan2(Away.Y * Sy, Away.X)) - CameraRotation().Yaw;
	while (Bearing > 180.0)
	{
		Bearing -= 360.0;
	}
	while (Bearing <= -180.0)
	{
		Bearing += 360.0;
	}
	const FString Readout =
	    FString::Printf("%s  %s  %dm", BearingGlyph(Bearing), Controller->WaypointLabel, static_cast<int32>(Metres));
	const FSlateFontInfo Font = HF(22, false);
	ShadowedText(Readout, Font, FVector2D((Width() - Measure(Readout, Font).X) * 0.5, 26),
	             FLinearColor(0.45f, 0.85f, 1.f, 1.f));
}

void AYorlHUD::DrawFishing()
{
	const AYorlCharacter* Character = FindCharacter();
	const UYorlFishing* Fishing = Character ? Character->Fishing : nullptr;
	if (!Fishing)
	{
		return;
	}
	const double W = Width();
	const double H = Height();
	const double Cx = W * 0.5;
	const double By = H * 0.68;
	const uint8 State = Fishing->State;
	if (State == UYorlFishing::Winding)
	{
		Tile(FVector2D(Cx - 150, By), FVector2D(300, 12), FLinearColor(0.f, 0.f, 0.f, 0.6f));
		// Power is taken as a fraction of the 300 px track, so 0.5 fills 150 px.
		Tile(FVector2D(Cx - 150, By), FVector2D(Fishing->Power * 300, 12), FLinearColor(0.45f, 0.85f, 1.f, 1.f));
	}
	if (State == UYorlFishing::Waiting || State == UYorlFishing::Bite || State == UYorlFishing::Reeling)
	{
		const FProjectedPoint Bobber = Canvas->Project(Fishing->Bobber);
		if (Bobber.bInFront)
		{
			const bool bBite = State == UYorlFishing::Bite;
			// Text is placed by its top-left corner, so the shift of 6 and 10 px brings the glyph
			// roughly over the bobber.
			ShadowedText(bBite ? "!" : "o", HF(22, false), Bobber.Screen - FVector2D(6, 10),
			             bBite ? FLinearColor(1.f, 0.4f, 0.3f, 1.f) : FLinearColor(1.f, 0.9f, 0.6f, 1.f));
		}
	}
	if (State == UYorlFishing::Reeling)
	{
		// The gauge stands upright with 0 at the bottom and 1 at the top. Canvas Y grows
		// downwards, hence the 1 - value in the positions below.
		const double Top = H * 0.3;
		const double Length = H * 0.4;
		Tile(FVector2D(Cx + 260, Top), FVector2D(34, Length), FLinearColor(0.02f, 0.06f, 0.1f, 0.75f));
		// Bar is the middle of the catch zone and Zone its height as a fraction of the gauge. With
		// H = 1000, Bar = 0.5 and Zone = 0.25, the tile starts at 300 + 200 - 50 = 450 and is 100
		// high, centred on 500.
		Tile(FVector2D(Cx + 260, Top + Length * (1 - Fishing->Bar) - 0.5 * Length * Fishing->Zone),
		     FVector2D(34, Length * Fishing->Zone), FLinearColor(0.35f, 1.f, 0.55f, 0.45f));
		Text("><>", HF(15, false), FVector2D(Cx + 266, Top + Length * (1 - Fishing->Fish) - 12),
		     FLinearColor(1.f, 0.8f, 0.4f, 1.f));
		Tile(FVector2D(Cx + 302, Top), FVector2D(10, Length), FLinearColor(0.f, 0.f, 0.f, 0.6f));
		// The top edge moves up by as much as the height grows, so the bottom stays fixed at Top +
		// Length and the column fills upwards.
		Tile(FVector2D(Cx + 302, Top + Length * (1 - Fishing->Fill)), FVector2D(10, Length * Fishing->Fill),
		     FLinearColor(1.f, 0.85f, 0.3f, 1.f));
	}
	if (!Fishing->Status.IsEmpty() && State != UYorlFishing::Idle)
	{
		const FSlateFontInfo Font = HF(22, false);
		ShadowedText(Fishing->Status, Font, FVector2D(Cx - Measure(Fishing->Status, Font).X * 0.5, By + 22),
		             FLinearColor(0.6f, 0.9f, 1.f, 1.f));
	}
}

void AYorlHUD::DrawTill()
{
	const AYorlCharacter* Character = FindCharacter();
	// A negative timer means no robbery is running. Zero already counts as one and shows the empty
	// track.
	if (!Character || Character->RobberyTimer < 0.f)
	{
		return;
	}
	const FVector2D Bar((Width() - 320) * 0.5, Height() * 0.62);
	Tile(Bar, FVector2D(320, 14), FLinearColor(0.f, 0.f, 0.f, 0.6f));
	// The timer counts up towards RobberySeconds: 1.5 s fills 160 of the 320 px.
	Tile(Bar, FVector2D(Character->RobberyTimer * 320 / RobberySeconds, 14), FLinearColor(1.f, 0.8f, 0.3f, 1.f));
	ShadowedText("EMPTYING THE TILL...", HF(15, false), Bar - FVector2D(0, 26), FLinearColor(1.f, 0.85f, 0.45f, 1.f));
}

void AYorlHUD::DrawRampage()
{
	const AYorlSpots* Spots = FindSpots();
	if (!Spots || Spots->RampageId.IsEmpty())
	{
		return;
	}
	const double W = Width();
	ShadowedText(FString::Printf("RAMPAGE  \u00B7  %s", Spots->RampageLabel), HF(15, false),
	             FVector2D(W * 0.5 - 160, 60), FLinearColor(1.f, 0.5f, 0.45f, 1.f));
	// A clock that ran past zero shows 0:00, not a negative time.
	const int32 Seconds = FMath::Max(0, static_cast<int32>(Spots->RampageTimeLeft));
	// The count is capped at the target, so extra hits never read as more than complete. Seconds
	// are padded to two digits: 65 s left shows as 1:05.
	const FString Counter =
	    FString::Printf("%d / %d     %d:%02d", FMath::Min(Spots->RampageCount, Spots->RampageTarget),
	                    Spots->RampageTarget, Seconds / 60, Seconds % 60);
	const FSlateFontInfo Font = HF(40, true);
	ShadowedText(Counter, Font, FVector2D((W - Measure(Counter, Font).X) * 0.5, 82),
	             FLinearColor(1.f, 0.85f, 0.4f, 1.f));
}

void AYorlHUD::DrawHealth(double Now)
{
	const UYorlNet* Net = FindNet();
	if (!Net)
	{
		return;
	}
	const double W = Width();
	Tile(FVector2D(W - 300, 28), FVector2D(260, 12), FLinearColor(0.f, 0.f, 0.f, 0.5f));
	// In floating point: whole hit points would leave the bar only full or empty.
	const float Fraction =
	    FMath::Clamp(static_cast<float>(Net->Hp) / static_cast<float>(FMath::Max(Net->MaxHp, 1)), 0.f, 1.f);
	if (Fraction > 0.f)
	{
		Tile(FVector2D(W - 300, 28), FVector2D(260 * Fraction, 12),
		     Fraction > HealthLow ? FLinearColor(0.35f, 1.f, 0.5f, 1.f) : FLinearColor(1.f, 0.3f, 0.3f, 1.f));
	}
	// DrawStars uses Net without testing it and relies on the null check above.
	DrawStars(Net, 28.f);
	const double SinceHit = Now - Net->LastHitAt;
	if (SinceHit < FlashFor)
	{
		// The flash covers the whole canvas and is painted after the bar and stars, so it tints
		// them too. Its opacity fades from 0.22 to 0 over FlashFor.
		Tile(FVector2D(0, 0), FVector2D(W, Height()),
		     FLinearColor(0.8f, 0.f, 0.f, static_cast<float>(0.22 * (1.0 - SinceHit / FlashFor))));
	}
	DrawWorldTracers();
}

void AYorlHUD::DrawWorldTracers()
{
	const UYorlNet* Net = FindNet();
	const AYorlWorldSync* Director = FindDirector();
	if (!Net || !Director)
	{
		return;
	}
	const auto WorldPoint = [Director](double X, double Y)
	{ return FVector(CmPerMapUnit * X, CmPerMapUnit * Y * Director->Sy, TracerHeight); };
	for (const FYorlShotSnap& Shot : Net->Snapshot.Shots)
	{
		const FProjectedPoint Head = Canvas->Project(WorldPoint(Shot.X, Shot.Y));
		// The tail is where the shot was TracerSeconds earlier, so faster shots leave longer
		// streaks: 1000 map units per second gives 40 units, or 250 cm.
		const FProjectedPoint Tail =
		    Canvas->Project(WorldPoint(Shot.X - TracerSeconds * Shot.VX, Shot.Y - TracerSeconds * Shot.VY));
		if (Head.bInFront && Tail.bInFront)
		{
			Line(Head.Screen, Tail.Screen, 2.5f, FLinearColor(1.f, 0.6f, 0.3f, 1.f));
		}
	}
}

void AYorlHUD::DrawStars(const UYorlNet* Net, float Top)
{
	// Without a wanted level the whole row is left out, including the dim stars.
	if (Net->Wanted < 1)
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	// Lit stars swell from 12 to 13.44 px and back. Taking the maximum with 0 cuts off the
	// negative half of the sine, so they rest at 12 px for half of each cycle of about 1.05 s.
	const double Outer = 12.0 * (1.0 + 0.12 * FMath::Max(0.0, std::sin(6.0 * Now)));
	const bool bBlinkLit = Net->bSeen || FMath::Fmod(Now, StarBlink) < StarBlinkLit;
	for (int32 Star = 0; Star < 5; ++Star)
	{
		const FVector2D Centre(Width() - 172 + 30 * Star, Top + 34);
		// The first Wanted stars are lit and the rest stay dim, so a level of 2 lights stars 0 and
		// 1. In the dark part of the blink all five are drawn dim at the resting size.
		const bool bLit = Star < Net->Wanted && bBlinkLit;
		const double OuterRadius = bLit ? Outer : 12.0;
		const double InnerRadius = bLit ? 0.45 * Outer : 5.4;
		const FLinearColor Color = bLit ? FLinearColor(1.f, 0.82f, 0.25f, 1.f) : FLinearColor(1.f, 1.f, 1.f, 0.22f);
		for (int32 Point = 0; Point < 5; ++Point)
		{
			// The first point starts at -90 degrees, which is up because canvas Y grows downwards.
			// The others follow in steps of 72 degrees.
			const double Angle = Point * 2.0 * DOUBLE_PI / 5.0 - DOUBLE_PI / 2.0;
			const auto At = [&Centre](double Radius, double A)
			{ return Centre + FVector2D(std::cos(A), std::sin(A)) * Radius; };
			const FVector2D Tip = At(OuterRadius, Angle);
			const FVector2D Left = At(InnerRadius, Angle - DOUBLE_PI / 5.0);
			const FVector2D Right = At(InnerRadius, Angle + DOUBLE_PI / 5.0);
			// Each point is an outer spike plus a wedge to the centre, joined along the line from
			// Left to Right. Neighbouring wedges meet at the inner corners without overlapping,
			// which keeps the translucent dim stars evenly shaded.
			Triangle(Tip, Left, Right, Color);
			Triangle(Centre, Left, Right, Color);
		}
	}
}
