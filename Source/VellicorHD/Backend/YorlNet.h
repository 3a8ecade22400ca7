#pragma once

#include "CoreMinimal.h"
#include "Delegates.h"
#include "GameInstanceSubsystem.h"
#include "YorlRequestHandler.h"
#include "YorlSnapshot.h"

class FJsonObject;

// The game's single entry point to the backend and the holder of the player's combat status. Lives as long as
// the game instance. Requests are answered one core-ticker tick after they are made by the game instance's
// request handler (the offline handler), which the client knows only as a UYorlRequestHandler.
class UYorlNet : public UGameInstanceSubsystem
{
public:
	// A session has started; requests and reports go to the offline handler and the local world. Never cleared.
	bool bOffline = false;
	// A session has started in this run; set together with bOffline.
	bool bStarted = false;

	// Where SendAttack and SendCrime go; bound by the world director, holding it weakly.
	TDelegate<void(int64 NpcId, const FString& Kind, int32 Damage)> OnLocalAttack;
	TDelegate<void(const FString& Kind, int32 Stars)> OnLocalCrime;
	// Broadcast by every StartOffline.
	TMulticastDelegate<void()> OnReady;

	int32 Hp = 100;
	int32 MaxHp = 100;
	// Wanted level, 0 to 5 stars.
	int32 Wanted = 0;
	// The police can currently see the player.
	bool bSeen = false;
	// The player is down (hit points reached 0).
	bool bDown = false;
	// Platform seconds from which a downed player may respawn.
	double RespawnAt = 0.0;
	// Platform seconds of the last hit on the player.
	double LastHitAt = 0.0;
	// Empty until a session starts, then "offline".
	FString Token;
	// "hd" followed by 8 lower-case hexadecimal digits.
	FString GuestName;
	// The newest world snapshot and a count of the snapshots stored; written by the world director.
	FYorlSnapshot Snapshot;
	int32 SnapshotSeq = 0;

	// Reads or makes the guest identity, starts the analytics and, with -online or -offline, the session.
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	// Ends the analytics, which stops the HTTP module's work.
	virtual void Deinitialize() override;

	// Starts (or restarts) the offline story session and broadcasts OnReady.
	void StartOffline();
	// There is no online session: does what StartOffline does.
	void StartOnline();

	// One backend request ("GET" or "POST", a path with an optional "?query", a body that may be null), answered
	// only through OnReply (which may be empty). Without a session it fails at once with (false, 0, null);
	// otherwise the request handler answers it at the core ticker's next tick, requests in the order made. A
	// request whose client or handler is gone by then is dropped unanswered.
	void Api(const FString& Method, const FString& Path, TSharedPtr<FJsonObject> Body, FYorlReply OnReply);

	// Reports to the local world, in a session with its hooks bound; otherwise nothing happens.
	void SendAttack(int64 NpcId, const FString& Kind, int32 Damage);
	void SendCrime(const FString& Kind, int32 Stars);
	// In a session: the player is up again with full health and no wanted level.
	void SendRespawned();

private:
	// The name comes from "yorl-guest.json" in the Saved folder, the password from the credential store.
	void LoadGuestIdentity();
	void MakeGuestIdentity();
	// Hands a deferred request to the request handler; without one it is dropped unanswered.
	void Deliver(const FString& Method, const FString& Path, const TSharedPtr<FJsonObject>& Body,
	             const FYorlReply& OnReply);
};
