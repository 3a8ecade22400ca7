/*
 * Checks a puppet actor in a small playing world: the look it takes, its glide, the ground under
 * it, its states, its flinch and its death. The fixture writes looks into a temporary project and
 * begins play. A helper then spawns puppets, and the tests either call them directly or tick the
 * world with a chosen step before reading their public fields. Expected motion follows one
 * pattern, a share of rate times dt capped at 1, so the figures can be worked out by hand. The
 * shipped-content test builds a world of its own because it measures a real model.
 */
#include "Pawns/YorlNpc.h"
#include "../../Engine/Core/TemporaryProject.h"
#include "BoxComponent.h"
#include "CapsuleComponent.h"
#include "ObjectMacros.h"
#include "Pawn.h"
#include "Pawns/YorlAnim.h"
#include "PlatformTime.h"
#include "PlayerController.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "World.h"
#include "YorlPuppetFixture.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// At this step the easing shares stay below 1 (7/60, 8/60 and 6/60), so a tick shows part of a
// move and not its end.
constexpr float Frame = 1.f / 60.f;

// A player's pawn that stands where it is put.
class APuppetTestPawn : public APawn
{
public:
	// An actor's location is that of its root component, so without one the pawn could not stand
	// where it is spawned.
	APuppetTestPawn() { SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root")); }
};

// A playing world and a content folder with these looks, each a mesh reaching from Z 10 to 110 cm (bounds origin
// Z 60, extent Z 50) and its six animations: "puppet-civ" (a person), "spirit_lanternmoth" (a listed creature of
// 80 cm) and "dino_puppet" (a beast of no listed height); and "puppet-flat", a mesh of 2 cm from Z 0, without
// animations.
class YorlNpcTest : public testing::Test
{
protected:
	// The looks are written before a puppet can ask for them. Project is declared above World and
	// is therefore constructed first, so its folder is there for the writes.
	YorlNpcTest()
	{
		PuppetFixture::WriteLook(Project.Path(), "People", "puppet-civ", 10, 110, true);
		PuppetFixture::WriteLook(Project.Path(), "Creatures", "spirit_lanternmoth", 10, 110, true);
		PuppetFixture::WriteLook(Project.Path(), "Creatures", "dino_puppet", 10, 110, true);
		PuppetFixture::WriteLook(Project.Path(), "People", "puppet-flat", 0, 2, false);
		World->BeginPlay();
	}
	// Ends and collects the world so its actors do not live on into the next test. Project is
	// destroyed after this body, so the content folder outlasts the world.
	~YorlNpcTest() override
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}

	// The snap makes At both the position and the target, so the puppet has no distance to glide
	// until a test sets a new target. A null Look skips SetLook and leaves a puppet without an
	// animation instance.
	AYorlNpc* Spawn(const char* Look = "puppet-civ", const FVector& At = FVector::ZeroVector)
	{
		AYorlNpc* Npc = World->SpawnActor<AYorlNpc>(At);
		Npc->SetTarget(At, true);
		if (Look)
		{
			Npc->SetLook(Look);
		}
		return Npc;
	}
	// The first player controller, possessing a pawn at At.
	APawn* AddPlayer(const FVector& At)
	{
		APlayerController* Player = World->SpawnActor<APlayerController>();
		APawn* Pawn = World->SpawnActor<APuppetTestPawn>(At);
		Player->Possess(Pawn);
		return Pawn;
	}
	// A world-static block whose top lies at TopZ under the origin.
	UBoxComponent* AddGround(double TopZ)
	{
		UBoxComponent* Ground = NewObject<UBoxComponent>(World->SpawnActor<AActor>(), nullptr, "Ground");
		Ground->SetBoxExtent(FVector(1000, 1000, 50));
		// The extent is a half height, so the centre lies 50 cm under the top: a TopZ of 50 puts
		// the centre at 0 and the block from -50 to 50.
		Ground->SetWorldLocation(FVector(0, 0, TopZ - 50));
		Ground->RegisterComponent();
		return Ground;
	}
	void Advance(float Seconds, float Step)
	{
		// Rounds instead of truncating, since a float quotient just under a whole number would
		// lose a tick. 8.5 s in steps of 0.5 s gives 17 ticks.
		for (int32 Ticks = static_cast<int32>(std::lround(Seconds / Step)); Ticks > 0; --Ticks)
		{
			World->Tick(Step);
		}
	}

	FTemporaryProject Project;
	UWorld* World = NewObject<UWorld>();
};

// The fixture mesh is 100 cm high, so the scale is the wanted height over 100: 1.9 for a person of
// 190 cm, 0.8 for the moth of 80 cm. Stride speeds grow with the square root of the height
// relative to 190 cm, so the moth's walk reference is 260 * 0.649, about 169.
TEST_F(YorlNpcTest, LookScalesTheBodyToItsHeightAndStandsItOnTheOrigin)
{
	struct FCase
	{
		const char* Look;
		float Scale;
		float Stride;
		bool bAnimated;
	};
	const FCase Cases[] = {
	    {"puppet-civ", 1.9f, 1.f, true},
	    {"spirit_lanternmoth", 0.8f, static_cast<float>(std::sqrt(80.0 / 190.0)), true},
	    {"puppet-flat", 1.f, 1.f, false}, // bounds 1 cm high or less: not scaled
	};
	for (const FCase& Case : Cases)
	{
		const AYorlNpc* Npc = Spawn(Case.Look);
		ASSERT_NE(Npc->Body->GetSkeletalMeshAsset(), nullptr) << Case.Look;
		const FBoxSphereBounds Bounds = Npc->Body->GetSkeletalMeshAsset()->GetImportedBounds();
		EXPECT_FLOAT_EQ(Npc->Body->GetRelativeScale3D().Z, Case.Scale) << Case.Look;
		// Origin minus extent is the mesh's lowest point, 10 cm here. At scale 1.9 the body must
		// hang 19 cm below the actor's origin for the feet to touch it.
		EXPECT_NEAR(Npc->Body->GetRelativeLocation().Z, -(Bounds.Origin.Z - Bounds.BoxExtent.Z) * Case.Scale, 1e-4)
		    << Case.Look;
		// The instance exists even for the look without clips; there only the sequence pointers
		// are null.
		ASSERT_NE(Npc->Anim, nullptr) << Case.Look;
		EXPECT_EQ(Npc->Anim, Npc->Body->GetAnimInstance());
		EXPECT_FLOAT_EQ(Npc->Anim->WalkRef, 260.f * Case.Stride) << Case.Look;
		EXPECT_FLOAT_EQ(Npc->Anim->RunRef, 600.f * Case.Stride) << Case.Look;
		EXPECT_EQ(Npc->Idle != nullptr, Case.bAnimated) << Case.Look;
		EXPECT_EQ(Npc->AimPistol != nullptr, Case.bAnimated) << Case.Look;
		EXPECT_EQ(Npc->Anim->Idle, Npc->Idle);
		EXPECT_EQ(Npc->Anim->Walk, Npc->Walk);
		EXPECT_EQ(Npc->Anim->Run, Npc->Run);
	}
	// Pins the mesh bounds the figures above rest on, so a changed fixture is told apart from a
	// changed puppet.
	const FBoxSphereBounds Civ = Spawn("puppet-civ")->Body->GetSkeletalMeshAsset()->GetImportedBounds();
	EXPECT_NEAR(Civ.Origin.Z, 60, 1e-3) << "the fixture mesh";
	EXPECT_NEAR(Civ.BoxExtent.Z, 50, 1e-3) << "the fixture mesh";
}

TEST_F(YorlNpcTest, SameLookInAnotherCaseReloadsNothingAndAMissingMeshKeepsTheBody)
{
	AYorlNpc* Npc = Spawn("puppet-civ");
	UYorlAnim* Anim = Npc->Anim;
	USkeletalMesh* Mesh = Npc->Body->GetSkeletalMeshAsset();
	// A scale of 3 serves as a marker: loading the look again would set it back to 1.9.
	Npc->Body->SetRelativeScale3D(FVector(3));
	Npc->SetLook("PUPPET-CIV");
	EXPECT_EQ(Npc->Look, "puppet-civ");
	EXPECT_FLOAT_EQ(Npc->Body->GetRelativeScale3D().Z, 3.f);

	// A name without files changes only Look. Mesh, animation instance, clips and the marker scale
	// all stay as they were.
	Npc->SetLook("nobody-of-that-look");
	EXPECT_EQ(Npc->Look, "nobody-of-that-look") << "the look is taken, so it is not tried again";
	EXPECT_EQ(Npc->Body->GetSkeletalMeshAsset(), Mesh);
	EXPECT_EQ(Npc->Anim, Anim);
	EXPECT_NE(Npc->Idle, nullptr);
	EXPECT_FLOAT_EQ(Npc->Body->GetRelativeScale3D().Z, 3.f);
}

// Measures the standing result and not a fixed scale, as the shipped mesh's own bounds are not
// written down here. The height is twice the extent times the scale.
TEST(YorlNpcShippedTest, RexStandsItsHeightAndStridesLonger)
{
	const FTemporaryProject Project(FTemporaryProject::EContent::Shipped);
	UWorld* World = NewObject<UWorld>();
	World->BeginPlay();
	AYorlNpc* Rex = World->SpawnActor<AYorlNpc>();
	Rex->SetLook("dino_rex");
	ASSERT_NE(Rex->Body->GetSkeletalMeshAsset(), nullptr);
	ASSERT_NE(Rex->Anim, nullptr);
	const FBoxSphereBounds Bounds = Rex->Body->GetSkeletalMeshAsset()->GetImportedBounds();
	const double Scale = Rex->Body->GetRelativeScale3D().Z;
	EXPECT_NEAR(2 * Bounds.BoxExtent.Z * Scale, 520, 1e-3) << "standing height";
	EXPECT_NEAR((Bounds.Origin.Z - Bounds.BoxExtent.Z) * Scale + Rex->Body->GetRelativeLocation().Z, 0, 1e-3)
	    << "its feet on the actor's origin";
	// The square root of 520 / 190 is about 1.654, giving a walk reference near 430 and a run
	// reference near 993.
	EXPECT_FLOAT_EQ(Rex->Anim->WalkRef, 260.f * static_cast<float>(std::sqrt(520.0 / 190.0)));
	EXPECT_FLOAT_EQ(Rex->Anim->RunRef, 600.f * static_cast<float>(std::sqrt(520.0 / 190.0)));
	EXPECT_NE(Rex->Walk, nullptr);
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	CollectGarbage();
}

// A tick covers min(7 dt, 1) of the way: at 1/60 s that is 175 of 1500 cm, while at 0.5 s the
// share of 3.5 is capped and the puppet arrives without overshooting. The 2500 cm case goes the
// whole way even in a short tick.
TEST_F(YorlNpcTest, GlidesToItsTargetAndJumpsWhenFar)
{
	struct FCase
	{
		const char* Name;
		double Distance;
		float Step;
		double Moved;
	};
	const FCase Cases[] = {
	    {"far: jumps", 2500, Frame, 2500},
	    {"near: 7 dt of the way", 1500, Frame, 1500 * 7.0 / 60.0},
	    {"near with a long step: all the way", 1500, 0.5f, 1500},
	};
	for (const FCase& Case : Cases)
	{
		AYorlNpc* Npc = Spawn();
		Npc->SetTarget(FVector(Case.Distance, 0, 0), false);
		World->Tick(Case.Step);
		EXPECT_NEAR(Npc->GetActorLocation().X, Case.Moved, 1e-2) << Case.Name;
		// Speed is itself eased, at rate 6, toward distance over time. The near case measures 175
		// cm in 1/60 s, or 10500 cm/s, and a tenth of that, 1050, is reached in the first tick.
		const float Measured = static_cast<float>(Case.Moved) / Case.Step;
		EXPECT_NEAR(Npc->Speed, FMath::Min(6.f * Case.Step, 1.f) * Measured, 1e-2 * Measured) << Case.Name;
		EXPECT_EQ(Npc->Anim->Speed, Npc->Speed) << Case.Name;
		// Walking along +X, the puppet turns toward yaw -90 at speed 8.
		EXPECT_NEAR(Npc->GetActorRotation().Yaw, -90.0 * FMath::Min(8.f * Case.Step, 1.f), 1e-3) << Case.Name;
		Npc->Destroy();
	}
}

TEST_F(YorlNpcTest, GroundIsProbedEveryFewTenthsAndEasedTo)
{
	// A sixteenth is exact in binary, so the probe times add up without rounding, and 12 * Step is
	// 0.75.
	constexpr float Step = 1.f / 16.f;
	// Shapes keep a small collision margin round them.
	constexpr float Margin = 0.01f;
	UBoxComponent* Ground = AddGround(50);
	AYorlNpc* Npc = Spawn();
	World->Tick(Step);
	EXPECT_NEAR(Npc->GroundZ, 50.f, Margin) << "the first tick probes";
	EXPECT_NEAR(Npc->GetActorLocation().Z, 0.75 * Npc->GroundZ, 1e-4) << "eased by 12 dt";

	Ground->SetWorldLocation(FVector(0, 0, 30));
	// Six ticks after the first probe make 0.375 s, just short of the interval; the seventh brings
	// 0.4375 s. The block now tops out at 80, so the old value of 50 proves that no probe ran.
	Advance(6 * Step, Step);
	EXPECT_NEAR(Npc->GroundZ, 50.f, Margin) << "not probed again within 0.4 s";
	World->Tick(Step);
	EXPECT_NEAR(Npc->GroundZ, 80.f, Margin) << "probed after 0.4375 s";

	Ground->SetWorldLocation(FVector(0, 0, -50));
	Npc->SetTarget(FVector(100, 0, 0), true);
	EXPECT_EQ(Npc->GetActorLocation().X, 100) << "snapped";
	World->Tick(Step);
	EXPECT_NEAR(Npc->GroundZ, 0.f, Margin) << "a snap probes on the next tick";

	// Keeps the probed value and not a plain 0, because the collision margin may shift it
	// slightly.
	const float LastGround = Npc->GroundZ;
	Ground->SetWorldLocation(FVector(0, 0, -10000));
	Advance(1.f, Step);
	EXPECT_EQ(Npc->GroundZ, LastGround) << "nothing hit: the last ground stays";
	EXPECT_NEAR(Npc->GetActorLocation().Z, LastGround, 1e-3);
}

TEST_F(YorlNpcTest, OnlyBystandersChatterAndAtMostEveryNineSeconds)
{
	struct FCase
	{
		const char* Role;
		bool bChatters;
	};
	const FCase Cases[] = {{"", true}, {"civilian", true}, {"cop", false}, {"gang", false}, {"guard", false}};
	// Moves the world clock off 0 first. Otherwise a SpeechAt set to the current time would look
	// the same as one never set.
	Advance(10.f, 0.5f);
	for (const FCase& Case : Cases)
	{
		AYorlNpc* Npc = Spawn();
		Npc->Role = Case.Role;
		Npc->SetState("look");
		EXPECT_EQ(!Npc->Speech.IsEmpty(), Case.bChatters) << Case.Role;
		EXPECT_EQ(Npc->SpeechAt, Case.bChatters ? World->GetTimeSeconds() : 0.0) << Case.Role;
	}

	AYorlNpc* Npc = Spawn();
	Npc->SetState("look");
	const double FirstAt = Npc->SpeechAt;
	// Replaces the spoken line with a marker, so a newly chosen line shows as a change even if it
	// equals the first one.
	Npc->Speech = "the first line";
	Advance(8.5f, 0.5f);
	// The state has to be left before it is entered again, because setting an unchanged state does
	// nothing. The first try comes after 8.5 s, the second after 9.5 s.
	Npc->SetState("");
	Npc->SetState("LOOK");
	EXPECT_EQ(Npc->Speech, "the first line") << "within 9 s";
	EXPECT_EQ(Npc->SpeechAt, FirstAt);
	Advance(1.f, 0.5f);
	Npc->SetState("");
	Npc->SetState("look");
	EXPECT_NE(Npc->Speech, "the first line") << "after 9 s";
	EXPECT_EQ(Npc->SpeechAt, World->GetTimeSeconds());
}

TEST_F(YorlNpcTest, AimAndFireHoldThePistolAndFireShootsOncePerChange)
{
	AYorlNpc* Npc = Spawn();
	UYorlAnim* Anim = Npc->Anim;
	Npc->SetState("aim");
	EXPECT_EQ(Anim->Hold, Npc->AimPistol);
	EXPECT_EQ(Anim->OneShotCount, 0);
	Npc->SetState("fire");
	EXPECT_EQ(Anim->Hold, Npc->AimPistol);
	EXPECT_EQ(Anim->OneShotCount, 1);
	EXPECT_EQ(Anim->OneShot, Npc->ShootPistol);
	EXPECT_TRUE(Anim->bOneShotUpperBody);
	EXPECT_EQ(Anim->OneShotRate, 1.f);
	// State names compare without regard to case, so this is the same state and must not fire a
	// second shot.
	Npc->SetState("FIRE");
	EXPECT_EQ(Anim->OneShotCount, 1) << "an unchanged state does nothing";
	Npc->SetState("look");
	EXPECT_EQ(Anim->Hold, nullptr);
	EXPECT_EQ(Npc->Knock, FVector::ZeroVector);

	AYorlNpc* Faceless = Spawn(nullptr);
	Faceless->SetState("aim");
	EXPECT_EQ(Faceless->State, "") << "without an animation instance the state is not taken";
}

TEST_F(YorlNpcTest, BeastsLungeAtThePlayerInsteadOfShooting)
{
	AYorlNpc* Alone = Spawn("dino_puppet");
	Alone->SetState("fire");
	EXPECT_EQ(Alone->Knock, FVector::ZeroVector) << "no player: no lunge";

	// The player is added only after the lone beast has fired, as the lunge needs someone to aim
	// at.
	AddPlayer(FVector(0, 1000, 0));
	AYorlNpc* Beast = Spawn("dino_puppet");
	Beast->SetState("aim");
	EXPECT_EQ(Beast->Anim->Hold, nullptr) << "a beast holds no pistol";
	Beast->SetState("fire");
	EXPECT_EQ(Beast->Anim->Hold, nullptr);
	EXPECT_EQ(Beast->Anim->OneShotCount, 0);
	EXPECT_TRUE(Beast->Knock.Equals(FVector(0, 420, 0), 1e-6));
	World->Tick(Frame);
	// The tick moves by the knock as it was before decaying: 420 / 60 is 7 cm, and afterwards 378
	// of the 420 is left.
	EXPECT_NEAR(Beast->GetActorLocation().Y, 420.0 * Frame, 1e-4) << "the lunge carries it";
	EXPECT_NEAR(Beast->Knock.Y, 420.0 * (1 - 6.0 * Frame), 1e-3) << "and decays at speed 6";
}

TEST_F(YorlNpcTest, PuppetInAStateTurnsTowardThePlayer)
{
	AYorlNpc* Npc = Spawn();
	Npc->SetState("look");
	World->Tick(Frame);
	EXPECT_EQ(Npc->GetActorRotation().Yaw, 0.0) << "no player: no turn";

	AddPlayer(FVector(-1000, 0, 0));
	// Rate 10 over 0.05 s turns half of the way, so the yaw goes from 0 to 45.
	World->Tick(0.05f);
	// The player lies at yaw 180, so the mesh's front turns toward 90 at speed 10.
	EXPECT_NEAR(Npc->GetActorRotation().Yaw, 90.0 * 0.5, 1e-3);
}

TEST_F(YorlNpcTest, FlinchNotesTheHitPlaysItShoutsByRoleAndIsKnockedBack)
{
	struct FCase
	{
		const char* Role;
		FVector HitFrom;
		const char* Shout; // null: any line of the civilian shouts
		bool bShouts;
		FVector Knock;
	};
	// The knock is 260 cm/s straight away from HitFrom, flat and regardless of distance: a hit 40
	// cm up adds no height, and one 5 cm away pushes as hard as one at 100. A zero HitFrom means
	// no direction and gives no knock.
	const FCase Cases[] = {
	    {"civilian", FVector(-100, 0, 40), nullptr, true, FVector(260, 0, 0)},
	    {"", FVector(0, -5, 0), nullptr, true, FVector(0, 260, 0)},
	    {"cop", FVector::ZeroVector, "ASSAULTING AN OFFICER!", true, FVector::ZeroVector},
	    {"gang", FVector(100, 0, 0), "", false, FVector(-260, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		AYorlNpc* Npc = Spawn();
		Npc->Role = Case.Role;
		// LastHitAt is on the platform clock, not the world's, so it is bracketed by two readings.
		const double Before = FPlatformTime::Seconds();
		Npc->Flinch(Case.HitFrom);
		EXPECT_GE(Npc->LastHitAt, Before) << Case.Role;
		EXPECT_LE(Npc->LastHitAt, FPlatformTime::Seconds()) << Case.Role;
		EXPECT_EQ(Npc->Anim->OneShot, Npc->Hit) << Case.Role;
		EXPECT_FLOAT_EQ(Npc->Anim->OneShotRate, 1.2f) << Case.Role;
		EXPECT_TRUE(Npc->Anim->bOneShotUpperBody) << Case.Role;
		EXPECT_EQ(!Npc->Speech.IsEmpty(), Case.bShouts) << Case.Role;
		if (Case.Shout)
		{
			EXPECT_EQ(Npc->Speech, Case.Shout) << Case.Role;
		}
		EXPECT_TRUE(Npc->Knock.Equals(Case.Knock, 1e-6)) << Case.Role;
	}

	AYorlNpc* Npc = Spawn();
	Npc->Flinch(FVector(-100, 0, 0));
	// 260 * 0.1 s moves it 26 cm; the knock then keeps 1 - 6 * 0.1 of itself, which is 104.
	World->Tick(0.1f);
	EXPECT_NEAR(Npc->GetActorLocation().X, 26.0, 1e-4) << "knocked back";
	EXPECT_NEAR(Npc->Knock.X, 260.0 * 0.4, 1e-3) << "decaying at speed 6";
	EXPECT_NEAR(Npc->Speed, 0.f, 1e-3) << "the knock does not count as walking";
}

TEST_F(YorlNpcTest, DieThrowsTheRagdollOnceAndTheBodyGoesAfterNineSeconds)
{
	struct FCase
	{
		const char* Name;
		double Yaw;
		FVector HitFrom;
		float Force;
		FVector Impulse;
	};
	// The throw is 520 sideways and 260 up, times Force. A zero HitFrom throws to the puppet's own
	// left, which is -Y at yaw 0 and +X at yaw 90. The hit from 300 cm up leaves the upward part
	// unchanged.
	const FCase Cases[] = {
	    {"no direction: to its left", 0, FVector::ZeroVector, 1, FVector(0, -520, 260)},
	    {"no direction, turned a quarter", 90, FVector::ZeroVector, 1, FVector(520, 0, 260)},
	    {"away from the hit, twice the force", 0, FVector(-100, 0, 300), 2, FVector(1040, 0, 520)},
	};
	for (const FCase& Case : Cases)
	{
		AYorlNpc* Npc = Spawn();
		Npc->SetActorRotation(FRotator(0, Case.Yaw, 0));
		Npc->Die(Case.HitFrom, Case.Force);
		EXPECT_TRUE(Npc->bDead);
		EXPECT_FALSE(Npc->IsActorTickEnabled()) << Case.Name;
		EXPECT_EQ(Npc->Bump->GetCollisionEnabled(), ECollisionEnabled::NoCollision) << Case.Name;
		EXPECT_EQ(Npc->Body->GetCollisionProfileName(), FName("Ragdoll")) << Case.Name;
		EXPECT_EQ(Npc->Body->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics) << Case.Name;
		EXPECT_TRUE(Npc->Body->IsSimulatingPhysics()) << Case.Name;
		EXPECT_EQ(Npc->Body->GetPhysicsBlendWeight(), 1.f) << Case.Name;
		// Taking the impulses also empties the list, so a second throw by the repeated Die below
		// would show up there.
		const TArray<FSkeletalBodyImpulse> Impulses = Npc->Body->TakePendingImpulses();
		ASSERT_EQ(Impulses.Num(), 1) << Case.Name;
		EXPECT_TRUE(Impulses[0].Impulse.Equals(Case.Impulse, 1e-6)) << Case.Name;
		EXPECT_TRUE(Impulses[0].bVelChange);
		EXPECT_TRUE(Impulses[0].bIncludeSelf);
		EXPECT_TRUE(Impulses[0].BoneName.IsNone());
		EXPECT_FLOAT_EQ(Npc->GetLifeSpan(), 9.f) << Case.Name;

		Npc->Die(FVector(0, 100, 0), 1);
		EXPECT_TRUE(Npc->Body->TakePendingImpulses().IsEmpty()) << "only once";
	}

	AYorlNpc* Npc = Spawn();
	Npc->SetTarget(FVector(500, 0, 0), false);
	Npc->Die(FVector::ZeroVector, 1);
	// A weak pointer can still be asked once the life span of 9 s has run out, when the raw one
	// must no longer be used.
	const TWeakObjectPtr<AYorlNpc> Body(Npc);
	Advance(8.5f, 0.5f);
	ASSERT_TRUE(Body.IsValid());
	EXPECT_EQ(Npc->GetActorLocation().X, 0.0) << "a dead puppet glides no more";
	Advance(1.f, 0.5f);
	EXPECT_FALSE(Body.IsValid());
}
} // namespace

YORL_CLASS(APuppetTestPawn, APawn, "/Script/VellicorHDTests", "PuppetTestPawn");
