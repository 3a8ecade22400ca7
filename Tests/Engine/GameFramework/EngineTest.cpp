#include "Engine.h"

#include "ConsoleManager.h"
#include "ExecFunction.h"
#include "GameInstanceSubsystem.h"
#include "GameModeBase.h"
#include "GameplayStatics.h"
#include "Pawn.h"
#include "PlayerController.h"
#include "TestProject.h"
#include "TimerManager.h"
#include "World.h"

#include <gtest/gtest.h>

// A subsystem that must outlive every level.
class UTravelTestSubsystem : public UGameInstanceSubsystem
{
public:
	int32 Initializations = 0;
	void Initialize(FSubsystemCollectionBase&) override { ++Initializations; }
};

// A level actor that records its EndPlay.
class ATravelTestActor : public AActor
{
public:
	void EndPlay(EEndPlayReason::Type Reason) override
	{
		Events().Add(FString::Printf("EndPlay %d", static_cast<int32>(Reason)));
	}
};

class AExecTestController : public APlayerController
{
public:
	void TestSay(FString Word) { Events().Add("controller " + Word); }
};
class AExecTestGameMode : public AGameModeBase
{
public:
	AExecTestGameMode() { PlayerControllerClass = StaticClass<AExecTestController>(); }
	void TestSay(FString Word) { Events().Add("game mode " + Word); }
	void TestMode() { Events().Add("game mode only"); }
};

YORL_CLASS(UTravelTestSubsystem, UGameInstanceSubsystem, "/Script/GameFrameworkTests", "TravelTestSubsystem");
YORL_CLASS(ATravelTestActor, AActor, "/Script/GameFrameworkTests", "TravelTestActor");
YORL_CLASS(AExecTestController, APlayerController, "/Script/GameFrameworkTests", "ExecTestController");
YORL_CLASS(AExecTestGameMode, AGameModeBase, "/Script/GameFrameworkTests", "ExecTestGameMode");
YORL_EXEC_FUNCTION(AExecTestController, TestSay);
YORL_EXEC_FUNCTION(AExecTestGameMode, TestSay);
YORL_EXEC_FUNCTION(AExecTestGameMode, TestMode);

namespace
{
TEST_F(TestProject, TravelAtTheFramesEndKeepsTheSubsystemsAndDropsTheOldWorld)
{
	Write("Content/Maps/First.json", R"({"actors": [{"class": "TravelTestActor", "name": "Old"}]})");
	Write("Content/Maps/Second.json", R"({"actors": [{"class": "PlayerStart", "location": [5, 0, 0]}]})");
	UTravelTestSubsystem* Subsystem = GameInstance->GetSubsystem<UTravelTestSubsystem>();
	ASSERT_NE(Subsystem, nullptr);
	UWorld* First = Engine->LoadMap("/Game/Maps/First");
	const TWeakObjectPtr<AActor> OldActor = First->FindActorByName("Old");
	const TWeakObjectPtr<APlayerController> OldPlayer = UGameplayStatics::GetPlayerController(First, 0);
	const TWeakObjectPtr<UWorld> OldWorld = First;
	int32 OldTimerFires = 0;
	FTimerHandle OldTimer;
	First->GetTimerManager().SetTimer(
	    OldTimer, [&OldTimerFires]() { ++OldTimerFires; }, 0.5f, true);
	EXPECT_EQ(GameInstance->GetWorld(), First);

	UGameplayStatics::OpenLevel(OldActor.Get(), "/Game/Maps/Second", true, "");
	Engine->TickWorld(0.1f);
	EXPECT_EQ(Engine->GetCurrentPlayWorld(), First) << "nothing moves in the middle of a frame";
	Engine->ProcessPendingTravel();

	UWorld* Second = Engine->GetCurrentPlayWorld();
	ASSERT_NE(Second, First);
	EXPECT_EQ(GameInstance->GetWorld(), Second);
	EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(Second), "Second");
	EXPECT_EQ(Joined(Events()), "EndPlay 1\n") << "the old level's actor ended as a level change";
	EXPECT_FALSE(OldActor.IsValid());
	EXPECT_FALSE(OldPlayer.IsValid());
	EXPECT_FALSE(OldWorld.IsValid());
	EXPECT_EQ(GameInstance->GetSubsystem<UTravelTestSubsystem>(), Subsystem);
	EXPECT_EQ(Subsystem->Initializations, 1);
	EXPECT_EQ(UGameplayStatics::GetGameInstance(UGameplayStatics::GetPlayerPawn(Second, 0)), GameInstance);
	EXPECT_EQ(Subsystem->GetWorld(), Second) << "subsystems see the world being played";
	CollectGarbage();
	for (int32 Frame = 0; Frame < 10; ++Frame)
	{
		Engine->TickWorld(0.1f);
	}
	EXPECT_EQ(OldTimerFires, 0) << "the old world's timers died with it";
}

TEST_F(TestProject, ExecReachesVariablesThenThePlayerControllerThenTheGameMode)
{
	WriteGameMode("/Script/GameFrameworkTests.ExecTestGameMode");
	UWorld* World = Engine->LoadMap("Empty");

	EXPECT_TRUE(Engine->Exec(World, "TestSay hello"));
	EXPECT_TRUE(Engine->Exec(World, "TestMode"));
	EXPECT_TRUE(Engine->Exec(World, "r.ScreenPercentage 80"));
	EXPECT_FALSE(Engine->Exec(World, "TestNobody"));
	EXPECT_FALSE(Engine->Exec(nullptr, "TestSay hello")) << "without a world only the console answers";

	EXPECT_EQ(Joined(Events()), "controller hello\ngame mode only\n");
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("r.ScreenPercentage")->GetInt(), 80);
	IConsoleManager::Get().FindConsoleVariable("r.ScreenPercentage")->Set(100);
}
} // namespace
