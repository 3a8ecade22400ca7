#include "YorlCar.h"

#include "ActorIterator.h"
#include "AudioComponent.h"
#include "Backend/YorlNet.h"
#include "Backend/YorlRandom.h"
#include "BoxComponent.h"
#include "Game/YorlAudio.h"
#include "GameInstance.h"
#include "PlatformTime.h"
#include "PlayerController.h"
#include "PointLightComponent.h"
#include "StaticMeshComponent.h"
#include "World.h"
#include "World/YorlBlast.h"
#include "YorlCharacter.h"
#include "YorlNpc.h"

#include <cmath>

namespace
{
// Health at or below which a vehicle catches fire, and the seconds it then burns before it explodes.
constexpr float BurnHealth = 25.f;
constexpr float BurnSeconds = 4.f;

// The fire: on the box's front (a share of its half length; height above its centre, cm), its colour, reach (cm)
// and intensity while burning, flickering between the two values.
constexpr double FireForwardShare = 0.6;
constexpr double FireHeightCm = 60.0;
const FLinearColor FireColour(1.f, 0.45f, 0.12f, 1.f);
constexpr float FireReachCm = 700.f;
constexpr float BurnIntensityLow = 20000.f;
constexpr float BurnIntensityHigh = 50000.f;
// The burning light's intensity when it is made.
constexpr float BurnIntensity = 30000.f;

// The blaze at the explosion: colour, intensity and reach (cm); the explosion sound's volume and pitch range.
const FLinearColor BlazeColour(1.f, 0.55f, 0.2f, 1.f);
constexpr float BlazeIntensity = 400000.f;
constexpr float BlazeReachCm = 2200.f;
constexpr float ExplosionVolume = 1.4f;
constexpr float ExplosionPitchLow = 0.85f;
constexpr float ExplosionPitchHigh = 1.05f;

// The blast's reach (cm) and harm: people flinch and are reported hurt by this much; vehicles take this damage;
// the player loses these hit points and, when down, may respawn this many seconds later.
constexpr double PeopleReachCm = 750.0;
constexpr int32 PeopleDamage = 80;
constexpr double VehicleReachCm = 600.0;
constexpr float VehicleDamage = 50.f;
constexpr double PlayerReachCm = 750.0;
constexpr int32 PlayerDamage = 35;
constexpr double RespawnDelaySeconds = 5.0;

// The wreck's jump: upward speed (cm/s), the lift at once (cm), the roll spin (degrees per second, random within the
// range, either way round) and the random tilt it lands with (degrees either way).
constexpr float WreckJumpSpeed = 950.f;
constexpr double WreckLiftCm = 30.0;
constexpr float WreckSpinLow = 380.f;
constexpr float WreckSpinRange = 80.f;
constexpr float WreckTiltRange = 8.f;

// The charred look of the wreck's materials.
constexpr float CharredAlbedo = 0.08f;
const FVector CharredColour(0.07, 0.065, 0.06);

// The wreck's fire fades by this factor per second down to a glow that flickers between the two values.
constexpr float BlazeFadePerSecond = 0.2f;
constexpr float GlowIntensityLow = 3000.f;
constexpr float GlowIntensityRange = 4000.f;

// Once landed, the wreck's roll eases at this speed to the nearest half turn and stops within this many degrees.
constexpr float SpinSettleRate = 10.f;
constexpr float SpinSettledDegrees = 0.5f;
constexpr float HalfTurnDegrees = 180.f;

// The driver steps out this far beyond the box's side, and this much above the vehicle's centre (cm).
constexpr double ExitBesideCm = 70.0;
constexpr double ExitAboveCm = 60.0;

bool IsWithin(const AActor& Actor, const FVector& Centre, double Reach)
{
	return FVector::DistSquared(Actor.GetActorLocation(), Centre) <= Reach * Reach;
}
} // namespace

void AYorlCar::TakeHit(float Damage)
{
	if (bWrecked)
	{
		return;
	}
	Health -= Damage;
	if (Health <= BurnHealth && BurnTimer < 0.f)
	{
		BurnTimer = BurnSeconds;
		MakeFire();
	}
	if (Health <= 0.f)
	{
		Explode();
	}
}

UPointLightComponent* AYorlCar::MakeFire()
{
	if (!Fire)
	{
		Fire = NewObject<UPointLightComponent>(this);
		Fire->AttachToComponent(Box, FAttachmentTransformRules::KeepRelativeTransform);
		Fire->SetRelativeLocation(FVector(Box->GetUnscaledBoxExtent().X * FireForwardShare, 0.0, FireHeightCm));
		Fire->SetLightColor(FireColour, true);
		Fire->SetIntensity(BurnIntensity);
		Fire->SetAttenuationRadius(FireReachCm);
		Fire->SetCastShadows(false);
		Fire->RegisterComponent();
	}
	return Fire;
}

void AYorlCar::TickBurning(float DeltaSeconds)
{
	if (BurnTimer <= 0.f)
	{
		return;
	}
	BurnTimer -= DeltaSeconds;
	MakeFire()->SetIntensity(BurnIntensityLow + YorlRandom::Unit() * (BurnIntensityHigh - BurnIntensityLow));
	if (BurnTimer <= 0.f)
	{
		Explode();
	}
}

void AYorlCar::Explode()
{
	if (bWrecked)
	{
		return;
	}
	bWrecked = true;
	Speed = 0.f;
	SideSpeed = 0.f;
	bRemote = false;
	++Wrecks;
	// A wrecked cruiser is never driven by the world again, so nothing else would switch its siren off.
	SetSiren(false);

	const FVector Location = GetActorLocation();
	YorlAudio::PlayAt(this, "sfx_explosion", Location, ExplosionVolume,
	                  ExplosionPitchLow + YorlRandom::Unit() * (ExplosionPitchHigh - ExplosionPitchLow));
	if (EngineSnd)
	{
		EngineSnd->Stop();
	}

	UPointLightComponent* Blaze = MakeFire();
	Blaze->SetLightColor(BlazeColour, true);
	Blaze->SetIntensity(BlazeIntensity);
	Blaze->SetAttenuationRadius(BlazeReachCm);

	FActorSpawnParameters Placing;
	Placing.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	GetWorld()->SpawnActor<AYorlBlast>(Location - FVector(0.0, 0.0, Box->GetScaledBoxExtent().Z), FRotator::ZeroRotator,
	                                   Placing);
	BurnTimer = 0.f;

	HurtSurroundings();
	ThrowOutDriver();

	VerticalVel = WreckJumpSpeed;
	bAirborne = true;
	const bool bSpinForward = FMath::TruncToInt(2.0 * YorlRandom::Unit()) > 0;
	SpinRate = WreckSpinLow + YorlRandom::Unit() * WreckSpinRange;
	if (!bSpinForward)
	{
		SpinRate = -SpinRate;
	}
	AddActorWorldOffset(FVector(0.0, 0.0, WreckLiftCm));

	Body->SetScalarParameterValueOnMaterials("Albedo", CharredAlbedo);
	Body->SetVectorParameterValueOnMaterials("BaseColorFactor", CharredColour);
	Body->SetScalarParameterValueOnMaterials("Glow", 0.f);
	AddActorLocalRotation(FRotator(0.0, 0.0, YorlRandom::Unit() * 2.f * WreckTiltRange - WreckTiltRange));

	if (UYorlNet* Net = GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlNet>() : nullptr)
	{
		Net->SendCrime("publicDischarge", 1);
	}
}

void AYorlCar::HurtSurroundings()
{
	const FVector Centre = GetActorLocation();
	UYorlNet* Net = GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlNet>() : nullptr;
	for (TActorIterator<AYorlNpc> It(GetWorld()); It; ++It)
	{
		if (IsWithin(**It, Centre, PeopleReachCm))
		{
			It->Flinch(FVector::ZeroVector);
			if (Net)
			{
				Net->SendAttack(It->Id, "blast", PeopleDamage);
			}
		}
	}
	// A vehicle brought to 0 explodes in turn; this one is already a wreck, so the chain never comes back to it.
	for (TActorIterator<AYorlCar> It(GetWorld()); It; ++It)
	{
		if (*It != this && IsWithin(**It, Centre, VehicleReachCm))
		{
			It->TakeHit(VehicleDamage);
		}
	}
	const APlayerController* Player = GetWorld()->GetFirstPlayerController();
	const APawn* PlayerPawn = Player ? Player->GetPawn() : nullptr;
	if (Net && PlayerPawn && IsWithin(*PlayerPawn, Centre, PlayerReachCm))
	{
		const double Now = FPlatformTime::Seconds();
		Net->Hp = FMath::Max(Net->Hp - PlayerDamage, 0);
		Net->LastHitAt = Now;
		if (Net->bOffline && Net->Hp == 0)
		{
			Net->bDown = true;
			Net->RespawnAt = Now + RespawnDelaySeconds;
		}
	}
}

FVector AYorlCar::DriverExitSpot() const
{
	const double Beside = Box->GetScaledBoxExtent().Y + ExitBesideCm;
	return GetActorLocation() - GetActorRightVector() * Beside + FVector(0.0, 0.0, ExitAboveCm);
}

void AYorlCar::ThrowOutDriver()
{
	APlayerController* Player = GetWorld()->GetFirstPlayerController();
	if (!Player || Player->GetPawn() != this || !Driver)
	{
		return;
	}
	// The hidden character still stands where the player got in, which may be far away: it comes out at the door.
	Driver->SetActorLocation(DriverExitSpot(), false, nullptr, ETeleportType::TeleportPhysics);
	Driver->SetActorHiddenInGame(false);
	Driver->SetActorEnableCollision(true);
	Player->Possess(Driver);
	Driver = nullptr;
}

void AYorlCar::TickWreck(float DeltaSeconds)
{
	if (Fire)
	{
		const float Faded = Fire->Intensity * FMath::Pow(BlazeFadePerSecond, DeltaSeconds);
		Fire->SetIntensity(FMath::Max(Faded, GlowIntensityLow + YorlRandom::Unit() * GlowIntensityRange));
	}
	SettleOnGround(DeltaSeconds);
	if (SpinRate == 0.f)
	{
		return;
	}
	// The wreck rolls while it flies and, once down, eases onto its roof or its wheels: spinning on after landing
	// would keep it from ever coming to rest.
	if (bAirborne)
	{
		SpinAngle += SpinRate * DeltaSeconds;
	}
	else
	{
		const float Resting = std::floor(SpinAngle / HalfTurnDegrees + 0.5f) * HalfTurnDegrees;
		SpinAngle = FMath::FInterpTo(SpinAngle, Resting, DeltaSeconds, SpinSettleRate);
		if (FMath::Abs(SpinAngle - Resting) <= SpinSettledDegrees)
		{
			SpinAngle = Resting;
			SpinRate = 0.f;
		}
	}
	Body->SetRelativeRotation(FRotator(GroundPitch, ModelYaw, GroundRoll + SpinAngle));
}
