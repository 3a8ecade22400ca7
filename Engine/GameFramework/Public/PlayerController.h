#pragma once

#include "Class.h"
#include "Controller.h"
#include "HUD.h"
#include "InputEvent.h"
#include "WeakObjectPtr.h"

class APlayerCameraManager;
class FInputModeDataBase;
class UInputComponent;
class ULocalPlayer;

// The player's controller. The game mode spawns it with its camera manager and HUD; it possesses the player's
// pawn and views the world through it unless another view target is set. PlayerTick runs every frame from its
// tick. Exec functions of its class (FExecFunction) receive console commands.
//
// Input: the first player controller of a world receives what the Slate application lets through to the game
// (InputKey). Its input stack is the possessed pawn's input component, while the pawn's input is enabled, then its
// own InputComponent; both see every event. Key bindings fire as each event arrives; Enhanced Input actions are
// evaluated once per frame in PlayerTick, from the mapping contexts of its local player.
class APlayerController : public AController
{
public:
	APlayerController();

	void Tick(float DeltaSeconds) override;
	// Every frame, from Tick. The base evaluates the Enhanced Input actions and calls their handlers: an override
	// calls it first.
	virtual void PlayerTick(float DeltaTime);
	// Lets go of the old pawn, takes InPawn, faces its rotation, then hands it a fresh enhanced input component
	// through its SetupPlayerInputComponent.
	void Possess(APawn* InPawn) override;

	// Replaces the HUD with one of HUDClass (none for null).
	void ClientSetHUD(TSubclassOf<AHUD> HUDClass);
	AHUD* GetHUD() const { return MyHUD.Get(); }
	APlayerCameraManager* PlayerCameraManager = nullptr;

	// The actor to look through; the possessed pawn when none is set or it is gone.
	void SetViewTarget(AActor* NewViewTarget) { ViewTarget = NewViewTarget; }
	AActor* GetViewTarget() const;

	bool IsLocalController() const { return true; }
	bool bShowMouseCursor = false;

	// --- Input ---
	ULocalPlayer* GetLocalPlayer() const { return LocalPlayer; }
	// The controller's own bindings, made (when still null) by SetupInputComponent once the spawn finishes; an
	// override binds its keys after calling the base.
	UInputComponent* InputComponent = nullptr;
	virtual void SetupInputComponent();
	// An event that reached the game: it updates the player's keys and fires the key bindings of the stack.
	void InputKey(const FRawInputEvent& Event);
	// Switches the Slate application's routing (nothing happens while there is none).
	void SetInputMode(const FInputModeDataBase& InData);
	// Turns the control rotation by Delta, holding the pitch within the camera manager's view pitch limits.
	void AddRotationInput(const FRotator& Delta);

	void PostInitializeComponents() override;
	void EndPlay(EEndPlayReason::Type Reason) override;

private:
	// The input components that get this frame's input, in order.
	TArray<UInputComponent*> InputStack() const;

	ULocalPlayer* LocalPlayer = nullptr;
	TWeakObjectPtr<AHUD> MyHUD;
	TWeakObjectPtr<AActor> ViewTarget;
};
