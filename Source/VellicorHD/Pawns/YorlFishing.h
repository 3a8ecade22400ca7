#pragma once

#include "ActorComponent.h"
#include "CoreMinimal.h"
#include "Vector.h"

class FJsonObject;
class UYorlGame;

// The player's fishing mini-game, a component of the player character driven by the fish key: holding it winds
// up a cast, letting go throws the bobber in front of the owner and asks the backend for a bite; the player must
// strike within 1.1 s of the bite, then keep the reel bar on the darting fish until the catch meter fills. The
// backend decides the fish, the bite time and the fight, and pays the catch. The HUD draws the game from State,
// Power, Bobber, Zone, Bar, Fish, Fill and Status.
//
// Both requests go out as transactions of the game state, so that no profile sync crosses them. A reply that does
// not come within ReplyTimeout ends the cast (or the landing) as a failed reply would; a later reply to it changes
// nothing here. The fight values of a reply are held to ranges in which every fight can be won and lost.
class UYorlFishing : public UActorComponent
{
public:
	enum EState : uint8
	{
		Idle = 0,
		Winding = 1,
		// The bobber is out: first for the cast reply, then for the bite.
		Waiting = 2,
		// The fish bites; the player must strike by StrikeDeadline.
		Bite = 3,
		Reeling = 4,
		// The result is with the backend.
		Landing = 5,
	};

	uint8 State = Idle;
	// Cast power while winding, 0 to 1.
	float Power = 0.f;
	// The reel bar's centre, 0 to 1, and its speed in units of that scale per second.
	float Bar = 0.5f;
	float BarVelocity = 0.f;
	// Where the fish is, 0 to 1, and where it is darting to.
	float Fish = 0.5f;
	float FishTarget = 0.5f;
	// The catch meter, 0 to 1.
	float Fill = 0.3f;
	// The fight: the reel bar's width, the meter's gain per second with the fish in the bar and its loss per second
	// with the fish outside, the fish's agility and the size of its darts.
	float Zone = 0.3f;
	float FillRate = 0.3f;
	float Drain = 0.15f;
	float Speed = 1.f;
	float Dart = 0.2f;
	// The line the HUD shows under the meter.
	FString Status;
	// The bobber's world position, cm.
	FVector Bobber = FVector::ZeroVector;
	bool bKeyHeld = false;
	// The pending cast, as the cast reply named it.
	FString CastId;
	// Platform seconds of the bite; 0 while the cast reply is awaited.
	double BiteTime = 0.0;
	// Platform seconds by which the player must strike.
	double StrikeDeadline = 0.0;
	// Platform seconds of the fish's next dart.
	double NextDart = 0.0;

	// Seconds a reply may take before the cast or the landing counts as failed.
	static constexpr double ReplyTimeout = 10.0;

	// Ticks every frame.
	UYorlFishing();

	// The fish key went down: starts winding when idle, strikes at a bite, and only warns while waiting.
	void Press();
	// The fish key went up: a wind-up casts.
	void Release();
	// Throws the bobber Power × 550 + 150 cm ahead of the owner and asks the backend for a bite. Without a world
	// director or a backend client the game goes back to idle and nothing is sent.
	void Cast();
	// Ends the fight and reports it; the reply pays a catch.
	void Land(bool bCaught);

	// Runs the mini-game: the wind-up, the bite, the strike window, the fight and the reply time-outs.
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	// What the cast reply does (the cast request calls it while the cast is the one awaited): a usable reply names
	// the cast, the bite time (at most a minute away) and perhaps the fight, and the wait goes on; a failed reply,
	// or one without a cast id or a bite time, ends the cast.
	void OnCastReply(bool bOk, const TSharedPtr<FJsonObject>& Reply);
	// What the land reply does (the land request calls it while the landing is the one awaited): back to idle,
	// with the catch on the status line and in Game's feed when one was sent and the reply says it was caught. The
	// catch's cash reaches Game through the request, not here.
	void OnLandReply(bool bOk, const TSharedPtr<FJsonObject>& Reply, bool bCaughtSent, UYorlGame& Game);

private:
	using FReplyHandler = TFunction<void(UYorlFishing& Self, bool bOk, const TSharedPtr<FJsonObject>& Reply)>;

	// Sends a request as a transaction of Game; OnReply runs only while this component lives and the request is
	// still the one awaited.
	void Send(UYorlGame& Game, const FString& Path, const TSharedRef<FJsonObject>& Body, FReplyHandler OnReply);
	// Takes the fight values a reply names, each held to its range.
	void ReadFight(const FJsonObject& Fight);
	void StartFight();
	void TickReel(float DeltaTime, double Now);
	// The awaited reply is overdue: the cast or the landing ends as failed.
	void GiveUpOnReply();

	// Counts the requests sent; a reply to any but the newest is stale.
	uint32 RequestsSent = 0;
	// Platform seconds by which the awaited reply must come; 0 while none is awaited.
	double ReplyDeadline = 0.0;
};
