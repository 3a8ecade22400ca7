/*
 * Runs a glowing creature that either fights beside the player or roams wild. Setup must come
 * first, as kind, side and level decide the hit points, light and body. Each Tick eases the glow
 * back to its base, then hands over to TickAlly, which picks a foe, strikes and moves, or to
 * TickWild, which drifts, flees and leaves. Blows, healing and experience are not kept here but
 * passed to UYorlNet and UYorlGame. The numbers of a kind come from one table, with the wisp's
 * standing in for an unknown kind.
 */
#include "YorlSpirit.h"

#include "ActorIterator.h"
#include "AnimSequence.h"
#include "Backend/YorlNet.h"
#include "Backend/YorlRandom.h"
#include "Game/YorlAssets.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "Logging.h"
#include "Pawn.h"
#include "Pawns/YorlNpc.h"
#include "PointLightComponent.h"
#include "SceneComponent.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"
#include "World.h"

#include <algorithm>
#include <cmath>

YORL_CLASS(AYorlSpirit, AActor, "/Script/VellicorHD", "YorlSpirit");

DEFINE_LOG_CATEGORY_STATIC(LogYorlSpirit);

namespace
{
// Light.
const FVector GlowOffset(0.0, 0.0, 60.0);
constexpr float GlowRadiusCm = 450.f;
constexpr float AllyIntensity = 5000.f;
constexpr float WildIntensity = 2500.f;
constexpr float StrikeIntensity = 14000.f;
constexpr float HitFlashIntensity = 20000.f;
constexpr float SurgeIntensity = 60000.f;
// Per second, the share of the way back to the base intensity.
constexpr float GlowEaseRate = 4.f;
constexpr float HitFlashSeconds = 0.2f;

// Growth per level above the first.
constexpr float HpPerLevel = 0.15f;
// Level 3 therefore has 1.3 times the hit points and 1.4 times the damage of level 1.
constexpr float DamagePerLevel = 0.2f;

// Allies.
constexpr float IdleSeconds = 18.f;
constexpr float PickRangeCm = 1800.f;
// A foe farther than this from the player is let go.
constexpr float LeashCm = 2500.f;
constexpr float SlotDistanceCm = 180.f;
// The slot's angle round the player, radians: SlotSpread × slot + SlotStart.
constexpr float SlotSpread = 2.1f;
// Slots 0, 1 and 2 stand at 1, 3.1 and 5.2 radians, about a third of a circle apart; slot 3 would
// nearly meet slot 0 again.
constexpr float SlotStart = 1.f;
// An ally closes in when farther than ApproachShare × its range, to RestShare × its range of the foe.
constexpr float ApproachShare = 0.8f;
// A wisp reaches 260 cm, so it sets off beyond 208 cm and aims for 156 cm. Since the goal is
// worked out afresh each frame, it comes to rest between the two before a foe that stands still,
// well within reach.
constexpr float RestShare = 0.6f;
constexpr double MinStepCm = 0.0001;
// An ally's height, cm: PlayerDropCm below the player's, plus HoverBaseCm + HoverSwingCm × sin(HoverRate × age)
// for the kinds that float.
constexpr float PlayerDropCm = 90.f;
constexpr float HoverBaseCm = 80.f;
constexpr float HoverSwingCm = 20.f;
// Floating kinds thus aim between 30 cm below and 10 cm above the player's location, one swing
// taking about 2.1 seconds.
constexpr float HoverRate = 3.f; // radians per second
constexpr float HeightEaseRate = 6.f;

// Blows.
constexpr float SplashCm = 350.f;
constexpr int32 StrikeHeal = 1;
constexpr int32 StrikeXp = 1;

// The surge.
constexpr float SurgeReachCm = 1400.f;
constexpr float SurgePowerFactor = 3.f;
constexpr int32 SurgeHeal = 25;
constexpr int32 FoxBlows = 3;
constexpr double FoxLiftCm = 60.0;
constexpr float JellySurgeCm = 700.f;
constexpr int32 HoundBlows = 4;
constexpr int32 SurgeXp = 2;

// Wild spirits.
// Chance per second of a new drift direction.
constexpr float WanderChangeRate = 0.4f;
constexpr float FleeCm = 600.f;
// Flight outweighs the drift by this much.
constexpr double FleeWeight = 1.4;
// With flight and drift directly opposed, 1.4 against 1 still leaves 0.4 away from the player, or
// 88 cm/s.
constexpr double WildSpeed = 220.0; // cm/s at most
// The bob: BobSpeed cm/s up and down, BobRate radians per second.
constexpr double BobSpeed = 15.0;
constexpr double BobRate = 2.0;
constexpr float StrayCm = 4000.f;

constexpr const char* AttackKind = "spirit";
constexpr const char* WispKind = "spirit_wisp";
constexpr const char* FoxKind = "spirit_paperfox";
constexpr const char* JellyKind = "spirit_inkjelly";
constexpr const char* HoundKind = "spirit_smokehound";

// One kind's numbers: hit points, damage of a blow, seconds between blows, reach and speed (cm, cm/s), the
// body's height (cm) and the light's linear colour.
struct FSpiritDef
{
	float MaxHp;
	float Damage;
	float Interval;
	float Range;
	float Speed;
	float Height;
	FLinearColor Light;
};

const FSpiritDef Wisp{30.f, 6.f, 0.45f, 260.f, 900.f, 70.f, FLinearColor(0.55f, 0.9f, 1.f, 1.f)};
const FSpiritDef Fox{45.f, 12.f, 0.7f, 140.f, 1100.f, 90.f, FLinearColor(1.f, 0.85f, 0.55f, 1.f)};
const FSpiritDef Jelly{60.f, 9.f, 1.3f, 420.f, 500.f, 110.f, FLinearColor(0.7f, 0.5f, 1.f, 1.f)};
const FSpiritDef Hound{80.f, 22.f, 1.1f, 150.f, 800.f, 120.f, FLinearColor(0.6f, 0.4f, 1.f, 1.f)};

// Ids, kinds and roles compare without regard to case.
bool SameId(const FString& Kind, const char* Id)
{
	return Kind.Equals(Id, ESearchCase::IgnoreCase);
}

// A kind id with its display name and numbers; the first row stands for every kind not listed.
struct FSpiritKind
{
	const char* Id;
	const char* Name;
	const FSpiritDef& Numbers;
};

const FSpiritKind Kinds[] = {{WispKind, "WISP", Wisp},
                             {FoxKind, "PAPER FOX", Fox},
                             {JellyKind, "INK JELLY", Jelly},
                             {HoundKind, "SMOKE HOUND", Hound}};

// The listed kind Kind is, or null.
const FSpiritKind* FindKind(const FString& Kind)
{
	const FSpiritKind* Found = std::find_if(std::begin(Kinds), std::end(Kinds),
	                                        [&Kind](const FSpiritKind& Row) { return SameId(Kind, Row.Id); });
	return Found == std::end(Kinds) ? nullptr : Found;
}

const FSpiritKind& KindOf(const FString& Kind)
{
	const FSpiritKind* Found = FindKind(Kind);
	return Found ? *Found : Kinds[0];
}

const FSpiritDef& Def(const FString& Kind)
{
	return KindOf(Kind).Numbers;
}

bool IsFoe(const AYorlNpc* Npc)
{
	// Roles in the first list must match whole; the prefixes take in whole families, so dino_
	// followed by anything is a foe.
	static const char* const FoeRoles[] = {
	    "gang", "cop",  "swat", "fed",   "guard", "hit_target", "spirit_smokehound", "spirit_houndalpha",
	    "wolf", "bear", "boar", "shark", "gator"};
	static const char* const FoePrefixes[] = {"dino_", "soldier", "gunner"};
	if (!Npc)
	{
		return false;
	}
	const FString& Role = Npc->Role;
	return std::any_of(std::begin(FoeRoles), std::end(FoeRoles),
	                   [&Role](const char* Foe) { return SameId(Role, Foe); }) ||
	       std::any_of(std::begin(FoePrefixes), std::end(FoePrefixes),
	                   [&Role](const char* Prefix) { return Role.StartsWith(Prefix, ESearchCase::IgnoreCase); });
}

// Damage × Factor, grown by level and rounded half up.
int32 BlowOf(const FSpiritDef& Kind, float Factor, int32 Level)
{
	// A hound at level 3 deals 22 × 1.4 = 30.8, which becomes 31.
	return static_cast<int32>(
	    std::floor(Kind.Damage * Factor * (1.f + DamagePerLevel * static_cast<float>(Level - 1)) + 0.5f));
}

APawn* PlayerOf(const AActor& Actor)
{
	return UGameplayStatics::GetPlayerPawn(&Actor, 0);
}

template <typename T>
T* SubsystemOf(const AActor& Actor)
{
	const UGameInstance* Instance = Actor.GetGameInstance();
	return Instance ? Instance->GetSubsystem<T>() : nullptr;
}
} // namespace

AYorlSpirit::AYorlSpirit()
{
	PrimaryActorTick.bCanEverTick = true;
	Root = CreateDefaultSubobject<USceneComponent>("Root");
	SetRootComponent(Root);
	// Both body components are made here because only LoadBody learns which mesh the kind has; it
	// then hides the other.
	Skel = CreateDefaultSubobject<USkeletalMeshComponent>("Skel");
	Skel->SetupAttachment(Root);
	Skel->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Stat = CreateDefaultSubobject<UStaticMeshComponent>("Stat");
	Stat->SetupAttachment(Root);
	Stat->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Glow = CreateDefaultSubobject<UPointLightComponent>("Glow");
	Glow->SetupAttachment(Root);
	Glow->SetRelativeLocation(GlowOffset);
	Glow->SetAttenuationRadius(GlowRadiusCm);
	Glow->SetCastShadows(false);
}

FString AYorlSpirit::NameOf(const FString& Kind)
{
	return KindOf(Kind).Name;
}

void AYorlSpirit::Setup(const FString& InKind, bool bInAlly, int32 InLevel)
{
	Kind = InKind;
	bAlly = bInAlly;
	Level = std::max(InLevel, 1);
	const FSpiritDef& Row = Def(Kind);
	MaxHp = Hp = Row.MaxHp * (1.f + HpPerLevel * static_cast<float>(Level - 1));
	Glow->SetLightColor(Row.Light);
	Glow->SetIntensity(BaseIntensity());
	LoadBody();
}

void AYorlSpirit::LoadBody()
{
	// A listed kind's assets go by its id as listed: the content folders are named in lower case, and a path that
	// once failed to load is not tried again in any spelling.
	const FSpiritKind* Listed = FindKind(Kind);
	const FString Id = Listed ? FString(Listed->Id) : Kind;
	const FString Folder = "/Game/Characters/Creatures/" + Id + "/";
	const float Height = Def(Kind).Height;
	if (USkeletalMesh* Mesh = YorlAssets::Load<USkeletalMesh>(Folder + "SkeletalMeshes/" + Id + "." + Id))
	{
		Skel->SetSkeletalMesh(Mesh);
		// BoxExtent is half the box, hence the doubling; a mesh 45 cm high gets a scale of 2 for
		// the fox's 90 cm. The floor of 1 prevents a division by zero for a flat mesh.
		const double MeshHeight = 2.0 * Mesh->GetImportedBounds().BoxExtent.Z;
		Skel->SetRelativeScale3D(FVector(Height / std::max(MeshHeight, 1.0)));
		const FString Walk = Id + "walk";
		if (UAnimSequence* Sequence = YorlAssets::Load<UAnimSequence>(Folder + "SkeletalMeshes/" + Walk + "." + Walk))
		{
			Skel->PlayAnimation(Sequence, true);
		}
		Stat->SetVisibility(false);
		return;
	}
	// The static mesh is tried only when no skeletal one loads; if both fail, the spirit remains
	// as a light alone.
	if (UStaticMesh* Mesh = YorlAssets::Load<UStaticMesh>(Folder + "StaticMeshes/" + Id + "." + Id))
	{
		Stat->SetStaticMesh(Mesh);
		Stat->SetRelativeScale3D(FVector(Height / std::max(Mesh->GetBoundingBox().GetSize().Z, 1.0)));
		Skel->SetVisibility(false);
	}
}

float AYorlSpirit::BaseIntensity() const
{
	return bAlly ? AllyIntensity : WildIntensity;
}

void AYorlSpirit::TakeHit(float Damage)
{
	Hp -= Damage;
	FlashTime = HitFlashSeconds;
	if (Hp <= 0.f)
	{
		Destroy();
	}
}

AYorlNpc* AYorlSpirit::PickTarget(float Range) const
{
	AYorlNpc* Nearest = nullptr;
	// The range is the first distance to beat, so one comparison serves both as the limit and as
	// the search for the nearest. Height is ignored.
	double NearestCm = Range;
	for (TActorIterator<AYorlNpc> Npc(GetWorld()); Npc; ++Npc)
	{
		const double DistanceCm = FVector::Dist2D(GetActorLocation(), Npc->GetActorLocation());
		if (IsFoe(*Npc) && DistanceCm < NearestCm)
		{
			Nearest = *Npc;
			NearestCm = DistanceCm;
		}
	}
	return Nearest;
}

void AYorlSpirit::Hurt(AYorlNpc& Npc, const FVector& HitFrom, int32 Damage) const
{
	// The flinch is called even without Net; the damage is reported under the Npc's id rather than
	// taken from it here.
	Npc.Flinch(HitFrom);
	if (UYorlNet* Net = SubsystemOf<UYorlNet>(*this))
	{
		Net->SendAttack(Npc.Id, AttackKind, Damage);
	}
}

void AYorlSpirit::HealPlayer(int32 Amount) const
{
	if (UYorlNet* Net = SubsystemOf<UYorlNet>(*this))
	{
		Net->Hp = std::min(Net->MaxHp, Net->Hp + Amount);
	}
}

void AYorlSpirit::EarnXp(int32 Experience) const
{
	if (UYorlGame* Game = SubsystemOf<UYorlGame>(*this))
	{
		Game->SpiritXp(TeamSlot, Experience);
	}
}

void AYorlSpirit::Strike(AYorlNpc* Npc)
{
	if (!Npc)
	{
		UE_LOG(LogYorlSpirit, Warning, "Spirit %s struck at no one", *GetName());
		return;
	}
	const int32 Damage = BlowOf(Def(Kind), 1.f, Level);
	if (SameId(Kind, JellyKind))
	{
		// The target is at distance 0 from itself, so this loop hits it too, once, along with the
		// other foes within 350 cm, each for the full damage.
		const FVector Struck = Npc->GetActorLocation();
		for (TActorIterator<AYorlNpc> Other(GetWorld()); Other; ++Other)
		{
			if (IsFoe(*Other) && FVector::Dist2D(Struck, Other->GetActorLocation()) <= SplashCm)
			{
				Hurt(**Other, FVector::ZeroVector, Damage);
			}
		}
	}
	else
	{
		Hurt(*Npc, FVector::ZeroVector, Damage);
	}
	if (SameId(Kind, WispKind))
	{
		HealPlayer(StrikeHeal);
	}
	Glow->SetIntensity(StrikeIntensity);
	EarnXp(StrikeXp);
}

void AYorlSpirit::Surge()
{
	const APawn* Player = PlayerOf(*this);
	// Without a player or Net nothing is spent or earned: the idle time, the light and the
	// experience stay as they were.
	if (!Player || !SubsystemOf<UYorlNet>(*this))
	{
		return;
	}
	const int32 Power = BlowOf(Def(Kind), SurgePowerFactor, Level);
	const FVector Here = GetActorLocation();

	TArray<AYorlNpc*> InReach;
	for (TActorIterator<AYorlNpc> Npc(GetWorld()); Npc; ++Npc)
	{
		// Reach is measured from the player, while the order below goes by distance from the
		// spirit.
		if (IsFoe(*Npc) && !Npc->bDead &&
		    FVector::Dist2D(Player->GetActorLocation(), Npc->GetActorLocation()) <= SurgeReachCm)
		{
			InReach.Add(*Npc);
		}
	}
	std::stable_sort(
	    InReach.begin(), InReach.end(),
	    [&Here](const AYorlNpc* A, const AYorlNpc* B)
	    { return FVector::Dist2D(Here, A->GetActorLocation()) < FVector::Dist2D(Here, B->GetActorLocation()); });

	// The first Count of the list, each for Damage.
	auto HurtNearest = [this, &InReach, &Here](int32 Count, int32 Damage)
	{
		for (int32 Index = 0; Index < std::min(Count, InReach.Num()); ++Index)
		{
			Hurt(*InReach[Index], Here, Damage);
		}
	};
	if (SameId(Kind, WispKind))
	{
		HealPlayer(SurgeHeal);
	}
	else if (SameId(Kind, FoxKind))
	{
		// A level 1 fox deals 12 × 3 = 36 to each of up to three foes.
		HurtNearest(FoxBlows, Power);
		if (!InReach.IsEmpty())
		{
			// The leap goes to the farthest foe in reach, which may be one it did not strike.
			SetActorLocation(InReach.Last()->GetActorLocation() + FVector(0.0, 0.0, FoxLiftCm));
		}
	}
	else if (SameId(Kind, JellyKind))
	{
		for (AYorlNpc* Npc : InReach)
		{
			// Only foes near the jelly itself are hit; at level 1, half of 27 is cut to 13.
			if (FVector::Dist2D(Here, Npc->GetActorLocation()) <= JellySurgeCm)
			{
				Hurt(*Npc, Here, Power / 2);
			}
		}
	}
	else
	{
		// The hound, and an unknown kind too, deals half power to up to four foes: 66 / 2 = 33
		// each for a level 1 hound.
		HurtNearest(HoundBlows, Power / 2);
	}
	Glow->SetIntensity(SurgeIntensity);
	IdleTimer = IdleSeconds;
	EarnXp(SurgeXp);
}

void AYorlSpirit::Tick(float DeltaSeconds)
{
	AActor::Tick(DeltaSeconds);
	Age += DeltaSeconds;
	// Eased before the branch, so a strike or hit flash set there is not dimmed until the next
	// frame. At 1/60 second one step covers about 6.7% of the gap.
	Glow->SetIntensity(FMath::FInterpTo(Glow->Intensity, BaseIntensity(), DeltaSeconds, GlowEaseRate));
	if (bAlly)
	{
		TickAlly(DeltaSeconds);
	}
	else
	{
		TickWild(DeltaSeconds);
	}
}

void AYorlSpirit::TickAlly(float DeltaSeconds)
{
	const APawn* Player = PlayerOf(*this);
	if (!Player)
	{
		return;
	}
	const FVector PlayerAt = Player->GetActorLocation();
	AYorlNpc* Foe = Target.Get();
	// The foe is leashed to the player, but a new one is sought round the spirit. A foe within the
	// leash is kept even when another comes nearer.
	if (!Foe || FVector::Dist2D(PlayerAt, Foe->GetActorLocation()) > LeashCm)
	{
		Foe = PickTarget(PickRangeCm);
		Target = Foe;
	}

	const FSpiritDef& Row = Def(Kind);
	FVector Here = GetActorLocation();
	FVector Goal = Here;
	if (!Foe)
	{
		IdleTimer -= DeltaSeconds;
		if (IdleTimer <= 0.f)
		{
			Destroy();
			return;
		}
		const float Angle = SlotSpread * static_cast<float>(TeamSlot) + SlotStart;
		Goal = PlayerAt + SlotDistanceCm * FVector(FMath::Cos(Angle), FMath::Sin(Angle), 0.0);
	}
	else
	{
		// Refilled each frame that has a foe, so the 18 seconds count only the time since the last
		// one.
		IdleTimer = IdleSeconds;
		const FVector FoeAt = Foe->GetActorLocation();
		const FVector ToFoe(FoeAt.X - Here.X, FoeAt.Y - Here.Y, 0.0);
		const double DistanceCm = ToFoe.Size2D();
		if (DistanceCm > ApproachShare * Row.Range)
		{
			Goal = FoeAt - RestShare * Row.Range * ToFoe.GetSafeNormal2D();
		}
		// The quarter turn points the body's own +Y axis at the foe: one straight along +X gives a
		// yaw of -90.
		SetActorRotation(FRotator(0.0, FMath::RadiansToDegrees(std::atan2(ToFoe.Y, ToFoe.X)) - 90.0, 0.0));
		// The timer runs on below zero while the foe is out of reach, so the first blow after
		// closing in can fall at once.
		StrikeTimer -= DeltaSeconds;
		if (DistanceCm < Row.Range && StrikeTimer <= 0.f)
		{
			StrikeTimer = Row.Interval;
			Strike(Foe);
		}
	}

	const FVector ToGoal(Goal.X - Here.X, Goal.Y - Here.Y, 0.0);
	// Capped by the distance left, so the goal is not overshot; a wisp covers at most 15 cm in
	// 1/60 second.
	const double StepCm = std::min(ToGoal.Size2D(), static_cast<double>(Row.Speed * DeltaSeconds));
	if (StepCm >= MinStepCm)
	{
		Here += ToGoal.GetSafeNormal2D() * StepCm;
	}
	const bool bGrounded = SameId(Kind, FoxKind) || SameId(Kind, HoundKind);
	const float Hover = bGrounded ? 0.f : HoverBaseCm + HoverSwingCm * FMath::Sin(HoverRate * Age);
	// Height follows the player even in a fight, and is eased apart from the speed limit on the
	// level move.
	const float GoalZ = static_cast<float>(PlayerAt.Z) - PlayerDropCm + Hover;
	Here.Z = FMath::FInterpTo(static_cast<float>(Here.Z), GoalZ, DeltaSeconds, HeightEaseRate);
	SetActorLocation(Here);
}

void AYorlSpirit::TickWild(float DeltaSeconds)
{
	const APawn* Player = PlayerOf(*this);
	if (!Player)
	{
		return;
	}
	// A zero Wander means no direction yet, so one is drawn at once; otherwise a change comes
	// about every 2.5 seconds on average.
	if (Wander.IsZero() || YorlRandom::Unit() < WanderChangeRate * DeltaSeconds)
	{
		// Separate draws fix which number goes to which axis, as C++ leaves the order of
		// evaluating arguments open.
		const float U1 = YorlRandom::Unit();
		const float U2 = YorlRandom::Unit();
		Wander = FVector(2.f * U1 - 1.f, 2.f * U2 - 1.f, 0.0).GetSafeNormal2D();
	}
	const FVector Here = GetActorLocation();
	const FVector Away(Here.X - Player->GetActorLocation().X, Here.Y - Player->GetActorLocation().Y, 0.0);
	const double AwayCm = Away.Size2D();
	const FVector Flee = AwayCm < FleeCm ? Away.GetSafeNormal2D() * FleeWeight : FVector::ZeroVector;
	FVector Drift = Flee + Wander;
	if (Drift.Size2D() > 1.0)
	{
		Drift = Drift.GetSafeNormal2D();
	}
	SetActorLocation(Here + Drift * WildSpeed * DeltaSeconds +
	                 FVector(0.0, 0.0, BobSpeed * DeltaSeconds * std::sin(BobRate * Age)));
	if (AwayCm > StrayCm)
	{
		Destroy();
		return;
	}
	if (FlashTime > 0.f)
	{
		FlashTime -= DeltaSeconds;
		// Set after Tick's easing, so the flash holds at full strength for its 0.2 seconds and
		// fades afterwards.
		Glow->SetIntensity(HitFlashIntensity);
	}
}
