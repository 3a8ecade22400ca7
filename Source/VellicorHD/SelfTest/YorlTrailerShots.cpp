// The trailer's shot timelines: what each shot does frame by frame once the warm-up is over.

#include "ActorIterator.h"
#include "Backend/YorlNet.h"
#include "Backend/YorlRandom.h"
#include "City/YorlCity.h"
#include "Game/YorlGame.h"
#include "GameplayStatics.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "Pawns/YorlNpc.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "World.h"
#include "World/YorlBlast.h"
#include "World/YorlWorldSync.h"
#include "YorlTrailer.h"

#include <cmath>

namespace
{
// Works out to 200 cm. A city 100 tiles on its larger side thus gets a skyline reach of 100 * 200
// * 0.55 = 11000 cm.
constexpr double CmPerTile = 32.0 * 6.25;

// skyline: the orbit's reach as a share of the city's larger side, or this without a city (cm).
constexpr double SkylineReachShare = 0.55;
constexpr double SkylineReachWithoutCityCm = 20000.0;

// fight: each opponent's slot (s), the blows at these local times, the knockdown, and the blasts' sizes.
constexpr float FightSlotSeconds = 2.1f;
// Counted from the start of each opponent's slot. The knockdown at 1.4 s must stay later than
// these and below the slot length of 2.1 s, or the slot changes before it comes due.
constexpr float FightBlowTimes[] = {0.5f, 0.78f, 1.06f};
constexpr float FightKnockdownTime = 1.4f;
constexpr float FightLungeUntil = 0.45f;
constexpr double FightReachCm = 140.0;
constexpr float FightBlowBlastScale = 0.06f, FightKnockdownBlastScale = 0.11f;
constexpr float FightBlastLifeSeconds = 1.5f;
constexpr float FightShakeDecayPerSecond = 3.2f;
constexpr double FightShakeCm = 14.0;

// shootout: the cop search radius (cm), bursts of this many shots this far apart, then a pause (s).
constexpr double CopSearchCm = 3000.0;
constexpr int32 BurstShots = 5;
constexpr float BurstGapSeconds = 0.09f, BurstPauseSeconds = 0.45f;

// boom: the fire runs until this long after Start; the car takes its hit at the second mark.
constexpr float BoomFireUntil = 1.8f;
constexpr float BoomHitAt = 1.0f;
constexpr float BoomHitDamage = 90.f;

// rex: where the rex starts along the runway and how fast it charges (cm, cm/s).
constexpr double RexStartCm = 4200.0;
constexpr double RexSpeedCmPerS = 950.0;

FRotator LookAt(const FVector& From, const FVector& To)
{
	return (To - From).Rotation();
}

float YawOf(const FVector& Direction)
{
	return Direction.Rotation().Yaw;
}
} // namespace

bool AYorlTrailer::Crosses(float Local, float At) const
{
	// The window is half open, so a mark fires once as long as Local grows by LastDelta each
	// frame. With At 0.5 and steps of 0.02, Local 0.51 passes because 0.49 is below the mark; the
	// next frame, 0.53, fails because 0.51 is not.
	return Local >= At && Local - LastDelta < At;
}

void AYorlTrailer::Act(float T)
{
	if (!Entry)
	{
		return;
	}
	// Health is topped up before every frame of every shot, so damage cannot add up over a shot
	// and leave the player down in the middle of it.
	if (UYorlNet* Net = GetGameInstance()->GetSubsystem<UYorlNet>())
	{
		Net->Hp = Net->MaxHp;
		Net->bDown = false;
	}
	// P is left unclamped: negative before Start and above 1 after the window. E stays within 0 to
	// 1 and eases at both ends. With Start 1 and Length 6, T 2.5 gives P 0.25 and E 0.0625 * 2.5,
	// about 0.16.
	const float P = (T - Start) / Length;
	const float S = FMath::Clamp(P, 0.f, 1.f);
	const float E = S * S * (3.f - 2.f * S);
	switch (Entry->Kind)
	{
	case EShot::Skyline:
		return ActSkyline(P, E);
	case EShot::Street:
		return ActStreet(P, E);
	case EShot::Talk:
		return ActTalk(T);
	case EShot::Drive:
		return ActDrive(T);
	case EShot::Pass:
		return ActPass(T);
	case EShot::Fight:
		return ActFight(T);
	case EShot::Police:
		return ActPolice();
	case EShot::Shootout:
		return ActShootout(T);
	case EShot::Boom:
		return ActBoom(T);
	case EShot::Rex:
		return ActRex(T);
	}
}

void AYorlTrailer::ActSkyline(float P, float E)
{
	const FYorlCity* City = Sync ? UYorlGame::CityOf(GetGameInstance(), Sync->MapId) : nullptr;
	const double Reach =
	    City ? FMath::Max(City->W, City->H) * CmPerTile * SkylineReachShare : SkylineReachWithoutCityCm;
	// The heading swings from 205 to 227 degrees and the eye sits opposite it, 1.05 reaches from
	// Spot. The swing follows E and rests outside the window, while the 900 cm descent follows the
	// unclamped P and goes on there.
	const FVector Direction = FRotator(0.f, 205.f + 22.f * E, 0.f).Vector().GetSafeNormal2D();
	FVector Eye = Spot - 1.05 * Reach * Direction;
	Eye.Z = Spot.Z + 0.26 * Reach - 900.0 * P;
	Cam(Eye, LookAt(Eye, FVector(Spot.X, Spot.Y, Spot.Z + 0.06 * Reach)), 52.f);
}

void AYorlTrailer::ActStreet(float P, float E)
{
	// The camera slides from 150 cm behind Spot to 230 cm past it along Along, rising from 140 to
	// 170 cm over the window.
	const double Dolly = 380.0 * E - 150.0;
	const FVector Eye = Spot - 150.0 * Across + Dolly * Along + FVector(0, 0, 140.0 + 30.0 * P);
	Cam(Eye, FRotator(-2.f, YawOf(Along) + 9.f, 0.f), 70.f);
}

void AYorlTrailer::ActTalk(float T)
{
	if (!Me || !Npc)
	{
		return;
	}
	// The player walks on until 190 cm away. The camera is built from the midpoint of the two, so
	// it drifts along with the approach.
	if (FVector::Dist2D(Me->GetActorLocation(), Npc->GetActorLocation()) > 190.0)
	{
		Me->AddMovementInput(Along, 0.55f);
	}
	const FVector Middle = (Me->GetActorLocation() + Npc->GetActorLocation()) * 0.5 + FVector(0, 0, 50);
	const FVector Eye = Middle + 430.0 * Across + 60.0 * Along + FVector(0, 0, 30);
	Cam(Eye, LookAt(Eye, Middle), 52.f);
	if (Crosses(T, Start + 2.6f))
	{
		Npc->SetState("look");
		Npc->Say("Rough night?");
	}
}

void AYorlTrailer::ActDrive(float T)
{
	DriveRoute(LastDelta);
	if (!Car)
	{
		return;
	}
	const FVector Forward = Car->GetActorForwardVector();
	const FVector Wanted = Car->GetActorLocation() - 720.0 * Forward + FVector(0, 0, 260);
	// T counts from the end of the warm-up, so the camera snaps in place there and then trails
	// smoothly. The placed flag covers a first frame that comes later than 0.05 s, where easing
	// would otherwise start from the world origin.
	ShotCamPos = T < 0.05f || !bShotCamPlaced ? Wanted : FMath::VInterpTo(ShotCamPos, Wanted, LastDelta, 4.f);
	bShotCamPlaced = true;
	Cam(ShotCamPos, LookAt(ShotCamPos, Car->GetActorLocation() + 500.0 * Forward + FVector(0, 0, 40)), 72.f);
}

void AYorlTrailer::ActPass(float T)
{
	DriveRoute(LastDelta);
	const FVector Eye = CamBase + FVector(0, 0, 70);
	const FVector Target = Car ? Car->GetActorLocation() + FVector(0, 0, 60) : Spot;
	// The dot product is the car's distance past the camera along Along, negative while it
	// approaches. At -1000 the camera tracks the car; from -250 on it turns to look down Along, so
	// it is already swinging ahead when the car goes by.
	const bool bCarStillComing = FVector::DotProduct(Along, Target - Eye) < -250.0;
	const FRotator Look = bCarStillComing ? LookAt(Eye, Target) : LookAt(Eye, Eye + 200.0 * Along);
	ShotCamRot = T < Start + 0.05f ? Look : FMath::RInterpTo(ShotCamRot, Look, LastDelta, 7.f);
	Cam(Eye, ShotCamRot, 60.f);
}

void AYorlTrailer::ActFight(float T)
{
	const float Dt = LastDelta;
	const float Played = T - Start;
	if (Me && !Crew.IsEmpty())
	{
		// Played 5.0 gives slot 2 and a Local of 0.8. Before Start the slot clamps to 0 with a
		// negative Local, so the player may close in but no blow lands. After the last slot Local
		// just keeps growing, so nothing repeats. The clamp needs a crew that is not empty.
		const int32 Slot = FMath::Clamp(static_cast<int32>(std::floor(Played / FightSlotSeconds)), 0, Crew.Num() - 1);
		const float Local = Played - FightSlotSeconds * Slot;
		if (AYorlNpc* Opponent = Crew[Slot])
		{
			const FVector Mine = Me->GetActorLocation();
			const FVector Theirs = Opponent->GetActorLocation();
			Me->SetActorRotation(FRotator(0.f, YawOf((Theirs - Mine).GetSafeNormal2D()), 0.f));
			Opponent->SetActorRotation(FRotator(0.f, YawOf((Mine - Theirs).GetSafeNormal2D()) - 90.f, 0.f));
			if (Local < FightLungeUntil && FVector::Dist2D(Mine, Theirs) > FightReachCm)
			{
				Me->AddMovementInput((Theirs - Mine).GetSafeNormal2D(), 1.f);
			}
			const FVector Between((Mine.X + Theirs.X) * 0.5, (Mine.Y + Theirs.Y) * 0.5,
			                      (Mine.Z + Theirs.Z) * 0.5 + 30.0);
			// The spawn is deferred so that Scale is set before the blast begins play.
			const auto Blast = [this, &Between](float Scale)
			{
				const FTransform Transform(FRotator::ZeroRotator, Between);
				if (AYorlBlast* Spawned =
				        GetWorld()->SpawnActorDeferred<AYorlBlast>(StaticClass<AYorlBlast>(), Transform))
				{
					Spawned->Scale = Scale;
					GetWorld()->FinishSpawning(Spawned, Transform);
					Spawned->SetLifeSpan(FightBlastLifeSeconds);
				}
			};
			// A long frame can pass several marks, and each of them still lands. Taking the
			// maximum keeps a weaker blow from cutting a stronger shake short.
			for (const float At : FightBlowTimes)
			{
				if (Crosses(Local, At))
				{
					Me->DevPunch();
					Opponent->Flinch(Mine);
					Blast(FightBlowBlastScale);
					Shake = FMath::Max(Shake, 0.45f);
				}
			}
			if (Crosses(Local, FightKnockdownTime))
			{
				Me->DevPunch();
				Blast(FightKnockdownBlastScale);
				Opponent->Die(Mine, 1.5f);
				Opponent->Say(Slot == 2 ? "TELL GRUB SORRY!" : "OOF!");
				Shake = 1.f;
			}
		}
	}
	const FVector Base = (Me ? Me->GetActorLocation() : Spot) + FVector(-90, 0, 0);
	const double Sway = 560.0 + 50.0 * std::sin(-0.7 * Played);
	const FVector Wanted(Base.X - 60.0, Base.Y + Sway, Base.Z + 25.0);
	// The snap lasts through the first frame at or after Start, which lies less than one Dt past
	// it, so the window opens on a settled camera.
	ShotCamPos = T < Start + 1.5f * Dt ? Wanted : FMath::VInterpTo(ShotCamPos, Wanted, Dt, 4.f);
	Shake = FMath::Max(Shake - FightShakeDecayPerSecond * Dt, 0.f);
	// Squaring makes the shake fade fast: 1 gives 14 cm, 0.45 only about 2.8 cm. The view is aimed
	// from the unshaken position, so the jitter shifts the eye without turning it.
	const double Jitter = FightShakeCm * Shake * Shake;
	const FVector Shaken =
	    ShotCamPos + FVector((2.0 * YorlRandom::Unit() - 1.0) * Jitter, (2.0 * YorlRandom::Unit() - 1.0) * Jitter,
	                         (2.0 * YorlRandom::Unit() - 1.0) * Jitter);
	Cam(Shaken, LookAt(ShotCamPos, FVector(Base.X, Base.Y, Base.Z - 5.0)), 50.f);
}

void AYorlTrailer::ActPolice()
{
	APlayerController* Player = UGameplayStatics::GetPlayerController(this, 0);
	if (!Player || !Me)
	{
		return;
	}
	for (TActorIterator<AYorlCar> It(GetWorld()); It; ++It)
	{
		// The first siren car in iteration order is taken, not the nearest. This shot places no
		// camera of its own; it eases the player's control rotation, 18 degrees to the side of the
		// car.
		if (It->bSiren)
		{
			FRotator Wanted = LookAt(Me->GetActorLocation(), It->GetActorLocation());
			Wanted = FRotator(-8.f, Wanted.Yaw + 18.f, 0.f);
			Player->SetControlRotation(FMath::RInterpTo(Player->GetControlRotation(), Wanted, LastDelta, 1.6f));
			return;
		}
	}
}

void AYorlTrailer::ActShootout(float T)
{
	APlayerController* Player = UGameplayStatics::GetPlayerController(this, 0);
	if (!Player || !Me)
	{
		return;
	}
	const FVector Mine = Me->GetActorLocation();
	AYorlNpc* Cop = nullptr;
	// Starting at the search radius makes one comparison do both jobs: cops at 3000 cm or more are
	// ignored and the nearest living one wins. The choice is made anew each frame, so the next cop
	// takes over when one dies.
	double Nearest = CopSearchCm;
	for (TActorIterator<AYorlNpc> It(GetWorld()); It; ++It)
	{
		const double Distance = FVector::Dist(Mine, It->GetActorLocation());
		if (!It->bDead && It->Role.Equals("cop", ESearchCase::IgnoreCase) && Distance < Nearest)
		{
			Cop = *It;
			Nearest = Distance;
		}
	}
	if (!Cop)
	{
		return;
	}
	const FVector Aim = Cop->GetActorLocation() + FVector(0, 0, 110);
	const FVector D = (Cop->GetActorLocation() - Mine).GetSafeNormal2D();
	// With D along +X the eye sits at (-420, 230, 150) from the player: behind, to the right and
	// above.
	const FVector Wanted = Mine - 420.0 * D + 230.0 * FVector(-D.Y, D.X, 0.0) + FVector(0, 0, 150);
	if (T < Start - 0.4f)
	{
		ShotCamPos = Wanted;
		ShotCamRot = LookAt(Wanted, Aim);
	}
	else
	{
		ShotCamPos = FMath::VInterpTo(ShotCamPos, Wanted, LastDelta, 3.f);
		ShotCamRot = FMath::RInterpTo(ShotCamRot, LookAt(ShotCamPos, Aim), LastDelta, 6.f);
	}
	Cam(ShotCamPos, ShotCamRot, 55.f);
	Me->SetActorRotation(FRotator(0.f, YawOf(D), 0.f));
	FireCooldown -= LastDelta;
	if (FireCooldown <= 0.f && T > Start - 0.5f)
	{
		FireScripted();
		// FireScripted has already counted the shot, so shots 5, 10 and 15 are followed by the
		// long pause and the others by the short gap.
		FireCooldown = ShotsFired % BurstShots == 0 ? BurstPauseSeconds : BurstGapSeconds;
	}
}

void AYorlTrailer::ActBoom(float T)
{
	APlayerController* Player = UGameplayStatics::GetPlayerController(this, 0);
	if (!Player || !Me || !Car)
	{
		return;
	}
	// The aim is worked out from the camera rather than the player, since the two can stand apart
	// and would see the car at different angles.
	const FVector View =
	    Player->PlayerCameraManager ? Player->PlayerCameraManager->GetCameraLocation() : Me->GetActorLocation();
	const FRotator Wanted = LookAt(View, Car->GetActorLocation() + FVector(0, 0, 60));
	Player->SetControlRotation(FMath::RInterpTo(Player->GetControlRotation(), Wanted, LastDelta, 10.f));
	FireCooldown -= LastDelta;
	// There is no lower bound on T, so firing already runs before Start.
	if (T - Start < BoomFireUntil && FireCooldown <= 0.f)
	{
		FireScripted();
		FireCooldown = BurstGapSeconds;
	}
	// The damage comes from the clock and does not depend on the scripted shots hitting the car.
	if (Crosses(T - Start, BoomHitAt))
	{
		Car->TakeHit(BoomHitDamage);
	}
}

void AYorlTrailer::ActRex(float T)
{
	const FVector Eye = Spot + 1300.0 * Along + 1050.0 * FVector(-Along.Y, Along.X, 0.0) + FVector(0, 0, 90);
	if (Npc)
	{
		// The target waits at 4200 cm until 0.3 s before Start, then closes in: 3915 cm at Start,
		// 2015 cm two seconds later. After about 4.1 s it turns negative and leads the rex past
		// Spot.
		const double Ahead = RexStartCm - RexSpeedCmPerS * FMath::Max(T - Start + 0.3f, 0.f);
		Npc->SetTarget(Spot + Ahead * Along, false);
	}
	if (Npc && Me)
	{
		const FVector Look = 0.6 * Npc->GetActorLocation() + 0.4 * Me->GetActorLocation() + FVector(0, 0, 200);
		ShotCamRot =
		    T < Start + 0.05f ? LookAt(Eye, Look) : FMath::RInterpTo(ShotCamRot, LookAt(Eye, Look), LastDelta, 5.f);
		Cam(Eye, ShotCamRot, 50.f);
	}
	if (Me)
	{
		// Running along -Along takes the player the same way the rex charges.
		Me->AddMovementInput(-Along, 1.f);
	}
}

void AYorlTrailer::FireScripted()
{
	// Must be cleared before each TryFire. The count below goes up whether or not a shot came out,
	// so the burst rhythm holds either way.
	Me->NextFireAt = 0.0;
	Me->TryFire();
	++ShotsFired;
}
