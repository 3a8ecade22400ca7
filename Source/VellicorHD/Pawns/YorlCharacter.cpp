/*
 * Runs the player on foot: it builds the body, camera arm and input in code, then drives movement,
 * views, aiming, robbery and the reaction to hits. Input handlers mostly set flags or timers, and
 * Tick reads them each frame to choose the speed, camera, shots and animation. The world sync
 * actor supplies the map id and the Y direction, the game subsystem the cities and buildings, and
 * the net subsystem the down state, hits and crime reports; helpers look these up on demand and
 * callers test for null. Input actions must exist before they are bound, and the mesh must be set
 * before it is fitted. While the player drives, the character stays hidden and the car is
 * possessed instead.
 */
#include "YorlCharacter.h"

#include "Controller/YorlPlayerController.h"

#include "ActorIterator.h"
#include "AnimSequence.h"
#include "Backend/YorlNet.h"
#include "Backend/YorlRandom.h"
#include "CameraComponent.h"
#include "CapsuleComponent.h"
#include "CharacterMovementComponent.h"
#include "City/YorlCity.h"
#include "ConfigCacheIni.h"
#include "EditableProperty.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputLocalPlayerSubsystem.h"
#include "Game/YorlAssets.h"
#include "Game/YorlAudio.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModeGameAndUI.h"
#include "InputModeGameOnly.h"
#include "InputModifierNegate.h"
#include "InputModifierScalar.h"
#include "InputModifierSwizzleAxis.h"
#include "LocalPlayer.h"
#include "PlatformTime.h"
#include "PlayerController.h"
#include "PlayerStart.h"
#include "PointLightComponent.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "SpringArmComponent.h"
#include "World.h"
#include "World/YorlWorldSync.h"
#include "YorlAnim.h"
#include "YorlCar.h"
#include "YorlFishing.h"

#include <initializer_list>

YORL_CLASS(AYorlCharacter, ACharacter, "/Script/VellicorHD", "YorlCharacter");
YORL_PROPERTY(AYorlCharacter, MeshPath);
YORL_PROPERTY(AYorlCharacter, IdleAnimPath);
YORL_PROPERTY(AYorlCharacter, WalkAnimPath);
YORL_PROPERTY(AYorlCharacter, MeshYaw);
YORL_PROPERTY(AYorlCharacter, MeshScale);

namespace
{
// The section of the game's configuration file that holds the character's settings.
constexpr const char* ConfigSection = "/Script/VellicorHD.YorlCharacter";

// The capsule, cm.
constexpr float CapsuleHalfHeight = 96.f;
constexpr float CapsuleRadius = 38.f;

// Movement: speeds (cm/s), accelerations (cm/s²), frictions (1/s), the share of air control, the turn (deg/s).
constexpr float WalkSpeed = 420.f;
constexpr float SprintSpeed = 760.f;
constexpr float ArmedAimSpeed = 300.f;
constexpr float Gravity = 1.6f;
constexpr float JumpSpeed = 700.f;
constexpr float Acceleration = 2600.f;
constexpr float BrakingDeceleration = 2600.f;
constexpr float GroundFrictionRate = 9.f;
constexpr float BrakingFrictionRate = 6.f;
constexpr float AirControlShare = 0.55f;
constexpr double TurnRate = 720.0;

// The camera arm in the default view (cm), its tilt (deg), probe radius (cm), lag speeds (1/s), and the field of
// view (deg).
constexpr float DefaultArmLength = 500.f;
const FVector DefaultSocketOffset(0.0, 70.0, 120.0);
constexpr double ArmPitch = -14.0;
constexpr float ArmProbeSize = 18.f;
constexpr float ArmLagSpeed = 9.f;
constexpr float ArmRotationLagSpeed = 12.f;
constexpr float DefaultFieldOfView = 72.f;

// The three views: arm length (cm) and socket offset (cm). The last is first person.
struct FView
{
	float ArmLength;
	FVector SocketOffset;
};
// NextView steps through these by index. Entry 0 has to agree with the arm set up in the
// constructor, since TickAimCamera computes its values from the same defaults on every tick in
// that view.
const FView Views[] = {
    {DefaultArmLength, DefaultSocketOffset},
    {950.f, FVector(0.0, 0.0, 220.0)},
    {0.f, FVector(0.0, 0.0, 70.0)},
};
// Must stay the index of the zero-length arm in Views, because NextView hides the mesh from its
// owner and locks the body to the view by this number.
constexpr int32 FirstPersonView = 2;

// Aiming an armed weapon in the default view: the blend's easing speed (1/s) and, at full blend, how much shorter
// the arm gets, how far the socket moves aside and down (cm), and how much narrower the view (deg).
constexpr float AimBlendRate = 10.f;
// At full blend the arm is 500 - 250 = 250 cm, the socket sits at Y 70 + 25 = 95 and Z 120 - 35 =
// 85, and the field of view is 72 - 16 = 56 degrees.
constexpr float AimArmShortening = 250.f;
constexpr float AimSocketAside = 25.f;
constexpr float AimSocketDown = 35.f;
constexpr float AimFieldNarrowing = 16.f;

// Recoil is paid out at this rate (per second), as this share of pitch input.
constexpr float RecoilPayoutRate = 9.f;
// A recoil of 3 is paid out in a third of a second and adds up to 1.5 of pitch input, whatever the
// frame rate.
constexpr float RecoilPitchShare = 0.5f;

// The muzzle light: place on the capsule (cm), reach (cm) and colour.
const FVector MuzzlePlace(70.0, 25.0, 20.0);
constexpr float MuzzleReach = 700.f;
const FLinearColor MuzzleColour(1.f, 0.75f, 0.4f, 1.f);

// Walk and run reference speeds of the animation (cm/s).
constexpr float AnimWalkRef = 420.f;
constexpr float AnimRunRef = 760.f;

// A mesh whose bounds are no taller than this (cm) is not fitted to the capsule.
constexpr double FlatMeshHeight = 1.0;

// Fall recovery: a fall this far below the last ground (cm), or below this height with no ground ever (cm), puts
// the character back this far above its target (cm).
constexpr double LostFallDepth = 2500.0;
constexpr double LostFallFloor = -3000.0;
constexpr double PutBackLift = 60.0;

// Seconds between respawn reports while down.
constexpr double RespawnReportInterval = 2.0;

// Footsteps: ground walked between steps (cm) sprinting and walking, the sound's volumes, its lowest pitch and
// pitch spread, and how far below the actor it sounds (cm).
constexpr float SprintStride = 190.f;
constexpr float WalkStride = 150.f;
constexpr float SprintStepVolume = 0.35f;
constexpr float WalkStepVolume = 0.22f;
constexpr float StepPitchBase = 0.85f;
constexpr float StepPitchSpread = 0.3f;
constexpr double StepSoundDrop = 80.0;

// Map units, cm per unit; a tile's size in map units.
constexpr double CmPerMapUnit = 6.25;
// A tile is therefore 32 * 6.25 = 200 cm across in the world, and a free run of 59 tiles is 118 m.
constexpr double TileMapUnits = 32.0;

// The longest free run counted by the first heading, tiles; the heading's pitch (deg).
constexpr int32 MaxFreeRun = 59;
constexpr double FirstHeadingPitch = -6.0;

// The building the player stands at is within this many map units; the one the career works at within this many.
constexpr float BuildingHereRadius = 44.f;
// In world terms this is 312.5 cm, against 275 cm for the building the player stands at, so career
// work reaches slightly further than the doors do.
constexpr float CareerBuildingRadius = 50.f;

// A car closer than this (cm, across the ground) can be taken.
constexpr double CarReach = 420.0;

// The till robbery: how long the player must stay (s), and the speed that spoils it (cm/s).
constexpr float RobberySeconds = 3.f;
constexpr double RobberyMaxSpeed = 50.0;

// Tracers live this long (s).
constexpr double ShotLife = 0.08;

// The hit reaction: rate of the hit animation, chest scale, and the camera shake it gives at least (cm).
constexpr float HitAnimRate = 1.3f;
constexpr float HitChestScale = 1.f;
constexpr float HitShake = 5.f;

// Look input during this long after play begins (s) aims down the longest free street instead of turning.
constexpr double FirstHeadingSeconds = 1.0;

// Turning with the arrow keys: per frame of a held key, across and up or down.
constexpr float ArrowTurnAcross = 2.2f;
constexpr float ArrowTurnUpDown = 1.4f;

const char* const LongGuns[] = {"rifle", "shotgun", "lmg", "drum", "bazooka"};

// Gives null when the actor has no world or the world has no game instance, so each caller has to
// test the result before using it.
template <typename SubsystemType>
SubsystemType* SubsystemOf(const AActor& Actor)
{
	const UWorld* World = Actor.GetWorld();
	UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
	return Instance ? Instance->GetSubsystem<SubsystemType>() : nullptr;
}

// Searches the world for the actor on each call and gives null when there is none. Nothing is
// cached, so a caller needing the director several times should keep the pointer for the length of
// its function.
AYorlWorldSync* DirectorOf(const AActor& Actor)
{
	return Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(&Actor, StaticClass<AYorlWorldSync>()));
}

// A world location in map units, for a level whose world Y runs Sy along map Y.
FVector2D MapPositionOf(const FVector& Location, float Sy)
{
	// With Sy of -1, the location (625, -1250) becomes map position (100, 200). Without the sign,
	// map rows would come out negative and no building or tile would match.
	return FVector2D(Location.X / CmPerMapUnit, Location.Y / CmPerMapUnit * Sy);
}

// Tile (I, J) stops the view: a building's rectangle holds its corner point, a lot covers it, or it lies outside
// the city.
bool IsTileClosed(const FYorlCity& City, int32 I, int32 J)
{
	// The grid test has to come first: it keeps CodeAt from being asked about a cell beyond the
	// grid, which a free run reaches as soon as it passes the city's edge.
	if (!City.InGrid(I, J) || City.CodeAt(I, J) == 255)
	{
		return true;
	}
	const double Px = TileMapUnits * I;
	const double Py = TileMapUnits * J;
	for (const FYorlBuilding& Building : City.Buildings)
	{
		// The far edges are exclusive, so neighbouring buildings do not both claim a corner. A
		// building at X 64 with W 64 covers the corners of columns 2 and 3 (64 and 96) but not
		// column 4 (128).
		if (Building.X <= Px && Px < Building.X + Building.W && Building.Y <= Py && Py < Building.Y + Building.H)
		{
			return true;
		}
	}
	for (const FYorlCity::FLot& Lot : City.Lots)
	{
		if (Lot.X <= I && I < Lot.X + Lot.SizeX && Lot.Y <= J && J < Lot.Y + Lot.SizeY)
		{
			return true;
		}
	}
	return false;
}

// How many free tiles lie from tile (I, J) outward along (Dx, Dy), at most MaxFreeRun.
int32 FreeRunFrom(const FYorlCity& City, int32 I, int32 J, int32 Dx, int32 Dy)
{
	int32 Run = 0;
	// Testing starts one tile out, so the tile the player stands on never counts against the run.
	// If the next two tiles are free and the third is closed, the result is 2. The cap is tested
	// first and ends the loop on an endless street.
	while (Run < MaxFreeRun && !IsTileClosed(City, I + (Run + 1) * Dx, J + (Run + 1) * Dy))
	{
		++Run;
	}
	return Run;
}

// An id that is not in the list counts as a short gun, so Tick gives an unlisted armed weapon the
// pistol hold.
bool IsLongGun(const FString& WeaponId)
{
	for (const char* Gun : LongGuns)
	{
		if (WeaponId.Equals(Gun, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

// The modifiers a mapping's key value passes through, made as objects of the character.
UInputModifier* Swizzle(UObject* Owner)
{
	// The default order swaps X and Y. A key delivers its value on X, so a pressed W turns from
	// (1, 0) into (0, 1), the forward axis that Move reads.
	return NewObject<UInputModifierSwizzleAxis>(Owner);
}

// The flags choose which axes are flipped. The mouse and right stick pass false, true, false,
// which turns the pitch around and leaves the yaw alone.
UInputModifier* Negate(UObject* Owner, bool bX = true, bool bY = true, bool bZ = true)
{
	UInputModifierNegate* Modifier = NewObject<UInputModifierNegate>(Owner);
	Modifier->bX = bX;
	Modifier->bY = bY;
	Modifier->bZ = bZ;
	return Modifier;
}

UInputModifier* Scale(UObject* Owner, float Factor)
{
	UInputModifierScalar* Modifier = NewObject<UInputModifierScalar>(Owner);
	Modifier->Scalar = FVector(Factor);
	return Modifier;
}

void Map(UInputMappingContext& Context, const UInputAction* Action, const FKey& Key,
         std::initializer_list<UInputModifier*> Modifiers = {})
{
	// Modifiers act in the order listed, each on the result of the one before, so a swizzle placed
	// before a negate or scale moves the value to Y first.
	FEnhancedActionKeyMapping& Mapping = Context.MapKey(Action, Key);
	for (UInputModifier* Modifier : Modifiers)
	{
		Mapping.Modifiers.Add(Modifier);
	}
}
} // namespace

AYorlCharacter::AYorlCharacter()
{
	PrimaryActorTick.bCanEverTick = true;
	// The settings are read here so that the paths, yaw and scale are in place when BeginPlay uses
	// them. An empty path makes the matching load be skipped.
	GConfig->GetString(ConfigSection, "MeshPath", MeshPath, GGameIni);
	GConfig->GetString(ConfigSection, "IdleAnimPath", IdleAnimPath, GGameIni);
	GConfig->GetString(ConfigSection, "WalkAnimPath", WalkAnimPath, GGameIni);
	GConfig->GetFloat(ConfigSection, "MeshYaw", MeshYaw, GGameIni);
	GConfig->GetFloat(ConfigSection, "MeshScale", MeshScale, GGameIni);

	GetCapsuleComponent()->InitCapsuleSize(CapsuleRadius, CapsuleHalfHeight);
	// This flag and bOrientRotationToMovement are kept opposite here, in NextView and in
	// TickAimCamera. The body follows either the view or the direction of walking; with both on,
	// the two would fight over its yaw.
	bUseControllerRotationYaw = false;

	UCharacterMovementComponent* Movement = GetCharacterMovement();
	Movement->GravityScale = Gravity;
	Movement->JumpZVelocity = JumpSpeed;
	Movement->MaxWalkSpeed = WalkSpeed;
	Movement->MaxAcceleration = Acceleration;
	Movement->BrakingDecelerationWalking = BrakingDeceleration;
	Movement->GroundFriction = GroundFrictionRate;
	Movement->BrakingFriction = BrakingFrictionRate;
	// Without this the movement component brakes with GroundFriction and ignores the
	// BrakingFriction set above.
	Movement->bUseSeparateBrakingFriction = true;
	Movement->AirControl = AirControlShare;
	Movement->RotationRate = FRotator(0.0, TurnRate, 0.0);
	Movement->bOrientRotationToMovement = true;

	Boom = CreateDefaultSubobject<USpringArmComponent>("Boom");
	Boom->SetupAttachment(GetCapsuleComponent());
	Boom->TargetArmLength = DefaultArmLength;
	Boom->SocketOffset = DefaultSocketOffset;
	Boom->SetRelativeRotation(FRotator(ArmPitch, 0.0, 0.0));
	Boom->ProbeSize = ArmProbeSize;
	Boom->bUsePawnControlRotation = true;
	Boom->bEnableCameraLag = true;
	Boom->bEnableCameraRotationLag = true;
	Boom->CameraLagSpeed = ArmLagSpeed;
	Boom->CameraRotationLagSpeed = ArmRotationLagSpeed;

	Muzzle = CreateDefaultSubobject<UPointLightComponent>("Muzzle");
	Muzzle->SetupAttachment(GetCapsuleComponent());
	Muzzle->SetRelativeLocation(MuzzlePlace);
	Muzzle->SetIntensity(0.f);
	Muzzle->SetAttenuationRadius(MuzzleReach);
	Muzzle->SetLightColor(MuzzleColour, true);
	Muzzle->SetCastShadows(false);

	Fishing = CreateDefaultSubobject<UYorlFishing>("Fishing");

	Camera = CreateDefaultSubobject<UCameraComponent>("Camera");
	Camera->SetupAttachment(Boom, USpringArmComponent::SocketName);
	// The arm already takes the control rotation and carries the camera with it, so the camera
	// must not apply that rotation itself.
	Camera->bUsePawnControlRotation = false;
	Camera->SetFieldOfView(DefaultFieldOfView);
}

void AYorlCharacter::BeginPlay()
{
	ACharacter::BeginPlay();
	USkeletalMeshComponent* Body = GetMesh();
	if (!MeshPath.IsEmpty())
	{
		// If the load fails, the component keeps the mesh it already had, and the fitting below
		// works with that one.
		if (USkeletalMesh* Loaded = LoadObject<USkeletalMesh>(nullptr, MeshPath))
		{
			Body->SetSkeletalMesh(Loaded, true);
		}
	}
	// Has to follow the mesh assignment, because the scale and height are worked out from the
	// bounds of the mesh now on the component.
	FitMeshToCapsule();
	UAnimSequence* SiblingWalk = LoadAnimations();

	// Setting the class creates the animation instance, so it can only be fetched afterwards. The
	// cast gives null for another class, which is why later uses of Anim test it.
	Body->SetAnimInstanceClass(StaticClass<UYorlAnim>());
	Anim = Cast<UYorlAnim>(Body->GetAnimInstance());
	if (Anim)
	{
		Anim->Idle = IdleAnim;
		// The configured walk animation serves as the run. The slower walk comes from the sibling
		// asset when it loaded; otherwise both gaits share the one animation.
		Anim->Walk = SiblingWalk ? SiblingWalk : WalkAnim;
		Anim->Run = WalkAnim;
		Anim->WalkRef = AnimWalkRef;
		Anim->RunRef = AnimRunRef;
	}

	CameraBase = Camera->GetRelativeLocation();
	BuildInput();
	// Starts the window in which Look sets the first heading instead of turning the view.
	BeginTime = GetWorld()->GetTimeSeconds();
	FrameStart();
}

void AYorlCharacter::FitMeshToCapsule()
{
	USkeletalMeshComponent* Body = GetMesh();
	const UCapsuleComponent* Capsule = GetCapsuleComponent();
	const double HalfHeight = Capsule->GetUnscaledCapsuleHalfHeight() * Capsule->GetComponentScale().Z;
	double Fit = MeshScale;
	double Lift = 0.0;
	if (const USkeletalMesh* Mesh = Body->GetSkeletalMeshAsset())
	{
		const FBoxSphereBounds Bounds = Mesh->GetImportedBounds();
		const double Height = 2.0 * Bounds.BoxExtent.Z;
		if (Height > FlatMeshHeight)
		{
			// Scales the mesh to the capsule's full height, times MeshScale. A mesh 180 cm tall in
			// a capsule with half height 96 and MeshScale 1 gets 192 / 180, about 1.067. A nearly
			// flat mesh keeps MeshScale, which also avoids a division by zero.
			Fit = 2.0 * HalfHeight * MeshScale / Height;
		}
		// The scaled height of the mesh's lowest point above its own origin. Taking it off below
		// puts the feet on the capsule's bottom: a mesh with its origin at the feet gives 0 and
		// sits at -96, while one centred on its origin gives -96 and sits at 0.
		Lift = (Bounds.Origin.Z - Bounds.BoxExtent.Z) * Fit;
	}
	Body->SetRelativeScale3D(FVector(Fit));
	Body->SetRelativeLocation(FVector(0.0, 0.0, -HalfHeight - Lift));
	Body->SetRelativeRotation(FRotator(0.0, MeshYaw, 0.0));
}

UAnimSequence* AYorlCharacter::LoadAnimations()
{
	if (!IdleAnimPath.IsEmpty())
	{
		IdleAnim = YorlAssets::Load<UAnimSequence>(IdleAnimPath);
	}
	if (!WalkAnimPath.IsEmpty())
	{
		WalkAnim = YorlAssets::Load<UAnimSequence>(WalkAnimPath);
	}

	// The siblings sit beside the idle animation and share the part of its name before "idle".
	const int32 Slash = IdleAnimPath.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	// For "/Game/A/hero_idle.hero_idle" the folder is "/Game/A" and the prefix "hero_", so the
	// walk sibling is sought at "/Game/A/hero_walk.hero_walk". If the name holds no "idle", the
	// prefix is empty and the asset is sought as plain "walk".
	const FString Folder = Slash == INDEX_NONE ? FString() : IdleAnimPath.Left(Slash);
	const FString Name = Slash == INDEX_NONE ? IdleAnimPath : IdleAnimPath.Mid(Slash + 1);
	const int32 IdleAt = Name.Find("idle", ESearchCase::IgnoreCase);
	const FString Prefix = IdleAt == INDEX_NONE ? FString() : Name.Left(IdleAt);
	const auto Sibling = [&](const char* Suffix)
	{
		const FString Asset = Prefix + Suffix;
		return YorlAssets::Load<UAnimSequence>(Folder + "/" + Asset + "." + Asset);
	};
	HoldPistol = Sibling("hold_pistol");
	HoldLong = Sibling("hold_long");
	ShootPistol = Sibling("shoot_pistol");
	ShootLong = Sibling("shoot_long");
	PunchL = Sibling("punch_l");
	PunchR = Sibling("punch_r");
	Swing = Sibling("swing");
	HitAnim = Sibling("hit");
	// The walk is handed back instead of stored, since BeginPlay needs it just once, to choose
	// between it and WalkAnim.
	return Sibling("walk");
}

void AYorlCharacter::BuildInput()
{
	APlayerController* Player = Cast<APlayerController>(GetController());
	// BeginPlay and SetupPlayerInputComponent both come through here, so the actions are made once
	// and kept. They are made even without a player controller, because the bindings need them to
	// exist.
	if (!Ctx)
	{
		MakeInput();
	}
	if (!Player)
	{
		return;
	}
	if (auto* EnhancedInput = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player->GetLocalPlayer()))
	{
		// Drops whatever contexts the local player had before, so repeated calls, or a return from
		// another pawn, leave this one context active.
		EnhancedInput->ClearAllMappings();
		EnhancedInput->AddMappingContext(Ctx, 0, FModifyContextOptions());
	}
}

void AYorlCharacter::MakeInput()
{
	const auto Action = [this](const char* Name, EInputActionValueType Type)
	{
		UInputAction* Made = NewObject<UInputAction>(this, nullptr, Name);
		Made->ValueType = Type;
		return Made;
	};
	using enum EInputActionValueType;
	MoveAction = Action("Move", Axis2D);
	LookAction = Action("Look", Axis2D);
	JumpAction = Action("Jump", Boolean);
	SprintAction = Action("Sprint", Boolean);
	InteractAction = Action("Interact", Boolean);
	ViewAction = Action("View", Boolean);
	MouseAction = Action("Mouse", Boolean);
	FireAction = Action("Fire", Boolean);
	SwapAction = Action("Swap", Axis1D);
	RobAction = Action("Rob", Boolean);
	FishAction = Action("Fish", Boolean);
	CatchAction = Action("Catch", Boolean);
	SurgeAction = Action("Surge", Boolean);
	AimAction = Action("Aim", Boolean);
	Ctx = NewObject<UInputMappingContext>(this, nullptr, "YorlOnFoot");

	UInputMappingContext& C = *Ctx;
	// Move reads X as rightward and Y as forward. D gives (1, 0) unchanged, A gives (-1, 0), W is
	// swizzled to (0, 1), and S is swizzled and negated to (0, -1). The left stick delivers both
	// axes itself.
	Map(C, MoveAction, EKeys::W, {Swizzle(this)});
	Map(C, MoveAction, EKeys::S, {Swizzle(this), Negate(this)});
	Map(C, MoveAction, EKeys::D);
	Map(C, MoveAction, EKeys::A, {Negate(this)});
	Map(C, MoveAction, EKeys::Gamepad_Left2D);

	// Look pitch: AddControllerPitchInput looks down for a positive value, and the mouse, the stick and the Up
	// arrow all give +Y for "up"; each is negated so that up looks up.
	Map(C, LookAction, EKeys::Mouse2D, {Negate(this, false, true, false)});
	Map(C, LookAction, EKeys::Gamepad_Right2D, {Negate(this, false, true, false)});
	Map(C, LookAction, EKeys::Right, {Scale(this, ArrowTurnAcross)});
	Map(C, LookAction, EKeys::Left, {Negate(this), Scale(this, ArrowTurnAcross)});
	// The key's (1, 0) becomes (0, 1), then (0, -1), then (0, -1.4). Down skips the negation and
	// ends at (0, 1.4), and Left ends at (-2.2, 0).
	Map(C, LookAction, EKeys::Up, {Swizzle(this), Negate(this), Scale(this, ArrowTurnUpDown)});
	Map(C, LookAction, EKeys::Down, {Swizzle(this), Scale(this, ArrowTurnUpDown)});

	Map(C, JumpAction, EKeys::SpaceBar);
	Map(C, JumpAction, EKeys::Gamepad_FaceButton_Bottom);
	Map(C, SprintAction, EKeys::LeftShift);
	Map(C, SprintAction, EKeys::Gamepad_LeftThumbstick);
	Map(C, InteractAction, EKeys::E);
	Map(C, InteractAction, EKeys::Gamepad_FaceButton_Top);
	Map(C, ViewAction, EKeys::V);
	Map(C, ViewAction, EKeys::Gamepad_RightThumbstick);
	Map(C, MouseAction, EKeys::Escape);
	Map(C, FireAction, EKeys::LeftMouseButton);
	Map(C, FireAction, EKeys::F);
	Map(C, FireAction, EKeys::Gamepad_RightTrigger);
	Map(C, SwapAction, EKeys::MouseWheelAxis);
	Map(C, SwapAction, EKeys::Tab);
	Map(C, SwapAction, EKeys::Gamepad_RightShoulder);
	Map(C, RobAction, EKeys::R);
	Map(C, FishAction, EKeys::G);
	Map(C, CatchAction, EKeys::C);
	Map(C, SurgeAction, EKeys::One);
	Map(C, AimAction, EKeys::RightMouseButton);
	Map(C, AimAction, EKeys::Gamepad_LeftTrigger);
	Map(C, SurgeAction, EKeys::Gamepad_LeftShoulder);
}

void AYorlCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	ACharacter::SetupPlayerInputComponent(PlayerInputComponent);
	// Must run before the bindings below, which take the action pointers as they are at that
	// moment.
	BuildInput();
	auto* Input = Cast<UEnhancedInputComponent>(PlayerInputComponent);
	if (!Input)
	{
		return;
	}
	using enum ETriggerEvent;
	Input->BindAction(MoveAction, Triggered, this, &AYorlCharacter::Move);
	Input->BindAction(LookAction, Triggered, this, &AYorlCharacter::Look);
	Input->BindAction(JumpAction, Started, this, &ACharacter::Jump);
	Input->BindAction(JumpAction, Completed, this, &ACharacter::StopJumping);
	// Actions that are held bind both ends: Started sets a flag and Completed clears it, and Tick
	// acts on the flag in between.
	Input->BindAction(SprintAction, Started, this, &AYorlCharacter::SprintOn);
	Input->BindAction(SprintAction, Completed, this, &AYorlCharacter::SprintOff);
	Input->BindAction(InteractAction, Started, this, &AYorlCharacter::Interact);
	Input->BindAction(ViewAction, Started, this, &AYorlCharacter::NextView);
	Input->BindAction(MouseAction, Started, this, &AYorlCharacter::ToggleMouse);
	Input->BindAction(FireAction, Started, this, &AYorlCharacter::FireOn);
	Input->BindAction(FireAction, Completed, this, &AYorlCharacter::FireOff);
	Input->BindAction(SwapAction, Started, this, &AYorlCharacter::NextWeapon);
	Input->BindAction(RobAction, Started, this, &AYorlCharacter::RobOn);
	Input->BindAction(RobAction, Completed, this, &AYorlCharacter::RobOff);
	Input->BindAction(FishAction, Started, this, &AYorlCharacter::FishOn);
	Input->BindAction(FishAction, Completed, this, &AYorlCharacter::FishOff);
	Input->BindAction(CatchAction, Started, this, &AYorlCharacter::Catch);
	Input->BindAction(SurgeAction, Started, this, &AYorlCharacter::SurgeOn);
	Input->BindAction(AimAction, Started, this, &AYorlCharacter::AimOn);
	Input->BindAction(AimAction, Completed, this, &AYorlCharacter::AimOff);
}

// Turns the view and body toward the longest free street. It does nothing until there is a
// controller, a director and a loaded city, and it can be called again at no harm, as Look does
// during the first second.
void AYorlCharacter::FrameStart()
{
	APlayerController* Player = Cast<APlayerController>(GetController());
	const AYorlWorldSync* Director = DirectorOf(*this);
	const UYorlGame* Game = SubsystemOf<UYorlGame>(*this);
	const FYorlCity* City = Director && Game ? Game->Cities.Find(Director->MapId) : nullptr;
	if (!Player || !City)
	{
		return;
	}
	const FVector2D OnMap = MapPositionOf(GetActorLocation(), Director->Sy);
	// The cast drops the fraction, so map X 100 falls in column 3, which spans 96 to 128.
	const int32 I = static_cast<int32>(OnMap.X / TileMapUnits);
	const int32 J = static_cast<int32>(OnMap.Y / TileMapUnits);

	const FIntPoint Directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
	FIntPoint Best = Directions[0];
	int32 BestRun = -1;
	for (const FIntPoint& Direction : Directions)
	{
		const int32 Run = FreeRunFrom(*City, I, J, Direction.X, Direction.Y);
		// The strict comparison lets the earlier direction win a tie, and starting from -1 means
		// the first direction is accepted even with a run of 0.
		if (Run > BestRun)
		{
			BestRun = Run;
			Best = Direction;
		}
	}
	// Map Y is turned into world Y by Sy before the angle is taken. With Sy of -1, a street
	// running along +Y on the map gives a yaw of -90 degrees.
	const double Yaw =
	    FMath::RadiansToDegrees(FMath::Atan2(static_cast<double>(Director->Sy) * Best.Y, static_cast<double>(Best.X)));
	Player->SetControlRotation(FRotator(FirstHeadingPitch, Yaw, 0.0));
	SetActorRotation(FRotator(0.0, Yaw, 0.0));
}

const FYorlBuilding* AYorlCharacter::BuildingHere() const
{
	const AYorlWorldSync* Director = DirectorOf(*this);
	const UYorlGame* Game = SubsystemOf<UYorlGame>(*this);
	if (!Director || !Game)
	{
		return nullptr;
	}
	// Measured from the character itself, not from PlayerLocation, so a parked, hidden character
	// would report the building it was left at.
	return Game->BuildingNear(Director->MapId, MapPositionOf(GetActorLocation(), Director->Sy), BuildingHereRadius);
}

void AYorlCharacter::Move(const FInputActionValue& Value)
{
	const AController* Owner = GetController();
	if (!Owner)
	{
		return;
	}
	const FVector2D Input = Value.Get<FVector2D>();
	// Only the yaw is used, so looking up or down does not shorten a step. At a yaw of 90 degrees
	// forward is (0, 1) and right is (-1, 0).
	const double Yaw = FMath::DegreesToRadians(Owner->GetControlRotation().Yaw);
	const FVector Forward = FVector(FMath::Cos(Yaw), FMath::Sin(Yaw), 0.0).GetSafeNormal();
	const FVector Right = FVector(-FMath::Sin(Yaw), FMath::Cos(Yaw), 0.0).GetSafeNormal();
	AddMovementInput(Forward, static_cast<float>(Input.Y));
	AddMovementInput(Right, static_cast<float>(Input.X));
}

void AYorlCharacter::Look(const FInputActionValue& Value)
{
	if (GetWorld()->GetTimeSeconds() - BeginTime < FirstHeadingSeconds)
	{
		// The look input of the first second is discarded and the heading set again, which also
		// gives it another try if the city was not available at BeginPlay.
		FrameStart();
		return;
	}
	const FVector2D Input = Value.Get<FVector2D>();
	AddControllerYawInput(static_cast<float>(Input.X));
	AddControllerPitchInput(static_cast<float>(Input.Y));
}

void AYorlCharacter::SprintOn()
{
	bSprint = true;
}

void AYorlCharacter::SprintOff()
{
	bSprint = false;
}

void AYorlCharacter::AimOn()
{
	bAiming = true;
}

void AYorlCharacter::AimOff()
{
	bAiming = false;
}

void AYorlCharacter::FireOn()
{
	bFireHeld = true;
}

void AYorlCharacter::FireOff()
{
	bFireHeld = false;
}

void AYorlCharacter::RobOff()
{
	// A negative timer means no robbery is under way; zero or more is the time already spent on
	// one.
	RobberyTimer = -1.f;
}

void AYorlCharacter::FishOn()
{
	Fishing->Press();
}

void AYorlCharacter::FishOff()
{
	Fishing->Release();
}

// A free car in reach takes precedence, and a building is opened only when there is none.
void AYorlCharacter::Interact()
{
	APlayerController* Player = Cast<APlayerController>(GetController());
	UYorlNet* Net = SubsystemOf<UYorlNet>(*this);
	// A player who is down cannot walk off into a car, which the respawn would then leave without its driver.
	if (!Player || (Net && Net->bDown))
	{
		return;
	}
	if (AYorlCar* Car = NearestFreeCar())
	{
		if (Car->bRemote && Net)
		{
			Net->SendCrime("theft", 1);
		}
		// Marks the car as taken: NearestFreeCar skips cars that have a driver, and PlayerLocation
		// compares this pointer to know that this character is the one driving.
		Car->Driver = this;
		SetActorHiddenInGame(true);
		SetActorEnableCollision(false);
		GetCharacterMovement()->StopMovementImmediately();
		Player->Possess(Car);
		const USceneComponent* CarRoot = Car->GetRootComponent();
		Player->SetControlRotation(CarRoot ? CarRoot->GetComponentRotation() : FRotator::ZeroRotator);
		return;
	}
	AYorlPlayerController* Host = Cast<AYorlPlayerController>(Player);
	if (const FYorlBuilding* Building = BuildingHere(); Host && Building)
	{
		Host->OpenBuilding(*Building);
	}
}

AYorlCar* AYorlCharacter::NearestFreeCar() const
{
	AYorlCar* Nearest = nullptr;
	// Starting from the reach makes one comparison do two jobs. Cars at 300 and then 200 cm are
	// taken in turn and the second wins, while one at exactly 420 cm is never accepted. Height is
	// not counted.
	double NearestDistance = CarReach;
	const FVector Here = GetActorLocation();
	for (TActorIterator<AYorlCar> Car(GetWorld()); Car; ++Car)
	{
		if (Car->Driver || Car->bWrecked)
		{
			continue;
		}
		const double Distance = FVector::Dist2D(Car->GetActorLocation(), Here);
		if (Distance < NearestDistance)
		{
			Nearest = *Car;
			NearestDistance = Distance;
		}
	}
	return Nearest;
}

void AYorlCharacter::NextView()
{
	// The divisor has to equal the number of entries in Views, or the lookup below would leave the
	// array or never reach the last view.
	ViewIndex = (ViewIndex + 1) % 3;
	const FView& View = Views[ViewIndex];
	Boom->TargetArmLength = View.ArmLength;
	Boom->SocketOffset = View.SocketOffset;
	const bool bFirstPerson = ViewIndex == FirstPersonView;
	Boom->bEnableCameraLag = !bFirstPerson;
	// Hides the mesh only from the player who owns it; other views still see the body.
	GetMesh()->SetOwnerNoSee(bFirstPerson);
	bUseControllerRotationYaw = bFirstPerson;
	GetCharacterMovement()->bOrientRotationToMovement = !bFirstPerson;
}

void AYorlCharacter::ToggleMouse()
{
	APlayerController* Player = Cast<APlayerController>(GetController());
	if (!Player)
	{
		return;
	}
	bMouseShown = !bMouseShown;
	Player->bShowMouseCursor = bMouseShown;
	if (bMouseShown)
	{
		Player->SetInputMode(FInputModeGameAndUI());
	}
	else
	{
		Player->SetInputMode(FInputModeGameOnly());
	}
}

void AYorlCharacter::Tick(float DeltaSeconds)
{
	ACharacter::Tick(DeltaSeconds);
	RecoverFromFall();
	TickAimCamera(DeltaSeconds);
	if (Recoil > 0.f)
	{
		// The smaller of the two keeps the recoil from going below zero on a long frame. With 3
		// left and a frame of 0.1 s, the step is 0.9 and the pitch input 0.45.
		const float Step = FMath::Min(Recoil, RecoilPayoutRate * DeltaSeconds);
		Recoil -= Step;
		AddControllerPitchInput(RecoilPitchShare * Step);
	}
	// Armed aiming is tested first, so holding sprint while aiming still gives 300 cm/s.
	GetCharacterMovement()->MaxWalkSpeed = IsArmedAim() ? ArmedAimSpeed : (bSprint ? SprintSpeed : WalkSpeed);
	// While the player is down the rest of the frame is skipped, so a held fire button shoots
	// nothing and the career and mission do not advance.
	if (TickDown())
	{
		// Going down ends the melee's slow motion and lunge at once.
		TickMelee(DeltaSeconds);
		return;
	}
	if (bFireHeld)
	{
		TryFire();
	}
	TickFootsteps(DeltaSeconds);
	TickWildSpirits(DeltaSeconds);
	TickCareerAndMission(DeltaSeconds);
	TickRobbery(DeltaSeconds);
	if (MuzzleTime > 0.f)
	{
		MuzzleTime -= DeltaSeconds;
		if (MuzzleTime <= 0.f)
		{
			Muzzle->SetIntensity(0.f);
		}
	}
	const double Now = FPlatformTime::Seconds();
	// Shots are aged on the platform clock, not on game time, so slow motion does not keep tracers
	// on screen for longer.
	Shots.RemoveAll([Now](const FShot& Shot) { return Now - Shot.Time > ShotLife; });
	TickMelee(DeltaSeconds);
	TickHitReaction();
	if (Anim)
	{
		// Only the speed across the ground counts, so a fall straight down does not play as a run.
		Anim->Speed = static_cast<float>(GetCharacterMovement()->Velocity.Size2D());
		Anim->Hold = !IsArmed() ? nullptr : (IsLongGun(HeldWeapon()) ? HoldLong : HoldPistol);
	}
}

FVector AYorlCharacter::PlayerStartOr(const FVector& Fallback) const
{
	const AActor* Start = UGameplayStatics::GetActorOfClass(this, StaticClass<APlayerStart>());
	return Start ? Start->GetActorLocation() : Fallback;
}

void AYorlCharacter::RecoverFromFall()
{
	UCharacterMovementComponent* Movement = GetCharacterMovement();
	const FVector Location = GetActorLocation();
	if (Movement->IsMovingOnGround())
	{
		LastGround = Location;
		return;
	}
	// A zero vector stands for no ground touched so far; RecoverFromFall overwrites it with the
	// first location on the ground.
	const bool bNeverGrounded = LastGround.IsZero();
	// After standing at Z 200 the character counts as lost below Z -2300 and is put back at Z 260,
	// 60 cm above the ground it last stood on.
	const bool bLost = Location.Z < LastGround.Z - LostFallDepth || (bNeverGrounded && Location.Z < LostFallFloor);
	if (!bLost)
	{
		return;
	}
	const FVector Target =
	    (bNeverGrounded ? PlayerStartOr(FVector::ZeroVector) : LastGround) + FVector(0.0, 0.0, PutBackLift);
	SetActorLocation(Target, false, nullptr, ETeleportType::TeleportPhysics);
	// Clears the speed gathered in the fall, which would otherwise carry on from the new place.
	Movement->StopMovementImmediately();
}

bool AYorlCharacter::IsArmedAim() const
{
	return bAiming && ViewIndex == 0 && IsArmed();
}

void AYorlCharacter::TickAimCamera(float DeltaSeconds)
{
	const bool bArmedAim = IsArmedAim();
	// Eased before the view is checked, so the blend also runs down in the other views. From 0
	// with frames of 0.02 s it goes to 0.2, then 0.36, closing a fifth of the remaining gap each
	// time.
	AimBlend = FMath::FInterpTo(AimBlend, bArmedAim ? 1.f : 0.f, DeltaSeconds, AimBlendRate);
	// The other views keep the arm and rotation flags that NextView gave them; going on would
	// overwrite these with the default view's values.
	if (ViewIndex != 0)
	{
		return;
	}
	Boom->TargetArmLength = DefaultArmLength - AimArmShortening * AimBlend;
	Boom->SocketOffset = FVector(0.0, DefaultSocketOffset.Y + AimSocketAside * AimBlend,
	                             DefaultSocketOffset.Z - AimSocketDown * AimBlend);
	Camera->SetFieldOfView(DefaultFieldOfView - AimFieldNarrowing * AimBlend);
	bUseControllerRotationYaw = bArmedAim;
	GetCharacterMovement()->bOrientRotationToMovement = !bArmedAim;
}

// Tells Tick whether the player is down. bDownSeen remembers the state acted on last, so movement
// and animation are stopped once on going down and restored once on coming back. Without a net
// subsystem the player is never down.
bool AYorlCharacter::TickDown()
{
	UYorlNet* Net = SubsystemOf<UYorlNet>(*this);
	if (!Net)
	{
		return false;
	}
	UCharacterMovementComponent* Movement = GetCharacterMovement();
	if (Net->bDown)
	{
		if (!bDownSeen)
		{
			bDownSeen = true;
			Movement->DisableMovement();
			GetMesh()->bPauseAnims = true;
		}
		const double Now = FPlatformTime::Seconds();
		// The report is repeated until bDown clears, not sent on each frame. With RespawnAt at
		// 100, the first goes out just after 100 and the next just after 102.
		if (Now > Net->RespawnAt && Now > RespawnSendAt)
		{
			RespawnSendAt = Now + RespawnReportInterval;
			Net->SendRespawned();
		}
		return true;
	}
	if (bDownSeen)
	{
		bDownSeen = false;
		// Undoes DisableMovement, which leaves the character in a mode where it cannot move until
		// another is set.
		Movement->SetMovementMode(MOVE_Walking);
		GetMesh()->bPauseAnims = false;
		if (const AActor* Start = UGameplayStatics::GetActorOfClass(this, StaticClass<APlayerStart>()))
		{
			SetActorLocation(Start->GetActorLocation(), false, nullptr, ETeleportType::TeleportPhysics);
		}
	}
	return false;
}

void AYorlCharacter::TickFootsteps(float DeltaSeconds)
{
	if (!GetCharacterMovement()->IsMovingOnGround())
	{
		return;
	}
	// Steps follow distance and not time, so their rhythm matches the speed: about every 0.36 s at
	// 420 cm/s with a stride of 150, and every 0.25 s at 760 cm/s with a stride of 190.
	StepDistance += static_cast<float>(GetCharacterMovement()->Velocity.Size2D()) * DeltaSeconds;
	if (StepDistance <= (bSprint ? SprintStride : WalkStride))
	{
		return;
	}
	StepDistance = 0.f;
	YorlAudio::PlayAt(this, "sfx_step", GetActorLocation() - FVector(0.0, 0.0, StepSoundDrop),
	                  bSprint ? SprintStepVolume : WalkStepVolume,
	                  StepPitchBase + StepPitchSpread * YorlRandom::Unit());
}

FVector AYorlCharacter::PlayerLocation() const
{
	// While the player drives, the character waits hidden where it got in; the player is where the car is.
	if (const auto* Car = Cast<AYorlCar>(UGameplayStatics::GetPlayerPawn(this, 0)); Car && Car->Driver == this)
	{
		return Car->GetActorLocation();
	}
	return GetActorLocation();
}

void AYorlCharacter::TickCareerAndMission(float DeltaSeconds)
{
	UYorlGame* Game = SubsystemOf<UYorlGame>(*this);
	const AYorlWorldSync* Director = DirectorOf(*this);
	if (!Game || !Director)
	{
		return;
	}
	// PlayerLocation follows the car while driving, so career and mission progress count from
	// where the player really is.
	const FVector2D Position = MapPositionOf(PlayerLocation(), Director->Sy);
	Game->TickCareer(DeltaSeconds, Director->MapId, Game->BuildingNear(Director->MapId, Position, CareerBuildingRadius),
	                 Position);
	// Collects the ids of the NPCs in the latest snapshot for the mission to check against.
	// Without a net subsystem the set is passed on empty.
	TSet<int64> NpcIds;
	if (const UYorlNet* Net = SubsystemOf<UYorlNet>(*this))
	{
		for (const FYorlNpcSnap& Npc : Net->Snapshot.Npcs)
		{
			NpcIds.Add(Npc.Id);
		}
	}
	Game->TickMission(DeltaSeconds, Director->MapId, Position, NpcIds);
}

void AYorlCharacter::TickRobbery(float DeltaSeconds)
{
	if (RobberyTimer < 0.f)
	{
		return;
	}
	const FYorlBuilding* Building = BuildingHere();
	// Stepping away from the building or moving faster than 50 cm/s cancels the robbery, and its
	// time is lost. An ordinary walk at 420 cm/s is enough to do that.
	if (!Building || GetCharacterMovement()->Velocity.Size2D() > RobberyMaxSpeed)
	{
		RobberyTimer = -1.f;
		return;
	}
	RobberyTimer += DeltaSeconds;
	if (RobberyTimer < RobberySeconds)
	{
		return;
	}
	// Reset before the request is made, so one completed wait leads to one robbery, and an early
	// return below does not leave the timer running.
	RobberyTimer = -1.f;
	UYorlGame* Game = SubsystemOf<UYorlGame>(*this);
	const AYorlWorldSync* Director = DirectorOf(*this);
	if (!Game || !Director)
	{
		return;
	}
	if (UYorlNet* Net = SubsystemOf<UYorlNet>(*this))
	{
		Net->SendCrime("robbery", 2);
	}
	// The callback captures the game subsystem and not the character, so a late answer does not
	// touch this actor. It reports only a refusal to the feed.
	Game->RobTill(Director->MapId, *Building, MapPositionOf(GetActorLocation(), Director->Sy),
	              [Game](bool bOk, const FString& Message)
	              {
		              if (!bOk)
		              {
			              Game->Feed(Message);
		              }
	              });
}

void AYorlCharacter::TickHitReaction()
{
	const UYorlNet* Net = SubsystemOf<UYorlNet>(*this);
	// A changed time stamp marks a new hit. Several hits between two ticks therefore give a single
	// reaction.
	if (!Net || Net->LastHitAt == LastHitSeen)
	{
		return;
	}
	LastHitSeen = Net->LastHitAt;
	if (Anim)
	{
		Anim->Play(HitAnim, true, HitAnimRate, HitChestScale);
	}
	// Taking the larger value keeps a stronger shake going: 8 stays 8, while 2 is raised to 5.
	Shake = FMath::Max(Shake, HitShake);
}
