/*
 * Checks what loading a level makes of its game mode: which classes are spawned, where the pawn
 * stands and whether it is possessed before play begins. Further tests move a pawn between
 * controllers and switch the camera's view target. The test classes report their BeginPlay through
 * one helper into the Events() log, so a single string comparison covers both the order and the
 * state of possession. ATestGameMode names the pawn, HUD and controller classes, so configuring it
 * alone brings them in.
 */
#include "GameModeBase.h"

#include "../Core/LogCapture.h"
#include "CameraActor.h"
#include "GameplayStatics.h"
#include "HUD.h"
#include "Pawn.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "SceneComponent.h"
#include "TestProject.h"
#include "World.h"

#include <gtest/gtest.h>

// The test's classes record their BeginPlay, and whether the player's pawn was possessed by then.
namespace
{
// Looks up player 0's pawn in the actor's own world. "(no pawn)" is also written when the pawn
// exists but has no controller yet, so the text stands for both cases.
void RecordBeginPlay(const AActor& Actor)
{
	const APawn* Pawn = UGameplayStatics::GetPlayerPawn(&Actor, 0);
	Events().Add(Actor.GetClass()->GetName() + (Pawn && Pawn->GetController() ? " (possessed)" : " (no pawn)"));
}
} // namespace

// A pawn with a place in the world (APawn itself has no root component).
class ATestPawn : public APawn
{
public:
	ATestPawn() { SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root")); }
	void BeginPlay() override { RecordBeginPlay(*this); }
};
class ATestHUD : public AHUD
{
public:
	void BeginPlay() override { RecordBeginPlay(*this); }
};
class ATestPlayerController : public APlayerController
{
public:
	void BeginPlay() override { RecordBeginPlay(*this); }
};
// Comes from the level file and not from the game mode, which lets the log compare the two kinds
// of actor.
class ATestPlaced : public AActor
{
public:
	void BeginPlay() override { RecordBeginPlay(*this); }
};
class ATestGameMode : public AGameModeBase
{
public:
	// The classes are chosen in the constructor because they must be known by the time the game
	// mode spawns the player.
	ATestGameMode()
	{
		DefaultPawnClass = StaticClass<ATestPawn>();
		HUDClass = StaticClass<ATestHUD>();
		PlayerControllerClass = StaticClass<ATestPlayerController>();
	}
	void BeginPlay() override { RecordBeginPlay(*this); }
};

YORL_CLASS(ATestPawn, APawn, "/Script/GameFrameworkTests", "TestPawn");
YORL_CLASS(ATestHUD, AHUD, "/Script/GameFrameworkTests", "TestHUD");
YORL_CLASS(ATestPlayerController, APlayerController, "/Script/GameFrameworkTests", "TestPlayerController");
YORL_CLASS(ATestPlaced, AActor, "/Script/GameFrameworkTests", "TestPlaced");
YORL_CLASS(ATestGameMode, AGameModeBase, "/Script/GameFrameworkTests", "TestGameMode");

namespace
{
// StartA has a pitch of 10 and a roll of 5 besides its yaw of 45, so the test can see that the
// pawn takes over the yaw but not the pitch. StartB lies elsewhere, so choosing the wrong start
// would show in the location.
constexpr const char* LevelWithTwoStarts = R"({"actors": [
	{"class": "TestPlaced", "name": "First"},
	{"class": "PlayerStart", "name": "StartA", "location": [100, 200, 90], "rotation": [10, 45, 5]},
	{"class": "PlayerStart", "name": "StartB", "location": [-5, -5, 0]},
	{"class": "TestPlaced", "name": "Second"}
]})";

TEST_F(TestProject, ConfiguredGameModeSpawnsThePlayerAtTheFirstStartBeforeAnyBeginPlay)
{
	WriteGameMode("/Script/GameFrameworkTests.TestGameMode");
	Write("Content/Maps/Start.json", LevelWithTwoStarts);

	UWorld* World = Engine->LoadMap(UEngine::GetStartupLevelPath());

	// Play begins with the game mode, then the placed actors, then the player's controller, HUD
	// and pawn. Even the first line says possessed, so the whole player was spawned and joined up
	// before any of them began.
	EXPECT_EQ(Joined(Events()), "TestGameMode (possessed)\nTestPlaced (possessed)\nTestPlaced (possessed)\n"
	                            "TestPlayerController (possessed)\nTestHUD (possessed)\nTestPawn (possessed)\n");
	APlayerController* Player = UGameplayStatics::GetPlayerController(World, 0);
	ASSERT_NE(Player, nullptr);
	EXPECT_TRUE(Player->IsA<ATestPlayerController>());
	EXPECT_TRUE(Cast<ATestHUD>(Player->GetHUD()));
	EXPECT_NE(Player->PlayerCameraManager, nullptr);
	const APawn* Pawn = Player->GetPawn();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_TRUE(Pawn->IsA<ATestPawn>());
	EXPECT_EQ(Pawn->GetController(), Player);
	EXPECT_EQ(Pawn->GetActorLocation(), FVector(100.0, 200.0, 90.0));
	EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 45.0, 1e-9);
	EXPECT_NEAR(Pawn->GetActorRotation().Pitch, 0.0, 1e-9) << "the pawn stands upright";
	EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(Pawn, true), "Start");
	// There is one player, so index 1 gives null.
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 1), nullptr);
	EXPECT_EQ(World->GetFirstPlayerController(), Player);
	// After its controller is destroyed the world must answer null, not hand out the dead
	// controller.
	Player->Destroy();
	EXPECT_EQ(World->GetFirstPlayerController(), nullptr);
}

TEST_F(TestProject, UnknownGameModeFallsBackAndAnUnknownLevelIsEmptyWithThePlayerAtTheOrigin)
{
	WriteGameMode("/Script/Nowhere.NoSuchGameMode");
	// Has to exist before the load, whose messages it is to catch.
	const FLogCapture Log;

	// Both the game mode and the level are unknown; each is logged, and the load still gives a
	// playable world.
	UWorld* World = Engine->LoadMap("/Game/Maps/Nowhere");

	EXPECT_TRUE(Log.AnyLineContains("/Script/Nowhere.NoSuchGameMode is not a registered game mode class"));
	EXPECT_TRUE(Log.AnyLineContains("There is no level Nowhere"));
	const AActor* GameMode = UGameplayStatics::GetActorOfClass(World, StaticClass<AGameModeBase>());
	ASSERT_NE(GameMode, nullptr);
	// Compares the exact class, since the lookup above would also accept a class derived from
	// AGameModeBase.
	EXPECT_EQ(GameMode->GetClass(), StaticClass<AGameModeBase>());
	const APawn* Pawn = UGameplayStatics::GetPlayerPawn(World, 0);
	ASSERT_NE(Pawn, nullptr);
	// With no PlayerStart in the level, the pawn is placed at the origin.
	EXPECT_EQ(Pawn->GetActorLocation(), FVector::ZeroVector);
	// The world keeps the name that was asked for, although no such level was found.
	EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World), "Nowhere");
}

TEST_F(TestProject, PossessionMovesThePawnBetweenControllers)
{
	UWorld* World = Engine->LoadMap("Empty");
	APlayerController* Player = UGameplayStatics::GetPlayerController(World, 0);
	APawn* First = Player->GetPawn();
	// The yaw of 30 makes it visible that possession turns the controller to face as the pawn
	// does.
	APawn* Second = World->SpawnActor<ATestPawn>(FVector::ZeroVector, FRotator(0.0, 30.0, 0.0));
	AController* Other = World->SpawnActor<AController>();

	// Possessing a second pawn has to undo both ends of the first link: First loses its
	// controller, and the player's pawn becomes Second.
	Player->Possess(Second);
	EXPECT_EQ(First->GetController(), nullptr);
	EXPECT_EQ(Second->GetController(), Player);
	EXPECT_NEAR(Player->GetControlRotation().Yaw, 30.0, 1e-9);
	// The input goes through the pawn to its controller with its sign turned: 0 and an input of 5
	// give -5.
	Second->AddControllerPitchInput(5.f);
	EXPECT_NEAR(Player->GetControlRotation().Pitch, -5.0, 1e-9) << "a positive pitch input looks down";

	// Taking a pawn that another controller holds must also clear that controller's pawn, or two
	// controllers would claim it.
	Other->Possess(Second);
	EXPECT_EQ(Player->GetPawn(), nullptr);
	EXPECT_EQ(Second->GetController(), Other);
	Other->Destroy();
	EXPECT_EQ(Second->GetController(), nullptr) << "a destroyed controller is not kept";
}
} // namespace

namespace
{
TEST_F(TestProject, CameraLooksThroughTheViewTargetsCameraElseThePawn)
{
	WriteGameMode("/Script/GameFrameworkTests.TestGameMode");
	Write("Content/Maps/Start.json", LevelWithTwoStarts);
	UWorld* World = Engine->LoadMap("Start");
	APlayerController* Player = UGameplayStatics::GetPlayerController(World, 0);
	// Stands apart from StartA and has its own yaw and field of view, so the checks can tell which
	// source the view came from.
	ACameraActor* Camera = World->SpawnActor<ACameraActor>(FVector(1.0, 2.0, 3.0), FRotator(-10.0, 20.0, 0.0));
	Camera->GetCameraComponent()->SetFieldOfView(60.f);

	// The view is read after a tick in both halves of the test, so the check sees the camera as
	// updated in that frame.
	Engine->TickWorld(0.1f);
	// No view target has been set, so the view comes from the pawn, which stands at StartA.
	EXPECT_EQ(Player->PlayerCameraManager->GetCameraLocation(), FVector(100.0, 200.0, 90.0));

	Player->SetViewTarget(Camera);
	Engine->TickWorld(0.1f);
	EXPECT_EQ(Player->PlayerCameraManager->GetCameraLocation(), FVector(1.0, 2.0, 3.0));
	EXPECT_NEAR(Player->PlayerCameraManager->GetCameraRotation().Yaw, 20.0, 1e-9);
	EXPECT_EQ(Player->PlayerCameraManager->GetFOVAngle(), 60.f);
}
} // namespace
