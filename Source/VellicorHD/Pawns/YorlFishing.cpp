/*
 * Runs a fishing minigame as a state machine on an actor component, from winding up a cast,
 * through waiting and striking, to the reel fight and the landing. Key presses and releases start
 * the winding, the cast and the fight, while the tick handles everything that depends on time. The
 * cast and the landing each go to the backend, and the state moves on when the reply or its
 * timeout comes. The cast reply supplies the cast id, the bite time and the fight values, so it
 * must arrive before a bite can happen. Status holds the line that describes the current step.
 */
#include "YorlFishing.h"

#include "Actor.h"
#include "Backend/YorlNet.h"
#include "Backend/YorlRandom.h"
#include "Game/YorlGame.h"
#include "Game/YorlJsonNumbers.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "JsonObject.h"
#include "Logging.h"
#include "PlatformTime.h"
#include "WeakObjectPtr.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include <algorithm>
#include <cmath>

YORL_CLASS(UYorlFishing, UActorComponent, "/Script/VellicorHD", "YorlFishing");

DEFINE_LOG_CATEGORY_STATIC(LogYorlFishing);

using YorlJsonNumbers::NumberField;

namespace
{
constexpr double CmPerMapUnit = 6.25;

// Winding and casting.
constexpr float WindPerSecond = 0.8f;    // power gained per second held; full after 1.25 s
constexpr double CastShortestCm = 150.0; // a tap
constexpr double CastExtraCm = 550.0;    // added at full power
constexpr double BobberHeightCm = -20.0; // world Z of the bobber
constexpr double StrikeWindowSeconds = 1.1;
// The longest wait for a bite that a cast reply may ask for, s.
constexpr double LongestBiteSeconds = 60.0;

// The reel bar: acceleration while the key is held and while it is not (scale units per second per second), and
// the share of its speed left after one second.
constexpr float BarLift = 2.6f;
constexpr float BarFall = -2.2f;
constexpr float BarDampingPerSecond = 0.2f;

// The fish: the pause between darts is (U + DartPause) / the agility (at least SlowestAgility) seconds; a dart
// reaches up to Dart + DartReach either way, within FishLowest..FishHighest; it swims at its agility × FishEase.
constexpr float DartPause = 0.4f;
constexpr float SlowestAgility = 0.3f;
constexpr float DartReach = 0.2f;
constexpr float FishLowest = 0.05f;
constexpr float FishHighest = 0.95f;
constexpr float FishEase = 2.5f;
// Square of 0.0001 scale units; a fish closer than that to its target is put exactly on it.
constexpr float ArrivedSquared = 1e-8f;

// The fight.
constexpr float StartFill = 0.3f;
// Ranges of the fight values a reply may set: a bar narrower than the scale, and a meter that always moves.
constexpr float NarrowestZone = 0.05f;
constexpr float WidestZone = 0.9f;
constexpr float SlowestMeterPerSecond = 0.02f;

// Status lines.
constexpr const char* WindingText = "WINDING UP...";
constexpr const char* TooEarlyText = "TOO EARLY - WAIT FOR THE BITE";
constexpr const char* FishOnText = "FISH ON!";
constexpr const char* CastOutText = "...";
constexpr const char* StrongFishText = "SOMETHING BIG IS CIRCLING...";
constexpr const char* WaitingText = "WAITING FOR A BITE...";
constexpr const char* TangledText = "THE LINE TANGLED";
constexpr const char* NoWaterText = "NO WATER THERE - FACE THE WATER";
constexpr const char* StrikeText = "!  STRIKE  (G)";
constexpr const char* MissedText = "MISSED THE BITE";
constexpr const char* ReelingText = "REELING...";
constexpr const char* OutOfZoneText = "KEEP IT IN THE ZONE";
constexpr const char* SnappedText = "THE LINE SNAPPED";
constexpr const char* GotAwayText = "IT GOT AWAY";

// Yields null when the component has no world or the world has no game instance, so callers test
// the result before use.
template <typename SubsystemType>
SubsystemType* SubsystemOf(const UActorComponent& Component)
{
	const UWorld* World = Component.GetWorld();
	UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
	return Instance ? Instance->GetSubsystem<SubsystemType>() : nullptr;
}
} // namespace

UYorlFishing::UYorlFishing()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UYorlFishing::Press()
{
	// Recorded in every state, because TickReel reads it: the press that strikes also lifts the
	// bar until the key is released.
	bKeyHeld = true;
	switch (State)
	{
	case Idle:
		State = Winding;
		Power = 0.f;
		Status = WindingText;
		break;
	case Waiting:
		// An early press costs nothing but the status line; the bite time stays as set.
		Status = TooEarlyText;
		break;
	case Bite:
		StartFight();
		break;
	default:
		break;
	}
}

void UYorlFishing::Release()
{
	bKeyHeld = false;
	// Only a release while winding casts; in the other states it just lets the bar fall.
	if (State == Winding)
	{
		Cast();
	}
}

void UYorlFishing::StartFight()
{
	State = Reeling;
	Bar = 0.5f;
	BarVelocity = 0.f;
	Fish = 0.5f;
	FishTarget = 0.5f;
	Fill = StartFill;
	Status = FishOnText;
}

void UYorlFishing::Cast()
{
	// The leading :: picks the engine's cast template, which this class's own Cast() would
	// otherwise hide.
	const AYorlWorldSync* Director =
	    ::Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(this, StaticClass<AYorlWorldSync>()));
	UYorlGame* Game = SubsystemOf<UYorlGame>(*this);
	if (!Director || !SubsystemOf<UYorlNet>(*this) || !Game)
	{
		State = Idle;
		return;
	}
	const FVector From = GetOwner()->GetActorLocation();
	const FVector Forward = GetOwner()->GetActorForwardVector();
	// Half power gives 0.5 × 550 + 150 = 425 cm, full power 700 cm.
	const double Reach = Power * CastExtraCm + CastShortestCm;
	Bobber = FVector(From.X + Forward.X * Reach, From.Y + Forward.Y * Reach, BobberHeightCm);
	State = Waiting;
	Status = CastOutText;
	// Zero means no bite is scheduled yet. A time left from an earlier cast would already have
	// passed and would raise a bite before the reply came.
	BiteTime = 0.0;

	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("mapId", Director->MapId);
	// The backend gets map units, not centimetres: an X of 700 cm is sent as 112.
	Body->SetNumberField("x", Bobber.X / CmPerMapUnit);
	Body->SetNumberField("y", Bobber.Y / CmPerMapUnit * Director->Sy);
	Send(*Game, "/tx/fish/cast", Body,
	     [](UYorlFishing& Self, bool bOk, const TSharedPtr<FJsonObject>& Reply) { Self.OnCastReply(bOk, Reply); });
}

void UYorlFishing::Land(bool bCaught)
{
	// Leaving Bite or Reeling first keeps the next tick from landing the same cast again, and
	// presses have no effect on the state until the reply.
	State = Landing;
	UYorlGame* Game = SubsystemOf<UYorlGame>(*this);
	if (!Game)
	{
		State = Idle;
		Status = GotAwayText;
		return;
	}
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("castId", CastId);
	Body->SetBoolField("caught", bCaught);
	Send(*Game, "/tx/fish/land", Body,
	     [bCaught, Game](UYorlFishing& Self, bool bOk, const TSharedPtr<FJsonObject>& Reply)
	     { Self.OnLandReply(bOk, Reply, bCaught, *Game); });
}

void UYorlFishing::Send(UYorlGame& Game, const FString& Path, const TSharedRef<FJsonObject>& Body,
                        FReplyHandler OnReply)
{
	// Numbers the request so that a late reply can be told apart: if request 4 timed out and 5 is
	// out, the reply to 4 no longer matches and is dropped.
	const uint32 Request = ++RequestsSent;
	ReplyDeadline = FPlatformTime::Seconds() + ReplyTimeout;
	// The game state takes the cash of a successful reply, also when this component is gone or gave up on it.
	Game.ClaimReward(Path, Body,
	                 [Self = TWeakObjectPtr<UYorlFishing>(this), Request,
	                  OnReply = std::move(OnReply)](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	                 {
		                 // The deadline is zero once a request has been answered or given up, so a
		                 // reply after a timeout is ignored even when no newer request was sent.
		                 if (Self.IsValid() && Self->RequestsSent == Request && Self->ReplyDeadline > 0.0)
		                 {
			                 OnReply(*Self, bOk, Reply);
		                 }
	                 });
}

void UYorlFishing::OnCastReply(bool bOk, const TSharedPtr<FJsonObject>& Reply)
{
	ReplyDeadline = 0.0;
	if (!bOk)
	{
		State = Idle;
		Status = Reply && Reply->GetStringField("error").Equals("NO_WATER") ? NoWaterText : TangledText;
		return;
	}
	FString NewCastId;
	double BiteInMs = 0.0;
	if (!Reply || !Reply->TryGetStringField("castId", NewCastId) || NewCastId.IsEmpty() ||
	    !Reply->TryGetNumberField("biteInMs", BiteInMs))
	{
		UE_LOG(LogYorlFishing, Warning, "A cast reply without a cast id or a bite time; the cast is off");
		State = Idle;
		Status = TangledText;
		return;
	}
	CastId = NewCastId;
	// Counted from the reply's arrival, not from the cast. A negative delay bites on the next
	// tick, and 90000 ms is cut to 60 s.
	BiteTime = FPlatformTime::Seconds() + std::clamp(BiteInMs / 1000.0, 0.0, LongestBiteSeconds);
	const TSharedPtr<FJsonObject>* Fight = nullptr;
	if (Reply->TryGetObjectField("fight", Fight))
	{
		ReadFight(**Fight);
	}
	Status =
	    Reply->GetStringField("rarityHint").Equals("strong", ESearchCase::IgnoreCase) ? StrongFishText : WaitingText;
}

void UYorlFishing::ReadFight(const FJsonObject& Fight)
{
	// A missing or mistyped value keeps the one held.
	Fight.TryGetNumberField("zone", Zone);
	Fight.TryGetNumberField("fill", FillRate);
	Fight.TryGetNumberField("drain", Drain);
	Fight.TryGetNumberField("speed", Speed);
	Fight.TryGetNumberField("dart", Dart);
	// Keeps Half below 0.5, so the bar's lower limit in TickReel stays under its upper one; the
	// widest zone still leaves the centre 0.45 to 0.55.
	Zone = std::clamp(Zone, NarrowestZone, WidestZone);
	FillRate = std::max(FillRate, SlowestMeterPerSecond);
	Drain = std::max(Drain, SlowestMeterPerSecond);
}

void UYorlFishing::OnLandReply(bool bOk, const TSharedPtr<FJsonObject>& Reply, bool bCaughtSent, UYorlGame& Game)
{
	ReplyDeadline = 0.0;
	State = Idle;
	bool bCaught = false;
	// A catch counts only if it was both claimed by this side and confirmed in the reply.
	if (!bOk || !Reply || !bCaughtSent || !Reply->TryGetBoolField("caught", bCaught) || !bCaught)
	{
		Status = GotAwayText;
		return;
	}
	bool bNew = false;
	Reply->TryGetBoolField("isNew", bNew);
	// The reply's cash has reached the game state already, with the changes still waiting to be synced kept.
	Status = FString::Printf("%s  %.1f kg  +%s%s", Reply->GetObjectField("fish")->GetStringField("name"),
	                         NumberField<double>(*Reply, "kg"), UYorlGame::Money(NumberField<int64>(*Reply, "take")),
	                         bNew ? "  ·  NEW!" : "");
	Game.Feed("CAUGHT " + Status);
}

void UYorlFishing::GiveUpOnReply()
{
	UE_LOG(LogYorlFishing, Warning, "No reply from the backend within %.0f s; the %s is off", ReplyTimeout,
	       State == Waiting ? "cast" : "landing");
	// State still tells which request timed out, so it is reset only after the log line and the
	// status have used it.
	Status = State == Waiting ? TangledText : GotAwayText;
	State = Idle;
	ReplyDeadline = 0.0;
}

void UYorlFishing::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	UActorComponent::TickComponent(DeltaTime, TickType, ThisTickFunction);
	const double Now = FPlatformTime::Seconds();
	if (ReplyDeadline > 0.0 && Now >= ReplyDeadline)
	{
		GiveUpOnReply();
		return;
	}
	switch (State)
	{
	case Winding:
		// Half a second of holding gives 0.4, a reach of 370 cm; holding past full power changes
		// nothing.
		Power = std::min(Power + WindPerSecond * DeltaTime, 1.f);
		break;
	case Waiting:
		if (BiteTime > 0.0 && Now >= BiteTime)
		{
			State = Bite;
			StrikeDeadline = Now + StrikeWindowSeconds;
			Status = StrikeText;
		}
		break;
	case Bite:
		if (Now > StrikeDeadline)
		{
			Status = MissedText;
			Land(false);
		}
		break;
	case Reeling:
		TickReel(DeltaTime, Now);
		break;
	default:
		break;
	}
}

void UYorlFishing::TickReel(float DeltaTime, double Now)
{
	// Raising the damping to DeltaTime makes the decay independent of frame rate: two half-second
	// steps keep 0.447 × 0.447 = 0.2 of the speed, the same as one full second.
	const float Velocity =
	    std::pow(BarDampingPerSecond, DeltaTime) * (BarVelocity + DeltaTime * (bKeyHeld ? BarLift : BarFall));
	const float Half = Zone / 2.f;
	Bar = std::clamp(Bar + DeltaTime * Velocity, Half, 1.f - Half);
	// Speed is dropped at either end, so the bar turns round at once instead of first working off
	// what it had built up. The exact comparison holds because clamp returns the limit itself.
	BarVelocity = Bar == Half || Bar == 1.f - Half ? 0.f : Velocity;

	if (Now > NextDart)
	{
		// An agility of 1 pauses 0.4 to 1.4 s for a Unit() between 0 and 1; the floor also keeps a
		// zero Speed from dividing by zero.
		NextDart = Now + (YorlRandom::Unit() + DartPause) / std::max(Speed, SlowestAgility);
		FishTarget = std::clamp(Fish + (Dart + DartReach) * (2.f * YorlRandom::Unit() - 1.f), FishLowest, FishHighest);
	}

	const float Gap = FishTarget - Fish;
	const float Ease = Speed * FishEase;
	// The step is capped at the whole gap, so a long frame can't overshoot: Speed 1 over 0.5 s
	// gives 1.25, taken as 1. Without a positive Speed the fish jumps straight to its target.
	Fish = Ease > 0.f && Gap * Gap >= ArrivedSquared ? Fish + Gap * std::clamp(DeltaTime * Ease, 0.f, 1.f) : FishTarget;

	// Bar is the zone's centre, so a zone of 0.3 holds a fish less than 0.15 away on either side.
	if (std::abs(Fish - Bar) < Half)
	{
		Status = ReelingText;
		Fill += DeltaTime * FillRate;
	}
	else
	{
		Status = OutOfZoneText;
		Fill -= DeltaTime * Drain;
	}
	Fill = std::clamp(Fill, 0.f, 1.f);
	if (Fill >= 1.f)
	{
		Land(true);
	}
	else if (Fill <= 0.f)
	{
		// Set before Land, which puts its own text here if the game subsystem is gone; otherwise
		// this line shows until the reply or the timeout.
		Status = SnappedText;
		Land(false);
	}
}
