#include "YorlNpc.h"

#include "AnimSequence.h"
#include "Backend/YorlRandom.h"
#include "CapsuleComponent.h"
#include "Game/YorlAssets.h"
#include "GameplayStatics.h"
#include "HitResult.h"
#include "Pawn.h"
#include "PlatformTime.h"
#include "SceneComponent.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "World.h"
#include "YorlAnim.h"

#include <cmath>

namespace
{
// The capsule: its centre above the actor's origin, its half height and radius (cm).
constexpr double BumpHeight = 92.0;
constexpr float BumpHalfHeight = 90.f;
constexpr float BumpRadius = 40.f;
// Standing height of a look not in the height table (cm).
constexpr double PersonHeight = 190.0;
// Mesh bounds of a half height at or below this (cm) are too flat to scale by.
constexpr double FlatExtent = 1.0;
// Walk and run reference speeds of a person (cm/s); listed looks scale them by sqrt(height / PersonHeight).
constexpr float WalkRefSpeed = 260.f;
constexpr float RunRefSpeed = 600.f;
// A target farther than this (cm) is jumped to; a nearer one is approached by GlideRate × dt of the way a tick.
constexpr float JumpDistance = 2000.f;
constexpr float GlideRate = 7.f;
// Ease speeds (1/s): knock-back and lunge decay, settling on the ground, the measured speed.
constexpr float KnockDecay = 6.f;
constexpr float GroundEase = 12.f;
constexpr float SpeedEase = 6.f;
// Ground probe: its interval (s), and how far above and below the puppet it reaches (cm).
constexpr float ProbeInterval = 0.4f;
constexpr double ProbeAbove = 300.0;
constexpr double ProbeBelow = 3000.0;
// Facing: turn speeds toward the player and toward the way walked (1/s); the walk speed from which the puppet
// turns to its way (cm/s); the mesh's front is its +Y, a quarter turn from the actor's forward.
constexpr float FacePlayerSpeed = 10.f;
constexpr float FaceWalkSpeed = 8.f;
constexpr float FaceWalkFrom = 40.f;
constexpr double MeshFrontYaw = 90.0;
// Chatter is said at most this often (s of world time).
constexpr double ChatterGap = 9.0;
// Speeds (cm/s): a beast's lunge at the player, a flinch's knock-back, and a dying body's throw and lift.
constexpr double LungeSpeed = 420.0;
constexpr double KnockSpeed = 260.0;
constexpr double DeathThrow = 520.0;
constexpr double DeathLift = 260.0;
// Play rate of the hit flinch, and the seconds a dead body stays.
constexpr float HitRate = 1.2f;
constexpr float CorpseLifeSpan = 9.f;

struct FLookHeight
{
	const char* Look;
	double Height;
};

// Standing heights (cm) of the looks that are not people of PersonHeight.
constexpr FLookHeight Heights[] = {
    {"dino_rex", 520},   {"dino_bronto", 640},       {"dino_trike", 260},        {"dino_raptor", 170},
    {"dino_compy", 60},  {"dino_ptera", 150},        {"spirit_inkjelly", 110},   {"spirit_paperfox", 90},
    {"spirit_wisp", 70}, {"spirit_smokehound", 120}, {"spirit_lanternmoth", 80},
};

// What a civilian says when looked at.
constexpr const char* Lines[] = {
    "Rough night?",
    "Don't cry on my shoes.",
    "You look like you need a hug.",
    "I'm late for my sob.",
    "Nice hat.",
    "Is it raining, or is that just you?",
    "Keep walking, pal.",
    "Old Muder sees everything.",
    "Got a tissue?",
    "Personal space!",
    "Do I know you?",
    "Zaziroradoz never sleeps. It just yorls.",
    "Spare a dollar? Kidding.",
    "Lovely evening for it.",
    "You again.",
    "Mind the puddles.",
};

// What a civilian shouts when hit.
constexpr const char* Ow[] = {"OW!", "HEY!", "HELP!", "What did I do?!", "Somebody call the cops!"};

constexpr const char* CopShout = "ASSAULTING AN OFFICER!";

// The six animations of a look: the name that follows the look's in their asset names, and where each goes.
struct FLookAnimation
{
	const char* Name;
	UAnimSequence* AYorlNpc::*Slot;
};
constexpr FLookAnimation LookAnimations[] = {
    {"idle", &AYorlNpc::Idle},
    {"walk", &AYorlNpc::Walk},
    {"run", &AYorlNpc::Run},
    {"hit", &AYorlNpc::Hit},
    {"aim_pistol", &AYorlNpc::AimPistol},
    {"shoot_pistol", &AYorlNpc::ShootPistol},
};

// The height table's entry for Look, or null.
const FLookHeight* ListedHeight(const FString& Look)
{
	for (const FLookHeight& Entry : Heights)
	{
		if (Look.Equals(Entry.Look, ESearchCase::IgnoreCase))
		{
			return &Entry;
		}
	}
	return nullptr;
}

// A line picked from Table with one draw of U.
template <size_t Count>
FString PickLine(const char* const (&Table)[Count])
{
	return Table[YorlRandom::Whole(0, static_cast<int32>(Count) - 1)];
}

UAnimSequence* LoadAnimation(const FString& Folder, const FString& Look, const char* Name)
{
	const FString Asset = Look + Name;
	return YorlAssets::Load<UAnimSequence>(Folder + Asset + "." + Asset);
}

// The horizontal unit direction from From to To; zero when they stand within 0.0001 cm of each other.
FVector FlatDirection(const FVector& From, const FVector& To)
{
	return (To - From).GetSafeNormal2D();
}
} // namespace

YORL_CLASS(AYorlNpc, AActor, "/Script/VellicorHD", "YorlNpc");

AYorlNpc::AYorlNpc()
{
	PrimaryActorTick.bCanEverTick = true;
	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>("Root");
	SetRootComponent(Root);

	Body = CreateDefaultSubobject<USkeletalMeshComponent>("Body");
	Body->SetupAttachment(Root);
	Body->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Body->VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::OnlyTickPoseWhenRendered;

	Bump = CreateDefaultSubobject<UCapsuleComponent>("Bump");
	Bump->SetupAttachment(Root);
	Bump->SetRelativeLocation(FVector(0, 0, BumpHeight));
	Bump->InitCapsuleSize(BumpRadius, BumpHalfHeight);
	Bump->SetCollisionProfileName("Pawn");
	Bump->SetCanEverAffectNavigation(false);
}

void AYorlNpc::SetLook(const FString& NewLook)
{
	if (NewLook.Equals(Look, ESearchCase::IgnoreCase))
	{
		return;
	}
	Look = NewLook;
	const bool bCreature =
	    Look.StartsWith("dino_", ESearchCase::IgnoreCase) || Look.StartsWith("spirit_", ESearchCase::IgnoreCase);
	const FString Folder =
	    FString::Printf("/Game/Characters/%s/%s/SkeletalMeshes/", bCreature ? "Creatures" : "People", *Look);
	USkeletalMesh* Mesh = YorlAssets::Load<USkeletalMesh>(Folder + Look + "." + Look);
	if (!Mesh)
	{
		return;
	}
	Body->SetSkeletalMesh(Mesh, true);

	// The mesh scaled to the look's height, its bottom on the actor's origin.
	const FBoxSphereBounds Bounds = Mesh->GetImportedBounds();
	const FLookHeight* Listed = ListedHeight(Look);
	const double Height = Listed ? Listed->Height : PersonHeight;
	const float Scale = Bounds.BoxExtent.Z > FlatExtent ? static_cast<float>(Height / (2.0 * Bounds.BoxExtent.Z)) : 1.f;
	Body->SetRelativeScale3D(FVector(Scale));
	Body->SetRelativeLocation(FVector(0, 0, -(Bounds.Origin.Z - Bounds.BoxExtent.Z) * Scale));

	for (const FLookAnimation& Animation : LookAnimations)
	{
		this->*Animation.Slot = LoadAnimation(Folder, Look, Animation.Name);
	}

	Body->SetAnimInstanceClass(StaticClass<UYorlAnim>());
	Anim = Cast<UYorlAnim>(Body->GetAnimInstance());
	if (!Anim)
	{
		return;
	}
	Anim->Idle = Idle;
	Anim->Walk = Walk;
	Anim->Run = Run;
	// Bigger beasts stride longer, so their cycles play at their authored rates at higher speeds.
	const float Stride = Listed ? static_cast<float>(std::sqrt(Height / PersonHeight)) : 1.f;
	Anim->WalkRef = WalkRefSpeed * Stride;
	Anim->RunRef = RunRefSpeed * Stride;
}

void AYorlNpc::SetTarget(const FVector& NewTarget, bool bSnap)
{
	Target = NewTarget;
	if (bSnap)
	{
		SetActorLocation(FVector(NewTarget.X, NewTarget.Y, GetActorLocation().Z));
		ProbeTimer = 99.f;
	}
}

void AYorlNpc::SetState(const FString& NewState)
{
	if (NewState.Equals(State, ESearchCase::IgnoreCase) || !Anim)
	{
		return;
	}
	State = NewState;
	const bool bAims = State.Equals("aim", ESearchCase::IgnoreCase) || State.Equals("fire", ESearchCase::IgnoreCase);
	if (State.Equals("look", ESearchCase::IgnoreCase) && IsBystander())
	{
		const UWorld* World = GetWorld();
		const double Now = World ? World->GetTimeSeconds() : 0.0;
		if (Now - SpeechAt > ChatterGap)
		{
			Say(PickLine(Lines));
		}
	}
	// A beast has no pistol to hold.
	Anim->Hold = bAims && !IsBeast() ? AimPistol : nullptr;
	if (!State.Equals("fire", ESearchCase::IgnoreCase))
	{
		return;
	}
	if (!IsBeast())
	{
		Anim->Play(ShootPistol, true, 1.f, 1.f);
	}
	else if (const APawn* Player = UGameplayStatics::GetPlayerPawn(this, 0))
	{
		Knock = FlatDirection(GetActorLocation(), Player->GetActorLocation()) * LungeSpeed;
	}
}

void AYorlNpc::Flinch(const FVector& HitFrom)
{
	LastHitAt = FPlatformTime::Seconds();
	if (Anim && Hit)
	{
		Anim->Play(Hit, true, HitRate, 1.f);
	}
	if (IsBystander())
	{
		Say(PickLine(Ow));
	}
	else if (Role.Equals("cop", ESearchCase::IgnoreCase))
	{
		Say(CopShout);
	}
	if (!HitFrom.IsZero())
	{
		Knock = FlatDirection(HitFrom, GetActorLocation()) * KnockSpeed;
	}
}

void AYorlNpc::Die(const FVector& HitFrom, float Force)
{
	if (bDead)
	{
		return;
	}
	bDead = true;
	SetActorTickEnabled(false);
	Bump->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Body->SetCollisionProfileName("Ragdoll");
	Body->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
	Body->SetSimulatePhysics(true);
	Body->SetAllBodiesPhysicsBlendWeight(1.f);
	// Without a direction the body falls to the puppet's left.
	const FVector Away =
	    HitFrom.IsZero() ? -GetRootComponent()->GetRightVector() : FlatDirection(HitFrom, GetActorLocation());
	const FVector Impulse(DeathThrow * Away.X * Force, DeathThrow * Away.Y * Force,
	                      (DeathThrow * Away.Z + DeathLift) * Force);
	Body->AddImpulseToAllBodiesBelow(Impulse, NAME_None, true, true);
	SetLifeSpan(CorpseLifeSpan);
}

void AYorlNpc::Say(const FString& Text)
{
	Speech = Text;
	const UWorld* World = GetWorld();
	SpeechAt = World ? World->GetTimeSeconds() : 0.0;
}

void AYorlNpc::Tick(float DeltaSeconds)
{
	AActor::Tick(DeltaSeconds);
	if (bDead)
	{
		return;
	}
	const FVector Location = GetActorLocation();
	const FVector ToTarget(Target.X - Location.X, Target.Y - Location.Y, 0.0);
	const FVector Step = static_cast<float>(ToTarget.Size()) > JumpDistance
	                         ? ToTarget
	                         : ToTarget * FMath::Min(GlideRate * DeltaSeconds, 1.f);
	FVector Where = Location + Step + Knock * DeltaSeconds;
	Knock = FMath::VInterpTo(Knock, FVector::ZeroVector, DeltaSeconds, KnockDecay);

	ProbeGround(Where, DeltaSeconds);
	Where.Z = FMath::FInterpTo(static_cast<float>(Where.Z), GroundZ, DeltaSeconds, GroundEase);
	SetActorLocation(Where);

	// The glide alone, without the knock, drives the walk cycle.
	const float Measured = static_cast<float>(Step.Size()) / FMath::Max(DeltaSeconds, 0.001f);
	Speed = FMath::FInterpTo(Speed, Measured, DeltaSeconds, SpeedEase);
	if (Anim)
	{
		Anim->Speed = Speed;
	}
	Face(Where, ToTarget, Measured, DeltaSeconds);
}

bool AYorlNpc::IsBystander() const
{
	return Role.IsEmpty() || Role.Equals("civilian", ESearchCase::IgnoreCase);
}

bool AYorlNpc::IsBeast() const
{
	return Look.StartsWith("dino_", ESearchCase::IgnoreCase);
}

void AYorlNpc::ProbeGround(const FVector& Where, float DeltaSeconds)
{
	ProbeTimer += DeltaSeconds;
	if (ProbeTimer <= ProbeInterval)
	{
		return;
	}
	ProbeTimer = 0.f;
	const FCollisionQueryParams Params("YorlNpcGround", false, this);
	FHitResult Ground;
	if (GetWorld()->LineTraceSingleByObjectType(Ground, Where + FVector(0, 0, ProbeAbove),
	                                            Where - FVector(0, 0, ProbeBelow),
	                                            FCollisionObjectQueryParams(ECC_WorldStatic), Params))
	{
		GroundZ = static_cast<float>(Ground.ImpactPoint.Z);
	}
}

void AYorlNpc::Face(const FVector& Where, const FVector& ToTarget, float MeasuredSpeed, float DeltaSeconds)
{
	double Yaw = 0.0;
	float TurnSpeed = 0.f;
	if (!State.IsEmpty())
	{
		const APawn* Player = UGameplayStatics::GetPlayerPawn(this, 0);
		if (!Player)
		{
			return;
		}
		Yaw = (Player->GetActorLocation() - Where).Rotation().Yaw - MeshFrontYaw;
		TurnSpeed = FacePlayerSpeed;
	}
	else if (MeasuredSpeed > FaceWalkFrom)
	{
		Yaw = ToTarget.Rotation().Yaw - MeshFrontYaw;
		TurnSpeed = FaceWalkSpeed;
	}
	else
	{
		return;
	}
	SetActorRotation(FMath::RInterpTo(GetActorRotation(), FRotator(0, Yaw, 0), DeltaSeconds, TurnSpeed));
}
