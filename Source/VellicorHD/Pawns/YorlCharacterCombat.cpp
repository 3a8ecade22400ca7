#include "YorlCharacter.h"

#include "ActorIterator.h"
#include "App.h"
#include "Backend/YorlNet.h"
#include "Backend/YorlRandom.h"
#include "CameraComponent.h"
#include "Game/YorlAudio.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "HitResult.h"
#include "InputActionValue.h"
#include "PlatformTime.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "PointLightComponent.h"
#include "World.h"
#include "World/YorlSpirit.h"
#include "World/YorlWorldSync.h"
#include "WorldCollisionQueryParams.h"
#include "YorlAnim.h"
#include "YorlCar.h"
#include "YorlNpc.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr double CmPerMapUnit = 6.25;
constexpr double DegreesPerRadian = 57.295776;

// --- Guns ---
// The damage of a weapon missing from the catalogue.
constexpr int32 UncataloguedDamage = 8;
// A public discharge is reported at most this often (s); the ammunition reaches the backend at most this often (s).
constexpr double DischargeReportGap = 6.0;
constexpr double AmmoSyncGap = 5.0;
// The muzzle flash: light intensity and seconds.
constexpr float FlashIntensity = 40000.f;
constexpr float FlashSeconds = 0.05f;
// The camera kick per class, in degrees of pitch; the yaw kick is a share of it either way, the recoil paid out
// later and the camera shake (cm) grow with it.
constexpr float BazookaKick = 4.f;
constexpr float LongGunKick = 1.6f;
constexpr float SmgKick = 0.55f;
constexpr float PlainKick = 1.f;
constexpr float RecoilPerKick = 0.6f;
constexpr float ShakePerKick = 1.2f;
// The shot's sound: volume (the bazooka's and the others') and pitch from PitchLow to PitchLow + PitchRange.
constexpr float BazookaVolume = 0.5f;
constexpr float GunVolume = 0.9f;
constexpr float GunPitchLow = 0.94f;
constexpr float GunPitchRange = 0.12f;
// The aim trace reaches this far beyond the weapon's range (cm).
constexpr double AimBeyondCm = 600.0;
// A pellet hits a car passing within this distance of its centre (cm), and a car takes this damage from a blast.
constexpr double CarHitCm = 150.0;
constexpr float BlastCarDamage = 200.f;
constexpr float CarDamageShare = 0.6f;
// A pellet hits a person whose chest (this high above the feet) it passes within these horizontal and vertical
// distances (cm).
constexpr double ChestHeightCm = 95.0;
constexpr double NpcHitRadiusCm = 55.0;
constexpr double NpcHitHeightCm = 110.0;
// A pellet hits a wild spirit whose body (this high above its root) it passes within this distance (cm).
constexpr double SpiritBodyHeightCm = 50.0;
constexpr double SpiritHitCm = 70.0;

// --- Melee ---
// Blows closer together than this (s) run on through the combo of three; the third is heavy.
constexpr double ComboWindow = 0.75;
constexpr int32 ComboLength = 3;
constexpr int32 HeavyStep = 2;
// Seconds after a blow before the next may land.
constexpr double HeavyRecovery = 0.5;
constexpr double LightRecovery = 0.28;
// The blow's one-shot: rate and chest scale.
constexpr float HeavyRate = 1.05f;
constexpr float HeavyChestScale = 2.2f;
constexpr float LightRate = 1.25f;
constexpr float LightChestScale = 1.9f;
// Targets: at most this far (cm); beyond NearTargetCm only those ahead (facing share at least AheadShare); the
// score is (FacingBias - facing share) × distance, the lowest wins.
constexpr double TargetReachCm = 330.0;
constexpr double NearTargetCm = 140.0;
constexpr double AheadShare = 0.2;
constexpr double FacingBias = 1.6;
// The lunge closes the gap to this distance (cm) in LungeSeconds; a swing at the air lunges at AirLungeSpeed
// (cm/s) for AirLungeSeconds.
constexpr double StrikeDistanceCm = 185.0;
constexpr float LungeSeconds = 0.1f;
constexpr double AirLungeSpeed = 600.0;
constexpr float AirLungeSeconds = 0.08f;
// A landed blow: the punch sound (heavy: volume, pitch; light: volume, pitch from low over the range), the slow
// motion (time dilation, seconds of undilated time) and the camera shake (cm).
constexpr float HeavyPunchVolume = 0.95f;
constexpr float HeavyPunchPitch = 0.8f;
constexpr float LightPunchVolume = 0.7f;
constexpr float LightPunchPitchLow = 0.95f;
constexpr float LightPunchPitchRange = 0.2f;
constexpr float HitStopDilation = 0.05f;
constexpr float HeavyHitStopSeconds = 0.11f;
constexpr float LightHitStopSeconds = 0.055f;
constexpr float HeavyShake = 9.f;
constexpr float LightShake = 4.f;
// The whoosh of a blow at the air.
constexpr float WhooshVolume = 0.25f;
constexpr float WhooshPitch = 1.6f;
// The camera shake eases to rest at this speed and stops showing below this amplitude (cm).
constexpr float ShakeSettleSpeed = 14.f;
constexpr float ShakeVisibleCm = 0.05f;

// --- Robbery ---
// A passer-by this close (horizontal cm) can be mugged.
constexpr double MugReachCm = 170.0;

// --- Spirits ---
// Wild spirits: checked this often (s); a new one appears while at most MaxWildSpirits exist, this far from the
// player (cm, from the low end over the range), on ground found within GroundSearchCm above or below the player, and
// this high above it (cm).
constexpr float WildCheckSeconds = 4.f;
constexpr int32 MaxWildSpirits = 3;
constexpr double WildNearCm = 1300.0;
constexpr double WildRangeCm = 900.0;
constexpr double GroundSearchCm = 3000.0;
constexpr double WildHoverCm = 60.0;
constexpr int32 WildLevels = 3;
// The team stands round the player this far away (cm); slot i at the angle SlotTurn × i + SlotStart (radians).
constexpr double TeamRingCm = 180.0;
constexpr double SlotTurn = 2.1;
constexpr double SlotStart = 1.0;
// Seconds a called-out ally stays without a foe.
constexpr float AllyStaySeconds = 18.f;
// Catching: a wild spirit closer than this (cm), at or below this share of its hit points, with this chance.
constexpr double CatchReachCm = 700.0;
constexpr float CatchableShare = 0.35f;
constexpr float CatchChance = 0.75f;
// The surge: cooldown (s), its sound (volume, pitch), camera shake (cm) and slow motion (dilation, seconds).
constexpr double SurgeCooldown = 14.0;
constexpr float SurgeVolume = 0.35f;
constexpr float SurgePitch = 1.6f;
constexpr float SurgeShake = 6.f;
constexpr float SurgeDilation = 0.25f;
constexpr float SurgeHitStopSeconds = 0.18f;

// One row of the weapon table: map units and radians, as the table is written.
struct FWeaponStats
{
	int32 IntervalMs = 300;
	double Range = 250.0 / CmPerMapUnit;
	double Spread = 0.0;
	int32 Pellets = 1;
	double Blast = 0.0;
};

// How the held weapon fires: its table row (the default row for a weapon missing from it).
const FWeaponStats& StatsOf(const FString& WeaponId)
{
	static const TMap<FString, FWeaponStats> Table = []
	{
		TMap<FString, FWeaponStats> Rows;
		Rows.Add("fists", {320, 40.0, 0.0, 1, 0.0});
		Rows.Add("shank", {300, 46.0, 0.0, 1, 0.0});
		Rows.Add("pistol", {240, 520.0, 0.04, 1, 0.0});
		Rows.Add("smg", {85, 420.0, 0.1, 1, 0.0});
		Rows.Add("shotgun", {520, 280.0, 0.42, 9, 0.0});
		Rows.Add("rifle", {220, 800.0, 0.02, 1, 0.0});
		Rows.Add("drum", {230, 250.0, 0.5, 8, 0.0});
		Rows.Add("lmg", {70, 720.0, 0.08, 1, 0.0});
		Rows.Add("bazooka", {1100, 900.0, 0.0, 1, 130.0});
		return Rows;
	}();
	static const FWeaponStats Unlisted;
	const FWeaponStats* Found = Table.Find(WeaponId);
	return Found ? *Found : Unlisted;
}

int32 DamageOf(const UYorlGame& Game, const FString& WeaponId)
{
	const FYorlWeapon* Found =
	    Game.Weapons.FindByPredicate([&WeaponId](const FYorlWeapon& Weapon) { return Weapon.Id == WeaponId; });
	return Found ? static_cast<int32>(Found->Dmg) : UncataloguedDamage;
}

bool IsMelee(const FString& WeaponId)
{
	return WeaponId == "fists" || WeaponId == "shank";
}

bool IsLongGun(const FString& WeaponId)
{
	return WeaponId == "rifle" || WeaponId == "shotgun" || WeaponId == "lmg" || WeaponId == "drum" ||
	       WeaponId == "bazooka";
}

float KickOf(const FString& WeaponId)
{
	if (WeaponId == "bazooka")
	{
		return BazookaKick;
	}
	if (IsLongGun(WeaponId))
	{
		return LongGunKick;
	}
	return WeaponId == "smg" ? SmgKick : PlainKick;
}

FString ShotSoundOf(const FString& WeaponId)
{
	if (WeaponId == "shotgun" || WeaponId == "drum")
	{
		return "sfx_shotgun";
	}
	if (WeaponId == "smg" || WeaponId == "lmg")
	{
		return "sfx_smg";
	}
	if (WeaponId == "rifle")
	{
		return "sfx_rifle";
	}
	return WeaponId == "bazooka" ? "sfx_explosion" : "sfx_pistol";
}

UYorlGame* GameOf(const AActor& Actor)
{
	UGameInstance* Instance = Actor.GetGameInstance();
	return Instance ? Instance->GetSubsystem<UYorlGame>() : nullptr;
}

UYorlNet* NetOf(const AActor& Actor)
{
	UGameInstance* Instance = Actor.GetGameInstance();
	return Instance ? Instance->GetSubsystem<UYorlNet>() : nullptr;
}

// A downed player neither fights, robs nor calls on spirits.
bool IsDown(const AActor& Actor)
{
	const UYorlNet* Net = NetOf(Actor);
	return Net && Net->bDown;
}

FVector2D MapPosition(const AActor& Actor, const AYorlWorldSync& Director)
{
	const FVector At = Actor.GetActorLocation();
	return FVector2D(At.X / CmPerMapUnit, At.Y / CmPerMapUnit * Director.Sy);
}

FVector Flat(const FVector& Vector)
{
	return FVector(Vector.X, Vector.Y, 0.0);
}

// How far along the ray from Start in the unit direction Dir the point Point lies (cm; negative behind Start).
double Along(const FVector& Start, const FVector& Dir, const FVector& Point)
{
	return FVector::DotProduct(Dir, Point - Start);
}

// The slow motion of a landed blow or a surge, restored by TickMelee after Seconds of undilated time.
void SlowTime(AYorlCharacter& Character, float Dilation, float Seconds)
{
	UGameplayStatics::SetGlobalTimeDilation(&Character, Dilation);
	Character.HitStop = Seconds;
}

void EndSlowTime(AYorlCharacter& Character)
{
	UGameplayStatics::SetGlobalTimeDilation(&Character, 1.f);
	Character.HitStop = 0.f;
}

// The aim of a shot: the camera's view, or the character's own place and heading without a camera manager.
struct FAim
{
	FVector Eye;
	FRotator Rotation;
};

FAim AimOf(const AYorlCharacter& Character)
{
	const APlayerController* Player = Cast<APlayerController>(Character.GetController());
	if (Player && Player->PlayerCameraManager)
	{
		return {Player->PlayerCameraManager->GetCameraLocation(), Player->PlayerCameraManager->GetCameraRotation()};
	}
	return {Character.GetActorLocation(), Character.GetActorRotation()};
}

// One pellet of a shot from Muzzle along Aim, turned at random within the weapon's spread: it stops at the first car,
// person or wild spirit in its way, or at the end of its range, and leaves a tracer. A car or spirit in the way takes
// the hit; the people it hits (everyone within the blast of where it stops, for a blast weapon) join Victims.
void FirePellet(AYorlCharacter& Character, const FAim& Aim, const FVector& Muzzle, const FWeaponStats& Stats,
                int32 Damage, double Now, TArray<AYorlNpc*>& Victims)
{
	UWorld* World = Character.GetWorld();
	const double Range = Stats.Range * CmPerMapUnit;
	const double Blast = Stats.Blast * CmPerMapUnit;
	const double Spread = Stats.Spread * DegreesPerRadian;
	const float PitchDraw = YorlRandom::Unit();
	const float YawDraw = YorlRandom::Unit();
	const FVector Forward = FRotator(Aim.Rotation.Pitch + Spread * (2.0 * PitchDraw - 1.0) * 0.5,
	                                 Aim.Rotation.Yaw + Spread * (2.0 * YawDraw - 1.0), 0.0)
	                            .Vector()
	                            .GetSafeNormal();

	const FCollisionQueryParams Params("YorlShot", false, &Character);
	FHitResult Hit;
	const FVector AimEnd = Aim.Eye + Forward * (Range + AimBeyondCm);
	const FVector AimPoint =
	    World->LineTraceSingleByChannel(Hit, Aim.Eye, AimEnd, ECC_Visibility, Params) ? Hit.ImpactPoint : AimEnd;
	const FVector Dir = (AimPoint - Muzzle).GetSafeNormal();
	double Reach = Range;

	AYorlCar* Car = nullptr;
	if (World->LineTraceSingleByChannel(Hit, Muzzle, Muzzle + Dir * Range, ECC_Visibility, Params))
	{
		Reach = FVector::Dist(Muzzle, Hit.ImpactPoint);
		Car = Cast<AYorlCar>(Hit.GetActor());
	}
	for (TActorIterator<AYorlCar> It(World); It; ++It)
	{
		const double T = Along(Muzzle, Dir, It->GetActorLocation());
		if (!It->bWrecked && It->Driver != &Character && T > 0.0 && T < Reach &&
		    FVector::Dist(It->GetActorLocation(), Muzzle + Dir * T) <= CarHitCm)
		{
			Car = *It;
			Reach = T;
		}
	}
	if (Car)
	{
		Car->TakeHit(Blast > 0.0 ? BlastCarDamage : CarDamageShare * static_cast<float>(Damage));
	}

	AYorlNpc* Struck = nullptr;
	for (TActorIterator<AYorlNpc> It(World); It; ++It)
	{
		const FVector Chest = It->GetActorLocation() + FVector(0.0, 0.0, ChestHeightCm);
		const double T = Along(Muzzle, Dir, Chest);
		const FVector OnRay = Muzzle + Dir * T;
		if (!It->bDead && T >= 0.0 && T <= Reach && FVector::Dist2D(OnRay, It->GetActorLocation()) < NpcHitRadiusCm &&
		    std::abs(OnRay.Z - Chest.Z) < NpcHitHeightCm)
		{
			Struck = *It;
			Reach = T;
		}
	}
	for (TActorIterator<AYorlSpirit> It(World); It; ++It)
	{
		const FVector Body = It->GetActorLocation() + FVector(0.0, 0.0, SpiritBodyHeightCm);
		const double T = Along(Muzzle, Dir, Body);
		if (!It->bAlly && T > 0.0 && T < Reach && FVector::Dist(Body, Muzzle + Dir * T) <= SpiritHitCm)
		{
			It->TakeHit(static_cast<float>(Damage));
			Struck = nullptr;
			Reach = T;
			break;
		}
	}

	const FVector Stop = Muzzle + Dir * Reach;
	Character.Shots.Add({Muzzle, Stop, Now});
	if (Blast <= 0.0)
	{
		if (Struck)
		{
			Victims.AddUnique(Struck);
		}
		return;
	}
	for (TActorIterator<AYorlNpc> It(World); It; ++It)
	{
		if (!It->bDead && FVector::Dist(It->GetActorLocation(), Stop) <= Blast)
		{
			Victims.AddUnique(*It);
		}
	}
}

// The direction of a blow: along the last movement input, else where the player looks (the character's facing
// without a player).
FVector BlowDirection(const AYorlCharacter& Character)
{
	const FVector Input = Flat(Character.GetLastMovementInputVector());
	constexpr double Still = 0.0001;
	if (std::abs(Input.X) > Still || std::abs(Input.Y) > Still)
	{
		return Input.GetSafeNormal();
	}
	if (Cast<APlayerController>(Character.GetController()))
	{
		return FRotator(0.0, Character.GetControlRotation().Yaw, 0.0).Vector();
	}
	return Character.GetActorForwardVector();
}

// The target of a blow along Dir: the best placed living person or wild spirit in reach, or null.
AActor* BlowTarget(const AYorlCharacter& Character, const FVector& Dir)
{
	AActor* Best = nullptr;
	double BestScore = 0.0;
	const auto Consider = [&](AActor* Candidate)
	{
		const FVector Offset = Flat(Candidate->GetActorLocation() - Character.GetActorLocation());
		const double Distance = Offset.Size();
		if (Distance > TargetReachCm)
		{
			return;
		}
		const double Facing = FVector::DotProduct(Dir, Offset.GetSafeNormal());
		if (Distance > NearTargetCm && Facing < AheadShare)
		{
			return;
		}
		const double Score = (FacingBias - Facing) * Distance;
		if (!Best || Score < BestScore)
		{
			Best = Candidate;
			BestScore = Score;
		}
	};
	for (TActorIterator<AYorlNpc> It(Character.GetWorld()); It; ++It)
	{
		if (!It->bDead)
		{
			Consider(*It);
		}
	}
	for (TActorIterator<AYorlSpirit> It(Character.GetWorld()); It; ++It)
	{
		if (!It->bAlly)
		{
			Consider(*It);
		}
	}
	return Best;
}

void FaceAlong(AYorlCharacter& Character, const FVector& Dir)
{
	Character.SetActorRotation(FRotator(0.0, Dir.Rotation().Yaw, 0.0));
}
} // namespace

void AYorlCharacter::TryFire()
{
	UYorlGame* Game = GameOf(*this);
	if (!Game || !GetWorld())
	{
		return;
	}
	const FString Weapon = HeldWeapon();
	const int32 Damage = DamageOf(*Game, Weapon);
	const FWeaponStats& Stats = StatsOf(Weapon);
	const double Now = FPlatformTime::Seconds();
	if (Now < NextFireAt)
	{
		return;
	}
	NextFireAt = Now + Stats.IntervalMs / 1000.0;
	Summon();
	if (IsMelee(Weapon))
	{
		Punch(Weapon, Damage);
		return;
	}

	UYorlNet* Net = NetOf(*this);
	if (Now - LastDischargeAt > DischargeReportGap)
	{
		LastDischargeAt = Now;
		if (Net)
		{
			Net->SendCrime("publicDischarge", 1);
		}
	}
	int32& Rounds = Game->Ammo.FindOrAdd(Weapon);
	if (Rounds < 1)
	{
		Game->Weapon = "fists";
		Game->Feed("OUT OF AMMO");
		return;
	}
	--Rounds;

	const FAim Aim = AimOf(*this);
	SetActorRotation(FRotator(0.0, Aim.Rotation.Yaw, 0.0));
	const FVector MuzzleAt = Muzzle ? Muzzle->GetComponentLocation() : GetActorLocation();
	if (Anim)
	{
		Anim->Play(IsLongGun(Weapon) ? ShootLong : ShootPistol, true, 1.f, 1.f);
	}
	if (Muzzle)
	{
		Muzzle->SetIntensity(FlashIntensity);
	}
	MuzzleTime = FlashSeconds;

	const float Kick = KickOf(Weapon);
	AddControllerPitchInput(-Kick);
	AddControllerYawInput(Kick * (0.5f * YorlRandom::Unit() - 0.25f));
	Recoil += RecoilPerKick * Kick;
	Shake = std::max(Shake, ShakePerKick * Kick);
	YorlAudio::PlayAt(this, ShotSoundOf(Weapon), MuzzleAt, Weapon == "bazooka" ? BazookaVolume : GunVolume,
	                  GunPitchLow + GunPitchRange * YorlRandom::Unit());

	TArray<AYorlNpc*> Victims;
	for (int32 Pellet = 0; Pellet < Stats.Pellets; ++Pellet)
	{
		FirePellet(*this, Aim, MuzzleAt, Stats, Damage, Now, Victims);
	}
	if (!Victims.IsEmpty())
	{
		HitMarkAt = Now;
	}
	// The shot's pellets share out among the people it hit.
	const int32 Share = std::max(1, Stats.Pellets / std::max(1, Victims.Num())) * Damage;
	for (AYorlNpc* Victim : Victims)
	{
		Victim->Flinch(GetActorLocation());
		if (Net)
		{
			Net->SendAttack(Victim->Id, Weapon, Share);
		}
	}
	if (Now - LastSyncAt > AmmoSyncGap)
	{
		LastSyncAt = Now;
		Game->SyncProfile();
	}
}

void AYorlCharacter::Punch(const FString& WeaponId, int32 Damage)
{
	const double Now = FPlatformTime::Seconds();
	ComboStep = Now - LastPunchAt <= ComboWindow ? (ComboStep + 1) % ComboLength : 0;
	LastPunchAt = Now;
	const bool bHeavy = ComboStep == HeavyStep;
	if (Anim)
	{
		UAnimSequence* Blow = ComboStep == 0 ? PunchL : (bHeavy && Swing ? Swing : PunchR);
		Anim->Play(Blow, true, bHeavy ? HeavyRate : LightRate, bHeavy ? HeavyChestScale : LightChestScale);
	}
	NextFireAt = Now + (bHeavy ? HeavyRecovery : LightRecovery);

	const FVector Dir = BlowDirection(*this);
	AActor* Target = BlowTarget(*this, Dir);
	if (!Target)
	{
		FaceAlong(*this, Dir);
		LungeVelocity = Dir * AirLungeSpeed;
		LungeTime = AirLungeSeconds;
		YorlAudio::PlayAt(this, "sfx_step", GetActorLocation(), WhooshVolume, WhooshPitch);
		return;
	}

	const FVector TargetAt = Target->GetActorLocation();
	const FVector Toward = Flat(TargetAt - GetActorLocation());
	FaceAlong(*this, Toward);
	const double Gap = Toward.Size() - StrikeDistanceCm;
	LungeTime = Gap > 0.0 ? LungeSeconds : 0.f;
	LungeVelocity = Gap > 0.0 ? Toward.GetSafeNormal() * (Gap / LungeSeconds) : FVector::ZeroVector;

	const int32 Blow = bHeavy ? Damage * 2 : Damage;
	if (AYorlNpc* Npc = Cast<AYorlNpc>(Target))
	{
		Npc->Flinch(GetActorLocation());
		if (UYorlNet* Net = NetOf(*this))
		{
			Net->SendAttack(Npc->Id, WeaponId, Blow);
		}
	}
	else if (AYorlSpirit* Spirit = Cast<AYorlSpirit>(Target))
	{
		Spirit->TakeHit(static_cast<float>(Blow));
	}
	HitMarkAt = Now;
	YorlAudio::PlayAt(this, "sfx_punch", TargetAt, bHeavy ? HeavyPunchVolume : LightPunchVolume,
	                  bHeavy ? HeavyPunchPitch : LightPunchPitchLow + LightPunchPitchRange * YorlRandom::Unit());
	SlowTime(*this, HitStopDilation, bHeavy ? HeavyHitStopSeconds : LightHitStopSeconds);
	Shake = bHeavy ? HeavyShake : LightShake;
}

void AYorlCharacter::TickMelee(float DeltaSeconds)
{
	// A downed body does not lunge, and the world does not stay in slow motion while the player lies there.
	if (IsDown(*this))
	{
		LungeTime = 0.f;
		if (HitStop > 0.f)
		{
			EndSlowTime(*this);
		}
	}
	if (LungeTime > 0.f)
	{
		LungeTime -= DeltaSeconds;
		AddActorWorldOffset(LungeVelocity * DeltaSeconds, true);
	}
	if (HitStop > 0.f)
	{
		HitStop -= static_cast<float>(FApp::GetDeltaTime());
		if (HitStop <= 0.f)
		{
			EndSlowTime(*this);
		}
	}
	Shake = FMath::FInterpTo(Shake, 0.f, DeltaSeconds, ShakeSettleSpeed);
	FVector Offset = FVector::ZeroVector;
	if (Shake > ShakeVisibleCm)
	{
		const float Side = Shake * (2.f * YorlRandom::Unit() - 1.f);
		Offset = FVector(0.0, Side, Shake * (2.f * YorlRandom::Unit() - 1.f));
	}
	if (Camera)
	{
		Camera->SetRelativeLocation(CameraBase + Offset);
	}
}

FString AYorlCharacter::HeldWeapon() const
{
	const UYorlGame* Game = GameOf(*this);
	return Game ? Game->Weapon : FString("fists");
}

bool AYorlCharacter::IsArmed() const
{
	return !IsMelee(HeldWeapon());
}

void AYorlCharacter::NextWeapon(const FInputActionValue& Value)
{
	UYorlGame* Game = GameOf(*this);
	if (!Game || Game->Inventory.IsEmpty())
	{
		return;
	}
	const int32 Count = Game->Inventory.Num();
	const int32 Step = Value.Get<float>() < 0.f ? -1 : 1;
	int32 Index = Game->Inventory.IndexOfByPredicate([Game](const FString& Id) { return Id == Game->Weapon; });
	// Without the held weapon in the inventory, the first step lands on the first entry forward, the last backward.
	if (Index == INDEX_NONE && Step < 0)
	{
		Index = Count;
	}
	for (int32 Tried = 0; Tried < Count; ++Tried)
	{
		Index = (Index + Step + Count) % Count;
		const FString& Candidate = Game->Inventory[Index];
		const int32* Rounds = Game->Ammo.Find(Candidate);
		if (Candidate == "fists" || (Rounds && *Rounds > 0))
		{
			Game->Weapon = Candidate;
			return;
		}
	}
}

void AYorlCharacter::DevPunch()
{
	if (UYorlGame* Game = GameOf(*this))
	{
		Game->Weapon = "fists";
	}
	NextFireAt = 0.0;
	TryFire();
}

void AYorlCharacter::RobOn()
{
	const AYorlWorldSync* Director =
	    Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(this, StaticClass<AYorlWorldSync>()));
	UYorlGame* Game = GameOf(*this);
	if (!Director || !Game || IsDown(*this))
	{
		return;
	}
	for (TActorIterator<AYorlNpc> It(GetWorld()); It; ++It)
	{
		const bool bPasserBy = It->Role.IsEmpty() || It->Role == "civilian";
		if (It->bDead || !bPasserBy || FVector::Dist2D(It->GetActorLocation(), GetActorLocation()) > MugReachCm)
		{
			continue;
		}
		It->Flinch(FVector::ZeroVector);
		if (UYorlNet* Net = NetOf(*this))
		{
			Net->SendCrime("mugging", 1);
		}
		Game->Mug(Director->MapId, It->Id, MapPosition(*this, *Director),
		          [Game](bool bOk, const FString& Message)
		          {
			          if (!bOk)
			          {
				          Game->Feed(Message);
			          }
		          });
		return;
	}
	if (BuildingHere())
	{
		RobberyTimer = 0.f;
	}
}

void AYorlCharacter::Catch()
{
	UYorlGame* Game = GameOf(*this);
	if (!Game || IsDown(*this))
	{
		return;
	}
	AYorlSpirit* Nearest = nullptr;
	double NearestDistance = CatchReachCm;
	for (TActorIterator<AYorlSpirit> It(GetWorld()); It; ++It)
	{
		const double Distance = FVector::Dist(It->GetActorLocation(), GetActorLocation());
		if (!It->bAlly && Distance < NearestDistance)
		{
			Nearest = *It;
			NearestDistance = Distance;
		}
	}
	if (!Nearest)
	{
		Game->Feed("NO SPIRIT CLOSE ENOUGH");
		return;
	}
	if (Nearest->Hp > CatchableShare * Nearest->MaxHp)
	{
		Game->Feed("TOO STRONG - KNOCK IT DOWN FIRST");
		return;
	}
	if (Game->Team.Num() >= UYorlGame::MaxTeam)
	{
		Game->Feed("YOUR TEAM IS FULL (3)");
		return;
	}
	if (YorlRandom::Unit() >= CatchChance)
	{
		Game->Feed("IT SLIPPED THE JAR - TRY AGAIN");
		return;
	}
	const FString Kind = Nearest->Kind;
	Nearest->Destroy();
	Game->AddToTeam(Kind);
	Game->Feed(FString::Printf("CAUGHT A %s! IT JOINS YOUR TEAM", AYorlSpirit::NameOf(Kind)));
}

void AYorlCharacter::SurgeOn()
{
	UYorlGame* Game = GameOf(*this);
	if (!Game || IsDown(*this))
	{
		return;
	}
	if (Game->Team.IsEmpty())
	{
		Game->Feed("NO SPIRITS YET - KNOCK ONE LOW AND PRESS C");
		return;
	}
	const double Now = FPlatformTime::Seconds();
	if (SurgeReadyAt > Now)
	{
		Game->Feed(FString::Printf("SURGE IN %ds", static_cast<int32>(std::ceil(SurgeReadyAt - Now))));
		return;
	}
	Summon();
	int32 Allies = 0;
	for (TActorIterator<AYorlSpirit> It(GetWorld()); It; ++It)
	{
		if (It->bAlly)
		{
			It->Surge();
			++Allies;
		}
	}
	if (Allies == 0)
	{
		return;
	}
	SurgeReadyAt = Now + SurgeCooldown;
	Game->Feed("SPIRIT SURGE!");
	YorlAudio::Play2D(this, "sfx_explosion", SurgeVolume, SurgePitch);
	Shake = std::max(Shake, SurgeShake);
	SlowTime(*this, SurgeDilation, SurgeHitStopSeconds);
}

void AYorlCharacter::Summon()
{
	UYorlGame* Game = GameOf(*this);
	UWorld* World = GetWorld();
	if (!Game || Game->Team.IsEmpty() || !World)
	{
		return;
	}
	TSet<int32> Present;
	for (TActorIterator<AYorlSpirit> It(World); It; ++It)
	{
		if (It->bAlly)
		{
			Present.Add(It->TeamSlot);
			It->IdleTimer = AllyStaySeconds;
		}
	}
	const FVector At = GetActorLocation();
	for (int32 Slot = 0; Slot < Game->Team.Num(); ++Slot)
	{
		if (Present.Contains(Slot))
		{
			continue;
		}
		const double Angle = SlotTurn * Slot + SlotStart;
		const FVector Place(At.X + std::cos(Angle) * TeamRingCm, At.Y + std::sin(Angle) * TeamRingCm, At.Z);
		AYorlSpirit* Spirit = World->SpawnActor<AYorlSpirit>(Place);
		if (!Spirit)
		{
			continue;
		}
		Spirit->TeamSlot = Slot;
		Spirit->Setup(Game->Team[Slot].Id, true, Game->Team[Slot].Level);
		if (Slot == 0)
		{
			Game->Feed("YOUR TEAM IS OUT!");
		}
	}
}

void AYorlCharacter::TickWildSpirits(float DeltaSeconds)
{
	static const FString Kinds[] = {"spirit_wisp", "spirit_wisp", "spirit_paperfox", "spirit_inkjelly",
	                                "spirit_smokehound"};
	constexpr int32 KindCount = static_cast<int32>(std::size(Kinds));

	WildTimer -= DeltaSeconds;
	UWorld* World = GetWorld();
	if (WildTimer > 0.f || !World)
	{
		return;
	}
	WildTimer = WildCheckSeconds;
	int32 Wild = 0;
	for (TActorIterator<AYorlSpirit> It(World); It; ++It)
	{
		Wild += It->bAlly ? 0 : 1;
	}
	if (Wild > MaxWildSpirits)
	{
		return;
	}
	const double Angle = 2.0 * PI * YorlRandom::Unit();
	const double Distance = WildNearCm + WildRangeCm * YorlRandom::Unit();
	const FVector At = GetActorLocation();
	const FVector Above(At.X + std::cos(Angle) * Distance, At.Y + std::sin(Angle) * Distance, At.Z + GroundSearchCm);
	const FVector Below(Above.X, Above.Y, At.Z - GroundSearchCm);
	FHitResult Hit;
	if (!World->LineTraceSingleByChannel(Hit, Above, Below, ECC_WorldStatic,
	                                     FCollisionQueryParams("YorlWildSpirit", false, this)))
	{
		return;
	}
	AYorlSpirit* Spirit = World->SpawnActor<AYorlSpirit>(Hit.ImpactPoint + FVector(0.0, 0.0, WildHoverCm));
	if (Spirit)
	{
		const int32 Kind = std::min(static_cast<int32>(KindCount * YorlRandom::Unit()), KindCount - 1);
		const int32 Level = std::min(static_cast<int32>(WildLevels * YorlRandom::Unit()), WildLevels - 1) + 1;
		Spirit->Setup(Kinds[Kind], false, Level);
	}
}
