#pragma once

#include "CoreMinimal.h"
#include "Vector2D.h"

// A mission: an offer of the exchange, the mission of a story chapter, or the active mission.
struct FYorlMission
{
	// "delivery", "hit", "heist" or "protection".
	FString Kind;
	FString Title;
	// Empty for story missions.
	FString Desc;
	// The city the mission was made for.
	FString MapId;
	// The backend's id of the started mission; empty in an offer.
	FString MissionId;
	// Destination in map units, just below the middle of the chosen building's bottom edge.
	FVector2D Dest;
	int64 Payout = 0;
	// Targets: 1 for delivery and hit, the guards of a heist, the attackers of a protection job.
	int32 Count = 1;
	// The NPCs that must be defeated.
	TArray<int64> NpcIds;
	// The local world has spawned the mission's characters (and listed in NpcIds those to defeat).
	bool bCast = false;
	// The listed NPCs the local world found fallen in the level that spawned them.
	TSet<int64> Defeated;
	// Platform time of the start.
	double StartedAt = 0.0;
	// In an offer or a story mission the time limit in seconds (0 for none); in the active mission the platform
	// time by which a delivery must arrive (0 for the other kinds).
	double Deadline = 0.0;
	// Seconds held at the heist's vault.
	float Vault = 0.f;
	bool bActive = false;
	// A claim request is in flight.
	bool bClaimed = false;
	// The heist's vault is open and the police must be lost.
	bool bGetaway = false;
	// The story chapter the mission belongs to; empty for the exchange's offers.
	FString Story;
};
