#pragma once

#include "Actor.h"
#include "WeakObjectPtr.h"

class AYorlNpc;
class UPointLightComponent;
class USceneComponent;
class USkeletalMeshComponent;
class UStaticMeshComponent;

// A small glowing creature of one kind ("spirit_wisp", "spirit_paperfox", "spirit_inkjelly", "spirit_smokehound";
// any other kind has the wisp's numbers). A wild spirit drifts near the player, flees when the player comes close
// and can be weakened (TakeHit) and caught by the character; an ally is a member of the player's team: it waits at
// its slot's place beside the player, fights the player's foes among the NPC puppets, reports its blows through
// UYorlNet::SendAttack (kind "spirit") and earns experience for its team slot. Ticks every frame; a spirit
// destroys itself at 0 hit points, a wild one when the player is far away, an ally after IdleTimer runs out with no
// foe in reach. All distances to the player and the NPCs are horizontal.
class AYorlSpirit : public AActor
{
public:
	AYorlSpirit();

	// The kind's display name, such as "PAPER FOX"; "WISP" for a kind not known.
	static FString NameOf(const FString& Kind);

	// Makes the spirit one of InKind, wild or allied, at InLevel (at least 1): its hit points, its light and its
	// body (a skeletal mesh walking, else a static mesh, else only the light).
	void Setup(const FString& InKind, bool bInAlly, int32 InLevel);
	// Damage from the player; the spirit flashes and is destroyed at 0 hit points or below.
	void TakeHit(float Damage);
	// The nearest foe puppet closer than Range, or null; the first in actor order among equals.
	AYorlNpc* PickTarget(float Range) const;
	// One blow on Npc: it flinches and is reported (the ink jelly strikes every foe near Npc); the wisp heals the
	// player by 1; the spirit glows up and earns 1 experience.
	void Strike(AYorlNpc* Npc);
	// The team's special move, per kind; does nothing without a backend client or a player.
	void Surge();

	void Tick(float DeltaSeconds) override;

	FString Kind;
	// A team member following the player; false for a wild spirit.
	bool bAlly = false;
	int32 Level = 1;
	float Hp = 40.f;
	float MaxHp = 40.f;
	// Seconds an ally may go on without a foe before it leaves.
	float IdleTimer = 18.f;
	// The spirit's index in the team (allies).
	int32 TeamSlot = 0;

	USceneComponent* Root = nullptr;
	USkeletalMeshComponent* Skel = nullptr;
	// The body when the kind has no skeletal mesh.
	UStaticMeshComponent* Stat = nullptr;
	UPointLightComponent* Glow = nullptr;

	// Seconds until an ally may strike again.
	float StrikeTimer = 0.f;
	// Seconds since the spawn.
	float Age = 0.f;
	// Seconds of hit flash left (wild spirits).
	float FlashTime = 0.f;
	// A wild spirit's drift direction: a horizontal unit vector, or zero.
	FVector Wander = FVector::ZeroVector;
	// An ally's current foe.
	TWeakObjectPtr<AYorlNpc> Target;

private:
	void TickAlly(float DeltaSeconds);
	void TickWild(float DeltaSeconds);
	// Loads the kind's body: its skeletal mesh with the walk looping, else its static mesh.
	void LoadBody();
	// The intensity the light eases back to.
	float BaseIntensity() const;
	// A blow on Npc for Damage: it flinches (knocked back from HitFrom unless that is the zero vector) and is
	// reported to the backend client when there is one.
	void Hurt(AYorlNpc& Npc, const FVector& HitFrom, int32 Damage) const;
	// The player's hit points raised by Amount, up to their maximum, when there is a backend client.
	void HealPlayer(int32 Amount) const;
	void EarnXp(int32 Experience) const;
};
