#pragma once

#include "Character.h"

class AYorlCar;
class FInputActionValue;
class UAnimSequence;
class UCameraComponent;
class UInputAction;
class UInputMappingContext;
class UPointLightComponent;
class USpringArmComponent;
class UYorlAnim;
class UYorlFishing;
struct FYorlBuilding;

// The player's pawn on foot: walking, sprinting, jumping and the camera on its arm; interaction with the buildings
// and cars around it; the held weapon's attacks, melee, mugging and till robbery; catching and calling out spirits;
// fishing through its component. Its body and animations come from the game's configuration. Game thread only.
//
// The movement, camera and interaction live in YorlCharacter.cpp; the weapons, melee, robbery and spirits in
// YorlCharacterCombat.cpp.
class AYorlCharacter : public ACharacter
{
public:
	// One tracer of a recent shot, for the HUD; it lives 0.08 s.
	struct FShot
	{
		FVector Start = FVector::ZeroVector;
		FVector End = FVector::ZeroVector;
		// Platform seconds when fired.
		double Time = 0.0;
	};

	AYorlCharacter();

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

	// --- Movement, camera and interaction -----------------------------------------------------------------------
	// Makes the on-foot actions and their context once and installs the context for the local player.
	void BuildInput();
	// Turns the view down the longest free street.
	void FrameStart();
	// The building the player stands at, or null.
	const FYorlBuilding* BuildingHere() const;
	void Move(const FInputActionValue& Value);
	void Look(const FInputActionValue& Value);
	void SprintOn();
	void SprintOff();
	// Takes a car or opens the menu of the building here.
	void Interact();
	void NextView();
	void ToggleMouse();
	void FireOn();
	void FireOff();
	void AimOn();
	void AimOff();
	// Letting go of the rob key abandons a till robbery.
	void RobOff();
	void FishOn();
	void FishOff();

	// --- Weapons, melee, robbery and spirits --------------------------------------------------------------------
	// One attack of the held weapon, rate-limited by NextFireAt.
	void TryFire();
	// One melee blow of the combo with the weapon WeaponId.
	void Punch(const FString& WeaponId, int32 Damage);
	// The melee lunge, the end of the hit-stop slow motion and the camera shake.
	void TickMelee(float DeltaSeconds);
	// The held weapon's id; "fists" without a game state.
	FString HeldWeapon() const;
	// The held weapon is neither "fists" nor "shank".
	bool IsArmed() const;
	void NextWeapon(const FInputActionValue& Value);
	// A punch with the fists at once (the self-test and the trailer).
	void DevPunch();
	// Mugs a passer-by or starts a till robbery.
	void RobOn();
	// Catches a weakened wild spirit into the team.
	void Catch();
	void SurgeOn();
	// Calls the team's spirits out.
	void Summon();
	void TickWildSpirits(float DeltaSeconds);

	// --- Configuration ------------------------------------------------------------------------------------------
	FString MeshPath;
	// Its folder and name prefix also locate the other animations.
	FString IdleAnimPath;
	// Played as the run cycle.
	FString WalkAnimPath;
	float MeshYaw = -90.f;
	float MeshScale = 1.f;

	// --- Components and assets ----------------------------------------------------------------------------------
	USpringArmComponent* Boom = nullptr;
	UCameraComponent* Camera = nullptr;
	UYorlFishing* Fishing = nullptr;
	UPointLightComponent* Muzzle = nullptr;
	UInputMappingContext* Ctx = nullptr;
	UInputAction* MoveAction = nullptr;
	UInputAction* LookAction = nullptr;
	UInputAction* JumpAction = nullptr;
	UInputAction* SprintAction = nullptr;
	UInputAction* InteractAction = nullptr;
	UInputAction* ViewAction = nullptr;
	UInputAction* MouseAction = nullptr;
	UInputAction* FireAction = nullptr;
	UInputAction* SwapAction = nullptr;
	UInputAction* RobAction = nullptr;
	UInputAction* FishAction = nullptr;
	UInputAction* CatchAction = nullptr;
	UInputAction* SurgeAction = nullptr;
	UInputAction* AimAction = nullptr;
	UAnimSequence* HoldPistol = nullptr;
	UAnimSequence* HoldLong = nullptr;
	UAnimSequence* ShootPistol = nullptr;
	UAnimSequence* ShootLong = nullptr;
	UAnimSequence* PunchL = nullptr;
	UAnimSequence* PunchR = nullptr;
	UAnimSequence* IdleAnim = nullptr;
	UAnimSequence* WalkAnim = nullptr;
	UAnimSequence* Swing = nullptr;
	UAnimSequence* HitAnim = nullptr;
	UYorlAnim* Anim = nullptr;

	// --- State --------------------------------------------------------------------------------------------------
	// The world's time in seconds at BeginPlay.
	double BeginTime = 0.0;
	// Seconds to the next wild-spirit check.
	float WildTimer = 3.f;
	int32 ComboStep = 0;
	// Platform seconds from which the spirit surge may be used again.
	double SurgeReadyAt = 0.0;
	// Platform seconds of the player's last landed hit (the HUD's hit marker).
	double HitMarkAt = 0.0;
	// The last hit on the player (the backend client's LastHitAt) the character reacted to.
	double LastHitSeen = 0.0;
	bool bAiming = false;
	// 0 to 1, eased toward 1 while aiming an armed weapon in the default view.
	float AimBlend = 0.f;
	// Camera kick still to pay out as pitch input.
	float Recoil = 0.f;
	double LastPunchAt = 0.0;
	// Seconds of melee lunge left, and its velocity (cm/s).
	float LungeTime = 0.f;
	FVector LungeVelocity = FVector::ZeroVector;
	// Seconds of melee slow motion left, in undilated time.
	float HitStop = 0.f;
	// Camera shake amplitude (cm), decaying.
	float Shake = 0.f;
	// The camera's relative location at BeginPlay; the shake is added to it.
	FVector CameraBase = FVector::ZeroVector;
	bool bSprint = false;
	bool bMouseShown = false;
	// Camera view 0, 1 or 2.
	int32 ViewIndex = 0;
	// Where the character last stood on the ground.
	FVector LastGround = FVector::ZeroVector;
	bool bFireHeld = false;
	// Platform seconds before which the held weapon may not fire again.
	double NextFireAt = 0.0;
	// Seconds of muzzle flash left.
	float MuzzleTime = 0.f;
	// Ground walked since the last footstep sound (cm).
	float StepDistance = 0.f;
	// Platform seconds of the last profile sync caused by firing, and of the last reported discharge.
	double LastSyncAt = 0.0;
	double LastDischargeAt = 0.0;
	// Platform seconds before which no further respawn report is sent.
	double RespawnSendAt = 0.0;
	// The down state has been applied.
	bool bDownSeen = false;
	// Seconds of the till robbery in progress; -1 when none.
	float RobberyTimer = -1.f;
	TArray<FShot> Shots;

private:
	// --- Helpers of the movement, camera and interaction ----------------------------------------------------------
	// Scales and places the mesh so that it stands in the capsule, turned by MeshYaw.
	void FitMeshToCapsule();
	// Loads the configured animations and their siblings; returns the sibling walk (null when missing).
	UAnimSequence* LoadAnimations();
	// Makes the actions and the "YorlOnFoot" context with its keys.
	void MakeInput();
	// The nearest car that can be taken: undriven, not wrecked, closer than the reach; the first found on a tie.
	AYorlCar* NearestFreeCar() const;
	// Aiming an armed weapon in the default view.
	bool IsArmedAim() const;
	// Where the player is: the character, or the car it drives.
	FVector PlayerLocation() const;
	// The level's player start, or Fallback without one.
	FVector PlayerStartOr(const FVector& Fallback) const;
	void RecoverFromFall();
	void TickAimCamera(float DeltaSeconds);
	// Applies the down state and reports the respawn; true while the player is down.
	bool TickDown();
	void TickFootsteps(float DeltaSeconds);
	void TickCareerAndMission(float DeltaSeconds);
	void TickRobbery(float DeltaSeconds);
	void TickHitReaction();
};
