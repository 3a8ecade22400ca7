/*
 * Feeds raw key events to a loaded world in the order of the frame loop and checks which bindings
 * receive them. The test pawn and controller bind keys and an input action that write to the
 * Events() log; Frame() queues events, passes them through the Slate application, ticks the world
 * and returns what was logged. The tests cover input modes and disabled pawns, changes of
 * possession, and how pitch input turns the view.
 */
#include "EnhancedInputComponent.h"
#include "EnhancedInputLocalPlayerSubsystem.h"
#include "GameModeBase.h"
#include "InputAction.h"
#include "InputEventQueue.h"
#include "InputMappingContext.h"
#include "InputModeGameOnly.h"
#include "InputModeUIOnly.h"
#include "LocalPlayer.h"
#include "Pawn.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "SceneComponent.h"
#include "SlateApplication.h"
#include "TestProject.h"
#include "World.h"

#include <gtest/gtest.h>

// A pawn that binds K and, through its own mapping context, the action Fire on F; it writes down its
// possessions and what its bindings receive.
class ATestInputPawn : public APawn
{
public:
	// The action and the context belong to this pawn, so two pawns have separate Fire actions on
	// the same key. The mapping made here has no effect until SetupPlayerInputComponent adds the
	// context to the local player.
	ATestInputPawn()
	{
		SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
		Fire = NewObject<UInputAction>(this);
		Context = NewObject<UInputMappingContext>(this);
		Context->MapKey(Fire, EKeys::F);
	}

	// Logged after the base call. The possession test expects this line before Setup, so the input
	// component is set up after the pawn has learned of its controller.
	void PossessedBy(AController* NewController) override
	{
		APawn::PossessedBy(NewController);
		Events().Add(GetName() + " PossessedBy");
	}
	void UnPossessed() override
	{
		APawn::UnPossessed();
		Events().Add(GetName() + " UnPossessed");
	}
	// Needs a player controller to be in possession already, because the mapping context goes to
	// that controller's local player.
	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override
	{
		Events().Add(GetName() + " Setup");
		// Keeps the components in the order they were handed in. Earlier ones die with their
		// possession, so the old entries serve for counting and not for use.
		Components.Add(PlayerInputComponent);
		const APlayerController* Player = Cast<APlayerController>(GetController());
		if (auto* EnhancedInput =
		        ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player->GetLocalPlayer()))
		{
			EnhancedInput->AddMappingContext(Context, 0);
		}
		// Binding a key works on the plain component; binding an action needs the enhanced one,
		// hence the cast below.
		PlayerInputComponent->BindKey(EKeys::K, IE_Pressed, this, &ATestInputPawn::OnK);
		if (auto* Enhanced = Cast<UEnhancedInputComponent>(PlayerInputComponent))
		{
			// Started fires once when the key goes down, not again in the frames while it is held.
			Enhanced->BindAction(Fire, ETriggerEvent::Started, this, &ATestInputPawn::OnFire);
		}
	}

	TArray<UInputComponent*> Components;

private:
	void OnK() { Events().Add("pawn K"); }
	void OnFire(const FInputActionValue&) { Events().Add(GetName() + " Fire"); }

	UInputAction* Fire = nullptr;
	UInputMappingContext* Context = nullptr;
};
YORL_CLASS(ATestInputPawn, APawn, "/Script/GameFrameworkTests", "TestInputPawn");

class ATestInputController : public APlayerController
{
public:
	// The base runs first because the binding goes onto InputComponent, which must exist by then.
	void SetupInputComponent() override
	{
		APlayerController::SetupInputComponent();
		InputComponent->BindKey(EKeys::K, IE_Pressed, [] { Events().Add("controller K"); });
	}
};
YORL_CLASS(ATestInputController, APlayerController, "/Script/GameFrameworkTests", "TestInputController");

class ATestInputGameMode : public AGameModeBase
{
public:
	ATestInputGameMode()
	{
		DefaultPawnClass = StaticClass<ATestInputPawn>();
		PlayerControllerClass = StaticClass<ATestInputController>();
	}
};
YORL_CLASS(ATestInputGameMode, AGameModeBase, "/Script/GameFrameworkTests", "TestInputGameMode");

namespace
{
// A world whose player is an ATestInputController possessing an ATestInputPawn, fed as the frame loop feeds it:
// the queued events through the Slate application, then the world's tick.
class PlayerInputTest : public TestProject
{
protected:
	// The base comes first, as it provides the engine, and the game mode must be written before
	// the map is loaded. Loading already possesses the pawn and logs that, so the log is cleared
	// last and tests start with an empty one. The event queue is shared and may hold leftovers.
	void SetUp() override
	{
		TestProject::SetUp();
		FSlateApplication::Create();
		FInputEventQueue::Get().Reset();
		WriteGameMode("/Script/GameFrameworkTests.TestInputGameMode");
		World = Engine->LoadMap("Empty");
		Player = World->GetFirstPlayerController();
		Pawn = Player->GetPawn<ATestInputPawn>();
		Events().Reset();
	}
	// Undone in reverse order; clearing the queue keeps unprocessed events from reaching the next
	// test.
	void TearDown() override
	{
		FInputEventQueue::Get().Reset();
		FSlateApplication::Shutdown();
		TestProject::TearDown();
	}

	// Returns what was logged since the last call, including what a test did before it, such as a
	// Possess. The parameter hides the global function of the same name, which is why the last
	// line writes ::Events().
	TArray<FString> Frame(const TArray<FRawInputEvent>& Events = {})
	{
		for (const FRawInputEvent& Event : Events)
		{
			FInputEventQueue::Get().Add(Event);
		}
		FInputEventQueue::Get().ProcessEvents([](const FRawInputEvent& Event)
		                                      { FSlateApplication::Get().ProcessInputEvent(Event); });
		// The tick follows the events so that this frame's keys are already in when the world
		// advances.
		Engine->TickWorld(1.f / 60.f);
		return std::exchange(::Events(), {});
	}

	UWorld* World = nullptr;
	APlayerController* Player = nullptr;
	ATestInputPawn* Pawn = nullptr;
};

TEST_F(PlayerInputTest, GameInputReachesThePawnWhileEnabledAndTheControllerUnlessAScreenHoldsIt)
{
	// The table below uses the pawn's name, so a pawn of another class must stop the test here.
	ASSERT_TRUE(Pawn);
	struct FCase
	{
		const char* Name;
		bool bUIOnly;
		bool bPawnInputDisabled;
		TArray<FString> Expected;
	};
	// One press of K reaches both, the pawn before the controller, and the mapped action follows
	// them. Disabling the pawn's input takes away its K and its Fire but leaves the controller's
	// K.
	const FCase Cases[] = {
	    {"game only", false, false, {"pawn K", "controller K", Pawn->GetName() + " Fire"}},
	    {"pawn input disabled", false, true, {"controller K"}},
	    {"UI only", true, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		if (Case.bUIOnly)
		{
			Player->SetInputMode(FInputModeUIOnly());
		}
		if (Case.bPawnInputDisabled)
		{
			Pawn->DisableInput(Player);
		}
		EXPECT_EQ(Frame({{EKeys::K, IE_Pressed}, {EKeys::F, IE_Pressed}}), Case.Expected);
		// Released in a frame of its own, so that the next case's press counts as a new one. The
		// mode and the pawn's input are then restored, which keeps the cases independent.
		Frame({{EKeys::K, IE_Released}, {EKeys::F, IE_Released}});
		Player->SetInputMode(FInputModeGameOnly());
		Pawn->EnableInput(Player);
	}
}

TEST_F(PlayerInputTest, DisabledInputLeavesRotationInputFromCodeWorking)
{
	// Disabling stops the bindings only: a yaw of 30 and a pitch of 5 added from code still turn
	// the controller to (-5, 30, 0).
	Pawn->DisableInput(Player);
	Player->SetControlRotation(FRotator::ZeroRotator);
	Pawn->AddControllerYawInput(30.f);
	Pawn->AddControllerPitchInput(5.f);
	EXPECT_EQ(Player->GetControlRotation(), FRotator(-5, 30, 0));
}

TEST_F(PlayerInputTest, EachPossessionSetsThePawnUpWithAFreshEnhancedComponent)
{
	ATestInputPawn* Other = World->SpawnActor<ATestInputPawn>();
	UInputComponent* First = Pawn->InputComponent;
	ASSERT_TRUE(Cast<UEnhancedInputComponent>(First));
	// Taken while the component is alive. A later component could be given the same address, so
	// the test compares ids and not pointers.
	const uint32 FirstId = First->GetUniqueID();
	EXPECT_EQ(Pawn->Components, TArray<UInputComponent*>{First});

	Player->Possess(Other);
	// A frame without keys collects the log of the possession: the old pawn is released before the
	// new one is possessed and set up.
	EXPECT_EQ(Frame(), (TArray<FString>{Pawn->GetName() + " UnPossessed", Other->GetName() + " PossessedBy",
	                                    Other->GetName() + " Setup"}));
	EXPECT_FALSE(IsValid(First)) << "the component goes with the possession";
	EXPECT_EQ(Pawn->InputComponent, nullptr);
	EXPECT_EQ(Frame({{EKeys::F, IE_Pressed}}), TArray<FString>{Other->GetName() + " Fire"})
	    << "the first pawn's context is still active, but its component is out of the routing";
	Frame({{EKeys::F, IE_Released}});

	// Going back to the first pawn sets it up a second time with a new component, not the one it
	// had before.
	Player->Possess(Pawn);
	Frame();
	ASSERT_EQ(Pawn->Components.Num(), 2);
	EXPECT_NE(Pawn->Components[1]->GetUniqueID(), FirstId);
	EXPECT_TRUE(Cast<UEnhancedInputComponent>(Pawn->InputComponent));
	EXPECT_EQ(Frame({{EKeys::K, IE_Pressed}}), (TArray<FString>{"pawn K", "controller K"}))
	    << "only the pawn possessed now is in the routing";
}

TEST_F(PlayerInputTest, PitchInputLowersTheViewForPositiveValuesWithinTheCameraLimits)
{
	// Limits of different size, so that mixing up the two ends would show.
	Player->PlayerCameraManager->ViewPitchMin = -50.f;
	Player->PlayerCameraManager->ViewPitchMax = 35.f;
	struct FCase
	{
		float Input;
		double ExpectedPitch;
	};
	// The input is negated and then held within the limits: 10 gives -10, 100 gives -100 and stops
	// at -50, and -100 gives 100 and stops at 35.
	const FCase Cases[] = {{10.f, -10.0}, {-20.f, 20.0}, {100.f, -50.0}, {-100.f, 35.0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Input);
		// Starting from pitch 0 keeps one case from adding to the next; the yaw of 40 shows that
		// pitch input leaves yaw alone.
		Player->SetControlRotation(FRotator(0, 40, 0));
		Pawn->AddControllerPitchInput(Case.Input);
		EXPECT_DOUBLE_EQ(Player->GetControlRotation().Pitch, Case.ExpectedPitch);
		EXPECT_DOUBLE_EQ(Player->GetControlRotation().Yaw, 40.0);
	}
}
} // namespace
