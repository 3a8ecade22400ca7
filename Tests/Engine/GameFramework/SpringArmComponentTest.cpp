/*
 * Checks where a camera on the end of a spring arm ends up. The fixture loads the map "Empty",
 * spawns a pawn that carries boom and camera, and lets the first player controller possess it.
 * Each test then sets properties on the boom, ticks the world and reads the camera's world
 * position or rotation, from which the arm's behaviour is worked out. The numbers in the
 * expectations rest on the 500 arm length set in the pawn's constructor.
 */
#include "SpringArmComponent.h"
#include "BoxComponent.h"
#include "CameraComponent.h"
#include "Pawn.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "SceneComponent.h"
#include "TestProject.h"
#include "World.h"

#include <gtest/gtest.h>
#include <string>

// A pawn with a camera on a boom, the camera at the boom's end.
class ATestBoomPawn : public APawn
{
public:
	ATestBoomPawn()
	{
		USceneComponent* Root = CreateDefaultSubobject<USceneComponent>("Root");
		SetRootComponent(Root);
		Boom = CreateDefaultSubobject<USpringArmComponent>("Boom");
		Boom->SetupAttachment(Root);
		Boom->TargetArmLength = 500.f;
		Camera = CreateDefaultSubobject<UCameraComponent>("Camera");
		// Attached to the boom's socket, the camera sits at the arm's far end instead of at its
		// pivot, so its transform tells the tests where the arm ended.
		Camera->SetupAttachment(Boom, USpringArmComponent::SocketName);
	}

	USpringArmComponent* Boom = nullptr;
	UCameraComponent* Camera = nullptr;
};
YORL_CLASS(ATestBoomPawn, APawn, "/Script/GameFrameworkTests", "TestBoomPawn");

// A box standing in the camera's way.
class ATestBoomWall : public AActor
{
public:
	ATestBoomWall()
	{
		Box = CreateDefaultSubobject<UBoxComponent>("Box");
		// The extent is a half size: the wall is 20 thick along X and 1000 wide and high, wide
		// enough that the probe cannot miss it.
		Box->SetBoxExtent(FVector(10, 500, 500));
		SetRootComponent(Box);
	}

	UBoxComponent* Box = nullptr;
};
YORL_CLASS(ATestBoomWall, AActor, "/Script/GameFrameworkTests", "TestBoomWall");

namespace
{
std::string Text(const FVector& V)
{
	return std::to_string(V.X) + " " + std::to_string(V.Y) + " " + std::to_string(V.Z);
}

class SpringArmComponentTest : public TestProject
{
protected:
	void SetUp() override
	{
		// The base goes first, since it creates the Engine that loads the map.
		TestProject::SetUp();
		World = Engine->LoadMap("Empty");
		Player = World->GetFirstPlayerController();
		Pawn = World->SpawnActor<ATestBoomPawn>();
		// Possession ties the controller to the pawn: the boom then reads this player's control
		// rotation, and the player's camera manager views through the pawn's camera.
		Player->Possess(Pawn);
	}

	void Tick(float DeltaTime = 1.f / 60.f) { Engine->TickWorld(DeltaTime); }

	UWorld* World = nullptr;
	APlayerController* Player = nullptr;
	ATestBoomPawn* Pawn = nullptr;
};

TEST_F(SpringArmComponentTest, FollowsTheControlRotationAndTheCameraManagerLooksThroughItsEnd)
{
	Pawn->Boom->bUsePawnControlRotation = true;
	Pawn->Boom->SocketOffset = FVector(0, 70, 120);
	const FRotator Control(-10, 90, 0);
	Player->SetControlRotation(Control);
	Tick();
	// The arm runs backwards along the control rotation, and the socket offset is turned by the
	// same rotation. With pitch -10 and yaw 90, the arm gives about (0, -492.4, 86.8) and the
	// offset about (-70, 20.8, 118.2), so the camera belongs near (-70, -471.6, 205).
	const FVector Expected = -Control.Vector() * 500.0 + Control.RotateVector(FVector(0, 70, 120));
	EXPECT_TRUE(Pawn->Camera->GetComponentLocation().Equals(Expected, 1e-3))
	    << Text(Pawn->Camera->GetComponentLocation());
	EXPECT_TRUE(Pawn->Camera->GetComponentRotation().Equals(Control, 1e-3));
	// Read after the same tick, so the manager has to take its view after the boom has moved the
	// camera, not one frame late.
	EXPECT_TRUE(Player->PlayerCameraManager->GetCameraLocation().Equals(Expected, 1e-3));
	EXPECT_TRUE(Player->PlayerCameraManager->GetCameraRotation().Equals(Control, 1e-3));
}

TEST_F(SpringArmComponentTest, WithoutInheritedPitchAndRollTheArmKeepsTheParentsYawOnly)
{
	Pawn->SetActorRotation(FRotator(20, 90, 10));
	Pawn->Boom->bInheritPitch = false;
	Pawn->Boom->bInheritRoll = false;
	Pawn->Boom->SetRelativeRotation(FRotator(-9, 30, 0));
	Tick();
	// Yaw adds up, 90 from the pawn and 30 from the boom. The pawn's pitch 20 and roll 10 are
	// dropped, which leaves the boom's own -9 and 0.
	EXPECT_TRUE(Pawn->Camera->GetComponentRotation().Equals(FRotator(-9, 120, 0), 1e-3))
	    << Pawn->Camera->GetComponentRotation().Pitch << " " << Pawn->Camera->GetComponentRotation().Yaw;
}

TEST_F(SpringArmComponentTest, TheProbePullsTheArmInAgainstBlockingShapesButNotAgainstPawns)
{
	struct FCase
	{
		const char* Profile;
		double ExpectedCameraX;
	};
	// The arm points back along -X; the wall's near face is at X = -190, and the probe's sphere stops 18 before it.
	const FCase Cases[] = {{"BlockAll", -172.0}, {"Pawn", -500.0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Profile);
		ATestBoomWall* Wall = World->SpawnActor<ATestBoomWall>(FVector(-200, 0, 0));
		Wall->Box->SetCollisionProfileName(Case.Profile);
		Tick();
		EXPECT_NEAR(Pawn->Camera->GetComponentLocation().X, Case.ExpectedCameraX, 0.5);
		// Both walls stand in the same place. If the first one stayed, it would still hold the
		// camera at -172 in the "Pawn" case.
		Wall->Destroy();
	}
}

TEST_F(SpringArmComponentTest, LagEasesTheArmTowardWhereItIsWanted)
{
	Pawn->Boom->bEnableCameraLag = true;
	Pawn->Boom->bEnableCameraRotationLag = true;
	Pawn->Boom->CameraLagSpeed = 5.f;
	Pawn->Boom->CameraRotationLagSpeed = 2.5f;
	// With no earlier state to ease from, the first update snaps to the full arm. It also sets the
	// state from which the next tick eases, so it must come before the pawn moves.
	Tick(0.1f);
	EXPECT_NEAR(Pawn->Camera->GetComponentLocation().X, -500.0, 1e-3) << "the first update starts where it is wanted";

	Pawn->SetActorLocationAndRotation(FVector(100, 0, 0), FRotator(0, 90, 0));
	Tick(0.1f);
	// Half of the move (5 × 0.1) and a quarter of the turn (2.5 × 0.1).
	const FRotator Rotation(0, 22.5, 0);
	// The lag works on the pivot and the rotation, not on the camera's end point: the arm keeps
	// its full 500 behind the eased rotation. That puts the camera near (-411.9, -191.3, 0).
	const FVector Expected = FVector(50, 0, 0) - Rotation.Vector() * 500.0;
	EXPECT_TRUE(Pawn->Camera->GetComponentLocation().Equals(Expected, 1e-3))
	    << Text(Pawn->Camera->GetComponentLocation());
	EXPECT_TRUE(Pawn->Camera->GetComponentRotation().Equals(Rotation, 1e-3));
}
} // namespace
