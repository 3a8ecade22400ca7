#pragma once

#include "Class.h"
#include "Controller.h"
#include "HUD.h"
#include "WeakObjectPtr.h"

class APlayerCameraManager;

// The player's controller. The game mode spawns it with its camera manager and HUD; it possesses the player's
// pawn and views the world through it unless another view target is set. PlayerTick runs every frame from its
// tick. Exec functions of its class (FExecFunction) receive console commands.
class APlayerController : public AController
{
public:
	APlayerController();

	void Tick(float DeltaSeconds) override;
	virtual void PlayerTick(float) {}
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

	void PostInitializeComponents() override;
	void EndPlay(EEndPlayReason::Type Reason) override;

private:
	TWeakObjectPtr<AHUD> MyHUD;
	TWeakObjectPtr<AActor> ViewTarget;
};
