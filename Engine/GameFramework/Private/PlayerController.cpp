/*
 * Links a local player to its pawn, camera manager and HUD. Raw events come in through the handler
 * set in PostInitializeComponents and go to enhanced input and then to the input components, while
 * each tick lets enhanced input process the same stack of components. Possessing a new pawn gives
 * it a fresh input component to bind to.
 */
#include "PlayerController.h"

#include "EnhancedInputComponent.h"
#include "EnhancedInputLocalPlayerSubsystem.h"
#include "HUD.h"
#include "InputModeDataBase.h"
#include "LocalPlayer.h"
#include "Pawn.h"
#include "PlayerCameraManager.h"
#include "SlateApplication.h"
#include "UObjectGlobals.h"
#include "World.h"

YORL_CLASS(APlayerController, AController, "/Script/Engine", "PlayerController");

APlayerController::APlayerController() : LocalPlayer(NewObject<ULocalPlayer>(this))
{
	PrimaryActorTick.bCanEverTick = true;
}

void APlayerController::Tick(float DeltaSeconds)
{
	AController::Tick(DeltaSeconds);
	PlayerTick(DeltaSeconds);
}

void APlayerController::PlayerTick(float)
{
	if (auto* EnhancedInput = LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>())
	{
		EnhancedInput->GetPlayerInput().ProcessInputStack(InputStack());
	}
}

void APlayerController::Possess(APawn* InPawn)
{
	// Read before the base call, so that a new pawn can be told from the same one possessed again,
	// which keeps its input component and bindings.
	const APawn* Previous = GetPawn();
	AController::Possess(InPawn);
	APawn* Possessed = GetPawn();
	if (!Possessed)
	{
		return;
	}
	// The view starts out facing the way the pawn faces, even when the pawn is the same as before.
	SetControlRotation(Possessed->GetActorRotation());
	if (Possessed != Previous)
	{
		Possessed->InputComponent = NewObject<UEnhancedInputComponent>(Possessed);
		Possessed->SetupPlayerInputComponent(Possessed->InputComponent);
	}
}

void APlayerController::SetupInputComponent()
{
	if (!InputComponent)
	{
		InputComponent = NewObject<UInputComponent>(this);
	}
}

void APlayerController::InputKey(const FRawInputEvent& Event)
{
	if (auto* EnhancedInput = LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>())
	{
		EnhancedInput->GetPlayerInput().InputKey(Event);
	}
	// Axis events go to enhanced input alone; the components below are given the other events.
	if (Event.Event == IE_Axis)
	{
		return;
	}
	for (const UInputComponent* Component : InputStack())
	{
		if (IsValid(Component))
		{
			Component->ProcessKeyEvent(Event);
		}
	}
}

// Built anew for each call, so a change of pawn or a disabled pawn counts from the next event on.
// The pawn's component comes before the controller's own.
TArray<UInputComponent*> APlayerController::InputStack() const
{
	TArray<UInputComponent*> Stack;
	const APawn* Possessed = GetPawn();
	if (Possessed && Possessed->IsInputEnabled() && IsValid(Possessed->InputComponent))
	{
		Stack.Add(Possessed->InputComponent);
	}
	if (IsValid(InputComponent))
	{
		Stack.Add(InputComponent);
	}
	return Stack;
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
	if (FSlateApplication::IsInitialized())
	{
		InData.ApplyInputMode(FSlateApplication::Get());
	}
}

void APlayerController::AddRotationInput(const FRotator& Delta)
{
	FRotator Rotation = GetControlRotation() + Delta;
	if (PlayerCameraManager)
	{
		// Normalised before clamping: with limits of -90 and 90, a pitch of 350 becomes -10 and is
		// kept, whereas clamping 350 itself would throw the view to 90.
		Rotation.Pitch = FMath::Clamp(FRotator::NormalizeAxis(Rotation.Pitch),
		                              static_cast<double>(PlayerCameraManager->ViewPitchMin),
		                              static_cast<double>(PlayerCameraManager->ViewPitchMax));
	}
	SetControlRotation(Rotation);
}

void APlayerController::ClientSetHUD(TSubclassOf<AHUD> HUDClass)
{
	// The old HUD goes first, so a null class simply removes it.
	if (AHUD* Old = MyHUD.Get())
	{
		Old->Destroy();
	}
	MyHUD.Reset();
	if (HUDClass && GetWorld())
	{
		FActorSpawnParameters Parameters;
		Parameters.Owner = this;
		MyHUD = GetWorld()->SpawnActor<AHUD>(HUDClass, FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	}
}

AActor* APlayerController::GetViewTarget() const
{
	if (AActor* Target = ViewTarget.Get())
	{
		return Target;
	}
	return GetPawn();
}

void APlayerController::PostInitializeComponents()
{
	AController::PostInitializeComponents();
	GetWorld()->AddPlayerController(this);
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	PlayerCameraManager =
	    GetWorld()->SpawnActor<APlayerCameraManager>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	// Only the world's first player controller takes the game input. The check follows
	// AddPlayerController, because it asks the world which controller that is.
	if (FSlateApplication::IsInitialized() && GetWorld()->GetFirstPlayerController() == this)
	{
		FSlateApplication::Get().SetGameInputHandler(FOnGameInput::CreateUObject(this, &APlayerController::InputKey));
	}
	SetupInputComponent();
}

void APlayerController::EndPlay(EEndPlayReason::Type Reason)
{
	AController::EndPlay(Reason);
	// The camera manager is destroyed along with a destroyed controller; for other reasons the
	// pointer is just dropped.
	if (Reason == EEndPlayReason::Destroyed && PlayerCameraManager)
	{
		PlayerCameraManager->Destroy();
	}
	PlayerCameraManager = nullptr;
}
