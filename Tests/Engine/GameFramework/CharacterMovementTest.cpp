/*
 * Walks, drops and jumps a character through a small physics world made of boxes, and checks where
 * it ends up and how fast it moves. SetUp starts the world with a floor and one controller,
 * SpawnCharacter adds a tuned character, and Run gives it input and ticks the world in fixed
 * steps. Expected values are worked out from that tuning, so a changed speed, gravity or capsule
 * size also changes what the tests must expect. Looping tests destroy their character and
 * obstacles after each case, because the cases share one world and one controller.
 */
#include "BoxComponent.h"
#include "CapsuleComponent.h"
#include "Character.h"
#include "CharacterMovementComponent.h"
#include "Controller.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;
// The capsule's centre is the actor's location, so the feet are this far below it.
constexpr double HalfHeight = 96.0;
// Sweeps stop 0.1 cm short of a contact; Bullet adds a little more.
constexpr double RestTolerance = 0.5;
const FVector Forward(1, 0, 0);

// A playing world with a floor whose top is at Z 0, and a possessed character tuned as the player's.
class CharacterMovementTest : public testing::Test
{
protected:
	void SetUp() override
	{
		World = NewObject<UWorld>();
		World->BeginPlay();
		// Centre and half-size: 50 below and 50 thick each way puts the top at exactly 0.
		AddBox(FVector(0, 0, -50), FVector(5000, 5000, 50));
		Controller = World->SpawnActor<AController>();
	}
	void TearDown() override
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}

	UBoxComponent* AddBox(const FVector& Center, const FVector& Extent, const FRotator& Rotation = FRotator::ZeroRotator)
	{
		// Each box gets an actor of its own, so a test can remove an obstacle through GetOwner
		// without touching the floor.
		auto* Box = NewObject<UBoxComponent>(World->SpawnActor<AActor>(), nullptr, "Box");
		Box->SetBoxExtent(Extent);
		Box->SetWorldLocationAndRotation(Center, Rotation);
		// Registered last, so the box enters the world with its final size and place.
		Box->RegisterComponent();
		return Box;
	}

	// Stands the character with its feet at Feet; possessed unless told otherwise.
	ACharacter* SpawnCharacter(const FVector& Feet, bool bPossessed = true)
	{
		// The extra 0.1 cm keeps the capsule from starting in contact with the ground: feet at 0
		// put the centre at 96.1.
		ACharacter* Made = World->SpawnActor<ACharacter>(Feet + FVector(0, 0, HalfHeight + 0.1));
		Made->GetCapsuleComponent()->SetCapsuleSize(38, HalfHeight);
		UCharacterMovementComponent& Movement = *Made->GetCharacterMovement();
		Movement.GravityScale = 1.6f;
		Movement.JumpZVelocity = 700;
		Movement.MaxWalkSpeed = 420;
		Movement.MaxAcceleration = 2600;
		Movement.BrakingDecelerationWalking = 2600;
		Movement.GroundFriction = 9;
		Movement.BrakingFriction = 6;
		Movement.bUseSeparateBrakingFriction = true;
		Movement.AirControl = 0.55f;
		Movement.RotationRate = FRotator(0, 720, 0);
		if (bPossessed)
		{
			Controller->Possess(Made);
		}
		return Made;
	}

	// Runs the world for Seconds, giving Input every frame.
	void Run(ACharacter& Character, double Seconds, const FVector& Input = FVector::ZeroVector)
	{
		// Rounded because the quotient can fall just short of a whole number: 0.1 s comes to
		// slightly under 6 frames, which truncation would make 5.
		for (int32 Frame = 0; Frame < FMath::RoundToInt(Seconds / FrameSeconds); ++Frame)
		{
			// Given before each tick so that the tick uses it; one call would not last for the
			// whole run.
			Character.AddMovementInput(Input);
			World->Tick(FrameSeconds);
		}
	}

	static double FeetZ(const ACharacter& Character) { return Character.GetActorLocation().Z - HalfHeight; }

	UWorld* World = nullptr;
	AController* Controller = nullptr;
};

TEST_F(CharacterMovementTest, WalkingSpeedsUpToMaxWalkSpeedAndBrakesToRest)
{
	for (const float MaxWalkSpeed : {420.f, 760.f, 300.f})
	{
		SCOPED_TRACE(MaxWalkSpeed);
		ACharacter* Character = SpawnCharacter(FVector::ZeroVector);
		UCharacterMovementComponent& Movement = *Character->GetCharacterMovement();
		Movement.MaxWalkSpeed = MaxWalkSpeed;

		// Six frames at 2600 cm/s² give at most 260 cm/s, which is below even the slowest limit of
		// 300.
		Run(*Character, 0.1, Forward);
		EXPECT_GT(Movement.Velocity.X, 100);
		EXPECT_LT(Movement.Velocity.X, MaxWalkSpeed);
		Run(*Character, 0.5, Forward * 2);
		EXPECT_NEAR(Movement.Velocity.X, MaxWalkSpeed, 1e-3) << "the input is taken at most 1 long";
		EXPECT_NEAR(Movement.Velocity.Y, 0, 1e-6);
		EXPECT_TRUE(Movement.IsMovingOnGround());
		EXPECT_NEAR(FeetZ(*Character), 0, RestTolerance);
		// The recorded input keeps its full length of 2, although the movement uses no more than
		// 1.
		EXPECT_EQ(Character->GetLastMovementInputVector(), Forward * 2);

		const double Before = Character->GetActorLocation().X;
		Run(*Character, 1.0);
		EXPECT_EQ(Character->GetLastMovementInputVector(), FVector::ZeroVector);
		// Exactly zero, not merely small, so that the character cannot creep; the further run
		// below checks the same on its position.
		EXPECT_EQ(Movement.Velocity, FVector::ZeroVector);
		const FVector Rest = Character->GetActorLocation();
		// At 420 cm/s this allows 84 cm.
		EXPECT_LT(Rest.X - Before, MaxWalkSpeed * 0.2) << "braking stops it within a fifth of a second";
		Run(*Character, 0.2);
		EXPECT_EQ(Character->GetActorLocation(), Rest);
		Character->Destroy();
	}
}

TEST_F(CharacterMovementTest, AJumpRisesToItsApexAndLandsWhereItStarted)
{
	ACharacter* Character = SpawnCharacter(FVector::ZeroVector);
	UCharacterMovementComponent& Movement = *Character->GetCharacterMovement();
	// Lets the character settle on the floor, since it is spawned slightly above it and a jump has
	// to start from the ground.
	Run(*Character, 0.1);
	Character->Jump();
	double Apex = 0.0;
	double Airborne = 0.0;
	// Frame 0 is let through because the character still stands on the ground until the first tick
	// carries out the jump. The limit of 120 frames, 2 seconds, ends the loop if it never lands.
	for (int32 Frame = 0; Frame < 120 && (Frame == 0 || !Movement.IsMovingOnGround()); ++Frame)
	{
		// Half a second in, just past the apex at 700 / 1568 = 0.446 s. A second jump here would
		// raise the apex or lengthen the flight.
		if (Frame == 30)
		{
			Character->Jump();
		}
		Run(*Character, FrameSeconds);
		Apex = FMath::Max(Apex, FeetZ(*Character));
		Airborne += FrameSeconds;
	}
	// v² / 2g and 2v / g with v = 700 cm/s and g = 980 x 1.6 cm/s²: no second jump in the air.
	EXPECT_NEAR(Apex, 156.25, 0.5);
	// About 53.6 frames; landing is noticed only at the end of a tick, hence the margin of two
	// frames.
	EXPECT_NEAR(Airborne, 0.893, 2 * FrameSeconds);
	EXPECT_TRUE(Movement.IsMovingOnGround());
	EXPECT_NEAR(FeetZ(*Character), 0, RestTolerance);
	EXPECT_EQ(Movement.Velocity.Z, 0);
}

TEST_F(CharacterMovementTest, OnlyAFloorOfUpToAboutFortyFiveDegreesHoldsTheCharacter)
{
	struct FCase
	{
		double SlopeDegrees;
		bool bWalkable;
	};
	for (const FCase Case : {FCase{30, true}, FCase{60, false}})
	{
		SCOPED_TRACE(Case.SlopeDegrees);
		// A slope rising toward +X, its surface passing 500 cm above (2000, 0).
		const double Radians = FMath::DegreesToRadians(Case.SlopeDegrees);
		// The box is 50 thick from centre to surface, which is 50 / cos measured straight up. At
		// 30 degrees that is 57.7, so the centre lies at 442.3; at 60 degrees it is 100 and the
		// centre lies at 400.
		UBoxComponent* Slope = AddBox(FVector(2000, 0, 500 - 50 / std::cos(Radians)), FVector(1500, 500, 50),
		                              FRotator(Case.SlopeDegrees, 0, 0));
		ACharacter* Character = SpawnCharacter(FVector(2000, 0, 600));
		UCharacterMovementComponent& Movement = *Character->GetCharacterMovement();
		Run(*Character, 0.5);
		// Taken after the drop onto the slope, so the second half second shows only whether the
		// character rests or slides.
		const FVector Settled = Character->GetActorLocation();
		Run(*Character, 0.5);
		EXPECT_EQ(Movement.IsMovingOnGround(), Case.bWalkable);
		if (Case.bWalkable)
		{
			EXPECT_NEAR(Character->GetActorLocation().X, Settled.X, 0.01) << "stands still on the slope";
			EXPECT_NEAR(Character->GetActorLocation().Z, Settled.Z, 0.01);
			Run(*Character, 1.0, Forward);
			EXPECT_TRUE(Movement.IsMovingOnGround());
			EXPECT_GT(Character->GetActorLocation().X, Settled.X + 300) << "walks up the slope";
			// The height gained must match the slope: 300 cm forward at 30 degrees is about 173 cm
			// up, so hopping or sinking in would show.
			EXPECT_NEAR(Character->GetActorLocation().Z - Settled.Z,
			            (Character->GetActorLocation().X - Settled.X) * std::tan(Radians), 1.0);
		}
		else
		{
			EXPECT_LT(Character->GetActorLocation().X, Settled.X - 50) << "slides down the slope";
			EXPECT_LT(Character->GetActorLocation().Z, Settled.Z - 50);
		}
		Character->Destroy();
		Slope->GetOwner()->Destroy();
	}
}

TEST_F(CharacterMovementTest, AStepUpToAboutFortyFiveCentimetresIsClimbed)
{
	struct FCase
	{
		double Height;
		bool bClimbed;
	};
	for (const FCase Case : {FCase{40, true}, FCase{60, false}})
	{
		SCOPED_TRACE(Case.Height);
		// The step's face at X 200.
		AActor* Step = AddBox(FVector(700, 0, Case.Height / 2), FVector(500, 500, Case.Height / 2))->GetOwner();
		ACharacter* Character = SpawnCharacter(FVector::ZeroVector);
		UCharacterMovementComponent& Movement = *Character->GetCharacterMovement();
		// Long enough to reach the face and go well beyond: 1.5 s at 420 cm/s is up to 630 cm.
		Run(*Character, 1.5, Forward);
		EXPECT_TRUE(Movement.IsMovingOnGround());
		if (Case.bClimbed)
		{
			EXPECT_GT(Character->GetActorLocation().X, 400);
			EXPECT_NEAR(FeetZ(*Character), Case.Height, RestTolerance);
		}
		else
		{
			// The capsule's radius is 38, so its centre stops that far before the face, at 162.
			EXPECT_NEAR(Character->GetActorLocation().X, 200 - 38, RestTolerance);
			EXPECT_NEAR(FeetZ(*Character), 0, RestTolerance);
		}
		Character->Destroy();
		Step->Destroy();
	}
}

TEST_F(CharacterMovementTest, WalkingIntoAWallAtAnAngleSlidesAlongIt)
{
	// A wall whose face is at X 300.
	AddBox(FVector(400, 0, 200), FVector(100, 5000, 200));
	ACharacter* Character = SpawnCharacter(FVector::ZeroVector);
	const FVector Diagonal = FVector(1, 1, 0).GetSafeNormal();
	Run(*Character, 1.0, Diagonal);
	// The first second brings the character to the wall, so the second one measures sliding alone.
	// The part of 420 cm/s along the wall is about 297, which lies between the bounds of 250 and
	// 420.
	const FVector AtWall = Character->GetActorLocation();
	Run(*Character, 1.0, Diagonal);
	const FVector Location = Character->GetActorLocation();
	EXPECT_NEAR(Location.X, 300 - 38, RestTolerance);
	// Along the wall, never faster than the walking speed.
	EXPECT_GT(Location.Y - AtWall.Y, 250);
	EXPECT_LE(Location.Y - AtWall.Y, 420);
	EXPECT_NEAR(FeetZ(*Character), 0, RestTolerance);
}

TEST_F(CharacterMovementTest, ACharacterStartingInsideTheFloorIsPushedOutOntoIt)
{
	// The capsule's lower end starts 9.9 cm below the floor's top.
	ACharacter* Character = SpawnCharacter(FVector(0, 0, -10));
	Run(*Character, 0.2);
	EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
	EXPECT_NEAR(FeetZ(*Character), 0, RestTolerance);
}

TEST_F(CharacterMovementTest, DisabledMovementHangsInTheAirUntilWalkingAgain)
{
	ACharacter* Character = SpawnCharacter(FVector(0, 0, 500));
	UCharacterMovementComponent& Movement = *Character->GetCharacterMovement();
	// Set before movement is disabled, so that the test also shows the old velocity being dropped
	// rather than resumed later.
	Movement.Velocity = FVector(300, 0, 0);
	Movement.DisableMovement();
	const FVector Held = Character->GetActorLocation();
	Run(*Character, 0.5, Forward);
	EXPECT_EQ(Character->GetActorLocation(), Held);
	EXPECT_EQ(Movement.GetMovementMode(), MOVE_None);
	EXPECT_EQ(Movement.Velocity, FVector::ZeroVector);

	Movement.SetMovementMode(MOVE_Walking);
	// Walking mode in mid-air has to turn into a fall; 500 cm at 1568 cm/s² take about 0.8 s.
	Run(*Character, 1.0);
	EXPECT_TRUE(Movement.IsMovingOnGround());
	EXPECT_NEAR(FeetZ(*Character), 0, RestTolerance);
}

TEST_F(CharacterMovementTest, ACharacterWithoutControllerOrCollisionStaysWhereItIs)
{
	struct FCase
	{
		const char* Name;
		bool bPossessed;
		bool bCollision;
	};
	// The last case is the control: it shows that the same setup does move once both conditions
	// are met.
	for (const FCase Case : {FCase{"unpossessed", false, true}, FCase{"collision off", true, false},
	                         FCase{"possessed with collision", true, true}})
	{
		SCOPED_TRACE(Case.Name);
		// Placed in the air so that gravity alone would already give a movement away.
		ACharacter* Character = SpawnCharacter(FVector(0, 0, 500), Case.bPossessed);
		Character->SetActorEnableCollision(Case.bCollision);
		const FVector Start = Character->GetActorLocation();
		Run(*Character, 0.5, Forward);
		const bool bMoved = Character->GetActorLocation() != Start;
		EXPECT_EQ(bMoved, Case.bPossessed && Case.bCollision);
		Character->Destroy();
	}
}

TEST_F(CharacterMovementTest, YawTurnsTowardTheInputAtTheRotationRateOrFollowsTheControlYaw)
{
	ACharacter* Character = SpawnCharacter(FVector::ZeroVector);
	UCharacterMovementComponent& Movement = *Character->GetCharacterMovement();
	Movement.bOrientRotationToMovement = true;
	const FVector Left(0, 1, 0);
	// 720 degrees a second is 12 degrees a tick, so five ticks turn it by 60.
	Run(*Character, 5 * FrameSeconds, Left);
	EXPECT_NEAR(Character->GetActorRotation().Yaw, 60, 1e-3) << "720 degrees a second";
	// Time enough for 360 degrees, yet the turn must stop at the input's direction, 90.
	Run(*Character, 0.5, Left);
	EXPECT_NEAR(Character->GetActorRotation().Yaw, 90, 1e-3);
	Run(*Character, 0.5);
	EXPECT_NEAR(Character->GetActorRotation().Yaw, 90, 1e-3) << "no input, no turn";

	Character->bUseControllerRotationYaw = true;
	Controller->SetControlRotation(FRotator(-10, -135, 0));
	// A single tick is enough: the control yaw is taken at once, not at 12 degrees a tick, and
	// wins over the sideways input. The control pitch of -10 is not passed on to the character.
	Run(*Character, FrameSeconds, Left);
	EXPECT_NEAR(Character->GetActorRotation().Yaw, -135, 1e-3);
	EXPECT_NEAR(Character->GetActorRotation().Pitch, 0, 1e-6);
}
} // namespace
