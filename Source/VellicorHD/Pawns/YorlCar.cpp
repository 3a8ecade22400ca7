#include "YorlCar.h"

#include "ActorIterator.h"
#include "AudioComponent.h"
#include "BoxComponent.h"
#include "CameraComponent.h"
#include "City/YorlCity.h"
#include "EditableProperty.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputLocalPlayerSubsystem.h"
#include "Game/YorlAssets.h"
#include "Game/YorlAudio.h"
#include "Game/YorlGame.h"
#include "GameplayStatics.h"
#include "HitResult.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifierNegate.h"
#include "InputModifierScalar.h"
#include "InputModifierSwizzleAxis.h"
#include "LocalPlayer.h"
#include "Logging.h"
#include "PlayerController.h"
#include "PointLightComponent.h"
#include "SpringArmComponent.h"
#include "StaticMesh.h"
#include "StaticMeshActor.h"
#include "StaticMeshComponent.h"
#include "World.h"
#include "World/YorlWorldSync.h"
#include "YorlCharacter.h"

YORL_CLASS(AYorlCar, APawn, "/Script/VellicorHD", "YorlCar");
YORL_PROPERTY(AYorlCar, AccelPx);
YORL_PROPERTY(AYorlCar, MaxSpeedPx);
YORL_PROPERTY(AYorlCar, Turn);
YORL_PROPERTY(AYorlCar, ModelPath);
YORL_PROPERTY(AYorlCar, ModelYaw);
YORL_PROPERTY(AYorlCar, LengthM);
YORL_PROPERTY(AYorlCar, Kind);

DEFINE_LOG_CATEGORY_STATIC(LogYorlCar);

int32 AYorlCar::Wrecks = 0;

namespace
{
// Longest frame step of the vehicle's motion, s.
constexpr float MaxStepSeconds = 0.05f;

// The box before a model is fitted (half size, cm), and the fit: the box's share of the mesh's half size along
// the length and the width, its least half height (cm), and how far the mesh's lowest point hangs below the box.
const FVector DefaultBoxExtent(170.0, 80.0, 55.0);
constexpr double BoxLengthShare = 0.95;
constexpr double BoxWidthShare = 0.9;
constexpr double BoxHeightShare = 0.5;
constexpr double MinBoxHalfHeightCm = 40.0;
constexpr double MeshHangCm = 32.0;

// Ground settling: the corner traces (inset as a share of the box's half size, reach above and below, cm), the
// height assumed for a corner that finds nothing (cm below the vehicle), how close above the ground counts as on
// it (cm), gravity (cm/s²), the easing speeds of the height and the tilt, and the fall (cm below the last ground)
// after which the vehicle is put back, that far (cm) above it.
constexpr double CornerInset = 0.8;
constexpr double TraceAboveCm = 120.0;
constexpr double TraceBelowCm = 480.0;
constexpr double MissedCornerDropCm = 1000.0;
constexpr double OnGroundToleranceCm = 8.0;
constexpr int32 MinCornerHits = 3;
constexpr float GravityCmPerS2 = 2400.f;
constexpr float SettleRate = 18.f;
constexpr float TiltRate = 10.f;
constexpr double LostFallCm = 2500.0;
constexpr double PutBackLiftCm = 80.0;

// The remote glide: farther than this it jumps (cm); otherwise it covers this share of the distance per second,
// and turns at this easing speed.
constexpr double RemoteJumpCm = 2500.0;
constexpr float RemoteGlideRate = 6.f;
constexpr float RemoteTurnRate = 6.f;

// The stunt take-off's lift, cm.
constexpr double LaunchLiftCm = 20.0;

// The chase camera's arm at rest: length and the offset of its end (cm), its pitch (degrees) and its lag speeds;
// the camera's field of view (degrees).
constexpr float BoomLengthCm = 720.f;
const FVector BoomEndOffset(0.0, 0.0, 150.0);
constexpr double BoomPitch = -9.0;
constexpr float BoomLagSpeed = 7.f;
constexpr float BoomRotationLagSpeed = 4.5f;
constexpr float CameraFov = 78.f;

// Sounds of possession: the door (volume), the engine or rotor loop (volume).
constexpr float DoorVolume = 0.7f;
constexpr float EngineVolume = 0.45f;

// The arrow keys turn the look this much harder than a unit of mouse or stick; a unit of look turns the camera
// this many degrees, up to this far either way.
constexpr double ArrowLookScale = 1.5;
constexpr float LookDegreesPerUnit = 2.f;
constexpr float MaxLookYaw = 150.f;

// Getting out: at most this fast (cm/s, unless wrecked) and this high above the floor (cm); the view then looks
// this far down (degrees) along the vehicle's heading.
constexpr float MaxExitSpeed = 900.f;
constexpr float MaxExitAltitude = 150.f;
constexpr double ExitViewPitch = -8.0;

// The folder of the city's placed meshes, which the car's sweeps pass through.
constexpr const char* CityMeshFolder = "/Game/City/";
// A car drives up a stunt ramp on its ground traces; its box would stall against the slope.
constexpr const char* StuntRampFolder = "/Game/Props/stunt_ramp/";

// The siren: lights behind the middle of the roof (cm from the box's centre; the height above the box's top),
// their colours, reach (cm) and lit intensity; flash cycles per second, the phase step between vehicles (of 7), the
// lit windows within a cycle; the loop's volume.
constexpr double SirenBackCm = -20.0;
constexpr double SirenSideCm = 45.0;
constexpr double SirenAboveBoxCm = 110.0;
const FLinearColor SirenRedColour(1.f, 0.05f, 0.04f, 1.f);
const FLinearColor SirenBlueColour(0.08f, 0.25f, 1.f, 1.f);
constexpr float SirenReachCm = 1400.f;
constexpr float SirenLitIntensity = 60000.f;
constexpr double SirenCyclesPerSecond = 2.2;
constexpr uint32 SirenPhases = 7;
constexpr double SirenPhaseStep = 0.13;
constexpr float SirenVolume = 0.55f;

// Lit during the first flash, [0, 0.12), and the second, (0.2, 0.32), of a cycle position in [0, 1).
bool IsSirenFlashLit(double CyclePosition)
{
	return CyclePosition < 0.12 || (CyclePosition > 0.2 && CyclePosition < 0.32);
}

// The ground's height under the four corners of a vehicle's box (taken in a little), from traces down.
struct FGroundUnder
{
	double FrontRight = 0.0;
	double FrontLeft = 0.0;
	double RearRight = 0.0;
	double RearLeft = 0.0;
	// Corners whose trace found ground; a corner that found none counts as far below the vehicle.
	int32 Hits = 0;

	double Average() const { return (FrontRight + FrontLeft + RearRight + RearLeft) / 4.0; }
	// How much higher the front stands than the rear, and the left than the right.
	double FrontRise() const { return ((FrontRight + FrontLeft) - (RearRight + RearLeft)) / 2.0; }
	double LeftRise() const { return ((FrontLeft + RearLeft) - (FrontRight + RearRight)) / 2.0; }
};

FGroundUnder TraceGroundUnder(const AActor& Vehicle, const FVector& Extent)
{
	const FVector Location = Vehicle.GetActorLocation();
	const FVector Ahead = Vehicle.GetActorForwardVector() * (Extent.X * CornerInset);
	const FVector Aside = Vehicle.GetActorRightVector() * (Extent.Y * CornerInset);
	const FCollisionQueryParams Params("YorlCarGround", false, &Vehicle);
	FGroundUnder Ground;
	const auto Trace = [&](const FVector& Corner)
	{
		FHitResult Hit;
		if (Vehicle.GetWorld()->LineTraceSingleByChannel(Hit, Corner + FVector(0.0, 0.0, TraceAboveCm),
		                                                 Corner - FVector(0.0, 0.0, TraceBelowCm), ECC_WorldStatic,
		                                                 Params))
		{
			++Ground.Hits;
			return Hit.ImpactPoint.Z;
		}
		return Location.Z - MissedCornerDropCm;
	};
	Ground.FrontRight = Trace(Location + Ahead + Aside);
	Ground.FrontLeft = Trace(Location + Ahead - Aside);
	Ground.RearRight = Trace(Location - Ahead + Aside);
	Ground.RearLeft = Trace(Location - Ahead - Aside);
	return Ground;
}

FVector AbsoluteOf(const FVector& V)
{
	return FVector(FMath::Abs(V.X), FMath::Abs(V.Y), FMath::Abs(V.Z));
}

} // namespace

AYorlCar::AYorlCar()
{
	PrimaryActorTick.bCanEverTick = true;
	Box = CreateDefaultSubobject<UBoxComponent>("Box");
	Box->SetBoxExtent(DefaultBoxExtent);
	Box->SetCollisionProfileName("Pawn");
	SetRootComponent(Box);
	Body = CreateDefaultSubobject<UStaticMeshComponent>("Body");
	Body->SetupAttachment(Box);
	Body->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Boom = CreateDefaultSubobject<USpringArmComponent>("Boom");
	Boom->SetupAttachment(Box);
	Boom->TargetArmLength = BoomLengthCm;
	Boom->SocketOffset = BoomEndOffset;
	Boom->SetRelativeRotation(FRotator(BoomPitch, 0.0, 0.0));
	Boom->bInheritPitch = false;
	Boom->bInheritRoll = false;
	Boom->bEnableCameraLag = true;
	Boom->CameraLagSpeed = BoomLagSpeed;
	Boom->bEnableCameraRotationLag = true;
	Boom->CameraRotationLagSpeed = BoomRotationLagSpeed;
	Camera = CreateDefaultSubobject<UCameraComponent>("Camera");
	Camera->SetupAttachment(Boom, USpringArmComponent::SocketName);
	Camera->SetFieldOfView(CameraFov);
}

void AYorlCar::BeginPlay()
{
	APawn::BeginPlay();
	ApplyModel();
}

void AYorlCar::ApplyModel()
{
	if (ModelPath.IsEmpty())
	{
		return;
	}
	UStaticMesh* Mesh = YorlAssets::Load<UStaticMesh>(ModelPath);
	if (!Mesh)
	{
		UE_LOG(LogYorlCar, Warning, "%s: no vehicle mesh at %s; it keeps the default box", *GetName(), *ModelPath);
		return;
	}
	Body->SetStaticMesh(Mesh);
	const FBox Bounds = Mesh->GetBoundingBox();
	const FVector Size = Bounds.GetSize();
	const float Length = static_cast<float>(FMath::Max(Size.X, Size.Y));
	const float Fit = Length <= 1.f ? 1.f : LengthM * 100.f / Length;
	Body->SetRelativeScale3D(FVector(Fit));

	const FRotator MeshYaw(0.0, ModelYaw, 0.0);
	const FVector Half = AbsoluteOf(MeshYaw.RotateVector(Size * (Fit * 0.5)));
	const FVector Extent(BoxLengthShare * Half.X, BoxWidthShare * Half.Y,
	                     FMath::Max(BoxHeightShare * Half.Z, MinBoxHalfHeightCm));
	Box->SetBoxExtent(Extent);

	const FVector MeshOrigin(-(Bounds.Min.X + Bounds.Max.X) * 0.5, -(Bounds.Min.Y + Bounds.Max.Y) * 0.5, -Bounds.Min.Z);
	Body->SetRelativeLocationAndRotation(
	    MeshYaw.RotateVector(MeshOrigin) * Fit + FVector(0.0, 0.0, -MeshHangCm - Extent.Z), MeshYaw);
}

void AYorlCar::Tick(float DeltaSeconds)
{
	APawn::Tick(DeltaSeconds);
	TickSound();
	const float Step = FMath::Min(DeltaSeconds, MaxStepSeconds);
	TickBurning(Step);
	if (bWrecked)
	{
		TickWreck(Step);
		return;
	}
	if (bRemote)
	{
		if (bHasRemoteTarget)
		{
			GlideToRemoteTarget(Step);
		}
		return;
	}
	if (Kind != 0)
	{
		TickAir(Step);
		return;
	}
	TickDrive(Step);
}

void AYorlCar::GlideToRemoteTarget(float DeltaSeconds)
{
	const FVector Location = GetActorLocation();
	const FVector Remaining(RemoteTarget.X - Location.X, RemoteTarget.Y - Location.Y, 0.0);
	const bool bJump = Remaining.Size() > RemoteJumpCm;
	AddActorWorldOffset(bJump ? Remaining : Remaining * FMath::Min(RemoteGlideRate * DeltaSeconds, 1.f));
	SetActorRotation(FMath::RInterpTo(GetActorRotation(), FRotator(0.0, RemoteYaw, 0.0), DeltaSeconds, RemoteTurnRate));
	Speed = RemoteSpeed;
	TickSiren();
	SettleOnGround(DeltaSeconds);
	TiltBodyToGround();
}

void AYorlCar::TiltBodyToGround()
{
	Body->SetRelativeRotation(FRotator(GroundPitch, ModelYaw, GroundRoll));
}

void AYorlCar::SettleOnGround(float DeltaSeconds)
{
	const FVector Extent = Box->GetScaledBoxExtent();
	const FVector Location = GetActorLocation();
	const FGroundUnder Ground = TraceGroundUnder(*this, Extent);
	// The box rides as high above the ground as the mesh hangs below it, so the mesh stands on the ground.
	const double TargetZ = Extent.Z + Ground.Average() + MeshHangCm;

	FVector Next = Location;
	if (Ground.Hits >= MinCornerHits && Location.Z <= TargetZ + OnGroundToleranceCm && VerticalVel <= 0.f)
	{
		bAirborne = false;
		VerticalVel = 0.f;
		Next.Z =
		    FMath::FInterpTo(static_cast<float>(Location.Z), static_cast<float>(TargetZ), DeltaSeconds, SettleRate);
		const float Pitch =
		    static_cast<float>(FMath::RadiansToDegrees(FMath::Atan2(Ground.FrontRise(), 2.0 * CornerInset * Extent.X)));
		const float Roll =
		    static_cast<float>(FMath::RadiansToDegrees(FMath::Atan2(Ground.LeftRise(), 2.0 * CornerInset * Extent.Y)));
		GroundPitch = FMath::FInterpTo(GroundPitch, Pitch, DeltaSeconds, TiltRate);
		GroundRoll = FMath::FInterpTo(GroundRoll, Roll, DeltaSeconds, TiltRate);
		LastGround = Next;
	}
	else
	{
		VerticalVel -= GravityCmPerS2 * DeltaSeconds;
		Next.Z = Location.Z + VerticalVel * DeltaSeconds;
		if (Ground.Hits >= MinCornerHits)
		{
			if (TargetZ > Next.Z)
			{
				Next.Z = TargetZ;
				VerticalVel = 0.f;
			}
			LastGround = Next;
		}
		else if (!LastGround.IsZero() && Next.Z < LastGround.Z - LostFallCm)
		{
			Next = LastGround + FVector(0.0, 0.0, PutBackLiftCm);
			VerticalVel = 0.f;
			Speed = 0.f;
		}
	}
	SetActorLocation(Next);
}

void AYorlCar::PossessedBy(AController* NewController)
{
	APawn::PossessedBy(NewController);
	bRemote = false;
	// Nothing drives a taken-over vehicle's siren any more, so it would sound for good.
	SetSiren(false);
	IgnoreCityMeshes();
	BuildInput();
	YorlAudio::Play2D(this, "sfx_door", DoorVolume, 1.f);
	if (!EngineSnd)
	{
		EngineSnd = YorlAudio::Loop(this, Kind == 0 ? "sfx_engine" : "sfx_rotor", EngineVolume, false);
	}
	if (EngineSnd)
	{
		EngineSnd->Play(0.f);
	}
	PlayRadio();
}

void AYorlCar::UnPossessed()
{
	APawn::UnPossessed();
	// The input component goes with the possession, so no key release would ever clear what is held now: a parked
	// vehicle must not keep driving, braking or, for an aircraft, climbing.
	DriveInput = FVector2D::ZeroVector;
	bHandbrake = false;
	LiftInput = 0.f;
	if (EngineSnd)
	{
		EngineSnd->Stop();
	}
	if (RadioSnd)
	{
		RadioSnd->Stop();
	}
	YorlAudio::Play2D(this, "sfx_door", DoorVolume, 1.f);
}

void AYorlCar::IgnoreCityMeshes()
{
	if (World.IsValid() && City)
	{
		return;
	}
	AYorlWorldSync* Director =
	    Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(this, StaticClass<AYorlWorldSync>()));
	if (!Director)
	{
		return;
	}
	World = Director;
	City = UYorlGame::CityOf(GetGameInstance(), Director->MapId);
	if (!City)
	{
		return;
	}
	for (TActorIterator<AStaticMeshActor> It(GetWorld()); It; ++It)
	{
		UStaticMeshComponent* Placed = It->GetStaticMeshComponent();
		const UStaticMesh* Mesh = Placed ? Placed->GetStaticMesh() : nullptr;
		const FString Path = Mesh ? Mesh->GetPathName() : FString();
		if (Path.StartsWith(CityMeshFolder, ESearchCase::IgnoreCase) ||
		    Path.StartsWith(StuntRampFolder, ESearchCase::IgnoreCase))
		{
			Box->IgnoreComponentWhenMoving(Placed, true);
		}
	}
}

void AYorlCar::BuildInput()
{
	const APlayerController* Player = Cast<APlayerController>(GetController());
	if (!Player)
	{
		return;
	}
	if (!Ctx)
	{
		const auto MakeAction = [this](const char* Name, EInputActionValueType Type)
		{
			UInputAction* Action = NewObject<UInputAction>(this, StaticClass<UInputAction>(), Name);
			Action->ValueType = Type;
			return Action;
		};
		DriveAction = MakeAction("CarDrive", EInputActionValueType::Axis2D);
		BrakeAction = MakeAction("CarBrake", EInputActionValueType::Boolean);
		LiftAction = MakeAction("AirLift", EInputActionValueType::Axis1D);
		ExitAction = MakeAction("CarExit", EInputActionValueType::Boolean);
		RadioAction = MakeAction("CarRadio", EInputActionValueType::Boolean);
		LookAction = MakeAction("CarLook", EInputActionValueType::Axis2D);

		Ctx = NewObject<UInputMappingContext>(this, StaticClass<UInputMappingContext>(), "YorlDriving");
		const auto Swizzle = [this] { return NewObject<UInputModifierSwizzleAxis>(this); };
		const auto Negate = [this] { return NewObject<UInputModifierNegate>(this); };
		const auto ArrowScale = [this]
		{
			UInputModifierScalar* Scale = NewObject<UInputModifierScalar>(this);
			Scale->Scalar = FVector(ArrowLookScale);
			return Scale;
		};
		Ctx->MapKey(DriveAction, EKeys::W).Modifiers.Add(Swizzle());
		FEnhancedActionKeyMapping& Reverse = Ctx->MapKey(DriveAction, EKeys::S);
		Reverse.Modifiers.Add(Swizzle());
		Reverse.Modifiers.Add(Negate());
		Ctx->MapKey(DriveAction, EKeys::A).Modifiers.Add(Negate());
		Ctx->MapKey(DriveAction, EKeys::D);
		Ctx->MapKey(DriveAction, EKeys::Gamepad_Left2D);
		if (Kind == 0)
		{
			Ctx->MapKey(BrakeAction, EKeys::SpaceBar);
		}
		Ctx->MapKey(BrakeAction, EKeys::Gamepad_FaceButton_Right);
		if (Kind != 0)
		{
			Ctx->MapKey(LiftAction, EKeys::SpaceBar);
			Ctx->MapKey(LiftAction, EKeys::LeftShift).Modifiers.Add(Negate());
			Ctx->MapKey(LiftAction, EKeys::Gamepad_RightTriggerAxis);
		}
		Ctx->MapKey(ExitAction, EKeys::E);
		Ctx->MapKey(ExitAction, EKeys::Gamepad_FaceButton_Top);
		Ctx->MapKey(RadioAction, EKeys::Q);
		Ctx->MapKey(RadioAction, EKeys::Gamepad_DPad_Right);
		Ctx->MapKey(LookAction, EKeys::Mouse2D);
		Ctx->MapKey(LookAction, EKeys::Gamepad_Right2D);
		Ctx->MapKey(LookAction, EKeys::Right).Modifiers.Add(ArrowScale());
		FEnhancedActionKeyMapping& LookLeft = Ctx->MapKey(LookAction, EKeys::Left);
		LookLeft.Modifiers.Add(Negate());
		LookLeft.Modifiers.Add(ArrowScale());
	}
	if (auto* EnhancedInput = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player->GetLocalPlayer()))
	{
		EnhancedInput->AddMappingContext(Ctx, 0);
	}
}

void AYorlCar::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	APawn::SetupPlayerInputComponent(PlayerInputComponent);
	BuildInput();
	auto* Input = Cast<UEnhancedInputComponent>(PlayerInputComponent);
	if (!Input || !Ctx)
	{
		UE_LOG(LogYorlCar, Warning, "%s: no enhanced input to bind the driving keys to", *GetName());
		return;
	}
	Input->BindAction(DriveAction, ETriggerEvent::Triggered, this, &AYorlCar::Drive);
	Input->BindAction(DriveAction, ETriggerEvent::Completed, this, &AYorlCar::DriveDone);
	Input->BindAction(BrakeAction, ETriggerEvent::Triggered, this, &AYorlCar::Handbrake);
	Input->BindAction(BrakeAction, ETriggerEvent::Completed, this, &AYorlCar::Handbrake);
	Input->BindAction(ExitAction, ETriggerEvent::Started, this, &AYorlCar::GetOut);
	Input->BindAction(LookAction, ETriggerEvent::Triggered, this, &AYorlCar::Look);
	Input->BindAction(RadioAction, ETriggerEvent::Started, this, &AYorlCar::NextStation);
	Input->BindAction(LiftAction, ETriggerEvent::Triggered, this, &AYorlCar::Lift);
	Input->BindAction(LiftAction, ETriggerEvent::Completed, this, &AYorlCar::LiftDone);
}

void AYorlCar::Drive(const FInputActionValue& Value)
{
	DriveInput = Value.Get<FVector2D>();
}

void AYorlCar::DriveDone()
{
	DriveInput = FVector2D::ZeroVector;
}

void AYorlCar::Handbrake(const FInputActionValue& Value)
{
	bHandbrake = Value.Get<bool>();
}

void AYorlCar::Look(const FInputActionValue& Value)
{
	LookYaw = FMath::Clamp(LookYaw + LookDegreesPerUnit * static_cast<float>(Value.Get<FVector2D>().X), -MaxLookYaw,
	                       MaxLookYaw);
	LookIdle = 0.f;
}

void AYorlCar::Lift(const FInputActionValue& Value)
{
	LiftInput = Value.Get<float>();
}

void AYorlCar::LiftDone()
{
	LiftInput = 0.f;
}

void AYorlCar::GetOut()
{
	APlayerController* Player = Cast<APlayerController>(GetController());
	if (!Player || !Driver || (FMath::Abs(Speed) > MaxExitSpeed && !bWrecked) || Altitude > MaxExitAltitude)
	{
		return;
	}
	const double Yaw = GetActorRotation().Yaw;
	ThrowOutDriver();
	Player->SetControlRotation(FRotator(ExitViewPitch, Yaw, 0.0));
}

void AYorlCar::Launch(float UpSpeed)
{
	VerticalVel = UpSpeed;
	AddActorWorldOffset(FVector(0.0, 0.0, LaunchLiftCm));
	bAirborne = true;
}

void AYorlCar::SetSiren(bool bOn)
{
	if (bSiren == bOn)
	{
		return;
	}
	bSiren = bOn;
	if (!bOn)
	{
		if (SirenSnd)
		{
			SirenSnd->Stop();
		}
		if (SirenRed)
		{
			SirenRed->SetIntensity(0.f);
			SirenBlue->SetIntensity(0.f);
		}
		return;
	}
	MakeSiren();
	if (SirenSnd)
	{
		SirenSnd->Play(0.f);
	}
}

void AYorlCar::MakeSiren()
{
	if (!SirenRed)
	{
		const double Height = Box->GetUnscaledBoxExtent().Z + SirenAboveBoxCm;
		SirenRed = MakeSirenLight(FVector(SirenBackCm, -SirenSideCm, Height), SirenRedColour);
		SirenBlue = MakeSirenLight(FVector(SirenBackCm, SirenSideCm, Height), SirenBlueColour);
	}
	if (!SirenSnd)
	{
		SirenSnd = YorlAudio::Loop(this, "sfx_siren", SirenVolume, true);
	}
}

UPointLightComponent* AYorlCar::MakeSirenLight(const FVector& Place, const FLinearColor& Colour)
{
	UPointLightComponent* Light = NewObject<UPointLightComponent>(this);
	Light->AttachToComponent(Box, FAttachmentTransformRules::KeepRelativeTransform);
	Light->SetRelativeLocation(Place);
	Light->SetLightColor(Colour, true);
	Light->SetAttenuationRadius(SirenReachCm);
	Light->SetCastShadows(false);
	Light->SetIntensity(0.f);
	Light->RegisterComponent();
	return Light;
}

void AYorlCar::TickSiren()
{
	if (!bSiren || !SirenRed)
	{
		return;
	}
	const double Phase = static_cast<double>(GetUniqueID() % SirenPhases) * SirenPhaseStep;
	const double Red = FMath::Fmod(GetWorld()->GetTimeSeconds() * SirenCyclesPerSecond + Phase, 1.0);
	const double Blue = FMath::Fmod(Red + 0.5, 1.0);
	SirenRed->SetIntensity(IsSirenFlashLit(Red) ? SirenLitIntensity : 0.f);
	SirenBlue->SetIntensity(IsSirenFlashLit(Blue) ? SirenLitIntensity : 0.f);
}
