/*
 * Drives the engine through levels written as JSON and checks travel between levels, the order in
 * which a console command looks for its handler, and the point from which sounds are heard. The
 * small classes note what happens to them in the shared Events() log, which the tests compare as
 * one joined string. They are registered with text names so that map files and the configured game
 * mode can refer to them, and the exec registrations make their methods reachable as console
 * commands. Configuration and maps have to be written before the level that uses them is loaded.
 */
#include "Engine.h"

#include "../Audio/LoopbackLoudness.h"
#include "../Audio/TestSounds.h"
#include "ConsoleManager.h"
#include "ExecFunction.h"
#include "GameInstanceSubsystem.h"
#include "GameModeBase.h"
#include "GameplayStatics.h"
#include "Pawn.h"
#include "PlayerController.h"
#include "SceneComponent.h"
#include "SoundAttenuation.h"
#include "TestProject.h"
#include "TimerManager.h"
#include "World.h"

#include <gtest/gtest.h>

// A subsystem that must outlive every level.
class UTravelTestSubsystem : public UGameInstanceSubsystem
{
public:
	// Still 1 after a travel means the subsystem was kept as it was, not set up again for the new
	// world.
	int32 Initializations = 0;
	void Initialize(FSubsystemCollectionBase&) override { ++Initializations; }
};

// A level actor that records its EndPlay.
class ATravelTestActor : public AActor
{
public:
	void EndPlay(EEndPlayReason::Type Reason) override
	{
		// The reason is logged as its number, so the test can tell a level change (1) from another
		// way of ending.
		Events().Add(FString::Printf("EndPlay %d", static_cast<int32>(Reason)));
	}
};

class AExecTestController : public APlayerController
{
public:
	// Shares its name with the game mode's command; the prefix in the log shows which of the two
	// answered.
	void TestSay(FString Word) { Events().Add("controller " + Word); }
};
class AExecTestGameMode : public AGameModeBase
{
public:
	AExecTestGameMode() { PlayerControllerClass = StaticClass<AExecTestController>(); }
	void TestSay(FString Word) { Events().Add("game mode " + Word); }
	// The controller has no command of this name, so the search has to go on past it to the game
	// mode.
	void TestMode() { Events().Add("game mode only"); }
};

// A pawn with a place in the world, so the camera looks from where it stands.
class AListenerTestPawn : public APawn
{
public:
	AListenerTestPawn() { SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root")); }
};
class AListenerTestGameMode : public AGameModeBase
{
public:
	AListenerTestGameMode() { DefaultPawnClass = StaticClass<AListenerTestPawn>(); }
};

// The last two strings form the name used in text: the game mode configured below as
// "/Script/GameFrameworkTests.ExecTestGameMode" is the package, a dot and the class name without
// its A.
YORL_CLASS(UTravelTestSubsystem, UGameInstanceSubsystem, "/Script/GameFrameworkTests", "TravelTestSubsystem");
YORL_CLASS(ATravelTestActor, AActor, "/Script/GameFrameworkTests", "TravelTestActor");
YORL_CLASS(AExecTestController, APlayerController, "/Script/GameFrameworkTests", "ExecTestController");
YORL_CLASS(AExecTestGameMode, AGameModeBase, "/Script/GameFrameworkTests", "ExecTestGameMode");
YORL_CLASS(AListenerTestPawn, APawn, "/Script/GameFrameworkTests", "ListenerTestPawn");
YORL_CLASS(AListenerTestGameMode, AGameModeBase, "/Script/GameFrameworkTests", "ListenerTestGameMode");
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
	// Weak pointers, because the travel destroys these objects and their validity can still be
	// asked afterwards.
	const TWeakObjectPtr<AActor> OldActor = First->FindActorByName("Old");
	const TWeakObjectPtr<APlayerController> OldPlayer = UGameplayStatics::GetPlayerController(First, 0);
	const TWeakObjectPtr<UWorld> OldWorld = First;
	// The timer loops every 0.5 s, so it would fire during the ten 0.1 s ticks at the end if it
	// survived. The single 0.1 s tick before the travel is too short to fire it, so the count must
	// stay 0 throughout.
	int32 OldTimerFires = 0;
	FTimerHandle OldTimer;
	First->GetTimerManager().SetTimer(
	    OldTimer, [&OldTimerFires]() { ++OldTimerFires; }, 0.5f, true);
	EXPECT_EQ(GameInstance->GetWorld(), First);

	// This only requests the travel; the old actor serves to find the world. The switch happens in
	// ProcessPendingTravel, after the tick.
	UGameplayStatics::OpenLevel(OldActor.Get(), "/Game/Maps/Second", true, "");
	Engine->TickWorld(0.1f);
	EXPECT_EQ(Engine->GetCurrentPlayWorld(), First) << "nothing moves in the middle of a frame";
	Engine->ProcessPendingTravel();

	UWorld* Second = Engine->GetCurrentPlayWorld();
	// From here on First is just an address to compare with, since its world is gone.
	ASSERT_NE(Second, First);
	EXPECT_EQ(GameInstance->GetWorld(), Second);
	EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(Second), "Second");
	EXPECT_EQ(Joined(Events()), "EndPlay 1\n") << "the old level's actor ended as a level change";
	EXPECT_FALSE(OldActor.IsValid());
	EXPECT_FALSE(OldPlayer.IsValid());
	EXPECT_FALSE(OldWorld.IsValid());
	EXPECT_EQ(GameInstance->GetSubsystem<UTravelTestSubsystem>(), Subsystem);
	EXPECT_EQ(Subsystem->Initializations, 1);
	// Goes from the new world's pawn back to the game instance, which shows that the player
	// spawned by the travel is tied to the same instance.
	EXPECT_EQ(UGameplayStatics::GetGameInstance(UGameplayStatics::GetPlayerPawn(Second, 0)), GameInstance);
	EXPECT_EQ(Subsystem->GetWorld(), Second) << "subsystems see the world being played";
	// Collecting before the ticks makes them run without whatever the old world left unreferenced.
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

	// Both the controller and the game mode have TestSay, yet the log below holds one line for it:
	// the search ends at the first match.
	EXPECT_TRUE(Engine->Exec(World, "TestSay hello"));
	EXPECT_TRUE(Engine->Exec(World, "TestMode"));
	EXPECT_TRUE(Engine->Exec(World, "r.ScreenPercentage 80"));
	EXPECT_FALSE(Engine->Exec(World, "TestNobody"));
	// The same command succeeded above; without a world there is no controller or game mode to
	// search.
	EXPECT_FALSE(Engine->Exec(nullptr, "TestSay hello")) << "without a world only the console answers";

	EXPECT_EQ(Joined(Events()), "controller hello\ngame mode only\n");
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("r.ScreenPercentage")->GetInt(), 80);
	// Console variables are shared by the whole process, so the value is put back for the tests
	// that follow.
	IConsoleManager::Get().FindConsoleVariable("r.ScreenPercentage")->Set(100);
}
TEST_F(TestProject, SoundsAreHeardFromTheFirstPlayersPointOfView)
{
	WriteGameMode("/Script/GameFrameworkTests.ListenerTestGameMode");
	// The start lies 50000 from the origin, far beyond the sound's reach of 400 + 7000 = 7400. The
	// tone is therefore silent at the origin and at full strength where the player stands.
	Write("Content/Maps/Start.json", R"({"actors": [{"class": "PlayerStart", "location": [50000, 0, 0]}]})");
	FTemporaryFolder Folder;
	// Looping keeps the tone playing until the second measurement.
	USoundWave* Tone = TestSounds::MakeSound(Folder, "tone", 0.5, /*bLooping*/ true, FAudioDevice::LoopbackSampleRate);
	USoundAttenuation* Street = NewObject<USoundAttenuation>();
	Street->Attenuation.AttenuationShapeExtents = FVector(400, 400, 400);
	Street->Attenuation.FalloffDistance = 7000.f;
	FAudioDevice& Device = FAudioDevice::Get();
	ASSERT_EQ(Device.GetOutput(), EAudioOutput::Loopback);
	// The device is shared, so the listener is put at a known place instead of where earlier code
	// left it.
	Device.SetListener(FVector::ZeroVector, FQuat::Identity);
	Engine->LoadMap(UEngine::GetStartupLevelPath());
	const uint64 AtThePlayer = Device.PlaySoundAtLocation(Tone, FVector(50000, 0, 0), 1.f, 1.f, 0.f, Street);
	// Measured before the first tick: the pawn already stands at the start, but the listener is
	// still at the origin.
	const double FromTheOrigin = Measure(Device).Total();

	Engine->TickWorld(0.1f);

	const double FromThePlayer = Measure(Device).Total();
	// A looping sound does not end by itself and would go on playing in the shared device.
	Device.Stop(AtThePlayer);
	EXPECT_LT(FromTheOrigin, 1e-4);
	EXPECT_GT(FromThePlayer, 0.1);
}
} // namespace
