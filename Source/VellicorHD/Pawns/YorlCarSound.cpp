#include "YorlCar.h"

#include "AudioComponent.h"
#include "Backend/YorlRandom.h"
#include "Game/YorlAudio.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "SoundBase.h"

namespace
{
// Map units to centimetres, for the top speed.
constexpr float CmPerMapUnit = 6.25f;
// The engine runs up to this share of the top speed in its pitch and volume.
constexpr float MaxEngineShare = 1.2f;

// A car's engine: its pitch climbs with the speed and drops back at each of the four gear changes over the top
// speed; the throttle adds a little while it is pressed beyond the threshold. An aircraft's rises evenly.
constexpr float Gears = 4.f;
constexpr float GearPitchSpan = 0.35f;
constexpr float CarPitchPerSpeed = 0.6f;
constexpr float CarIdlePitch = 0.55f;
constexpr float ThrottlePitch = 0.08f;
constexpr float ThrottleThreshold = 0.1f;
constexpr float AirPitchPerSpeed = 0.5f;
constexpr float AirIdlePitch = 0.8f;
constexpr float VolumePerSpeed = 0.35f;
constexpr float IdleVolume = 0.3f;

// The radio's volume; a track starts at a random point short of its last this many seconds.
constexpr float RadioVolume = 0.55f;
constexpr float RadioTailSeconds = 30.f;
// The tuning click.
constexpr float TuneVolume = 0.5f;
} // namespace

void AYorlCar::TickSound()
{
	if (!EngineSnd || !EngineSnd->IsPlaying())
	{
		return;
	}
	const float Top = FMath::Max(MaxSpeedPx * CmPerMapUnit, 1.f);
	const float Share = FMath::Clamp(FMath::Abs(Speed) / Top, 0.f, MaxEngineShare);
	float Pitch = AirPitchPerSpeed * Share + AirIdlePitch;
	if (Kind == 0)
	{
		Pitch = GearPitchSpan * FMath::Fmod(Gears * Share, 1.f) + CarPitchPerSpeed * Share + CarIdlePitch;
		if (DriveInput.Y > ThrottleThreshold)
		{
			Pitch += ThrottlePitch;
		}
	}
	EngineSnd->SetPitchMultiplier(Pitch);
	EngineSnd->SetVolumeMultiplier(VolumePerSpeed * Share + IdleVolume);

	if (YorlAudio::Station >= 0 && RadioSnd && !RadioSnd->IsPlaying())
	{
		PlayRadio();
	}
}

void AYorlCar::PlayRadio()
{
	if (RadioSnd)
	{
		RadioSnd->Stop();
	}
	const TArray<YorlAudio::FStation>& Stations = YorlAudio::Stations();
	if (!Stations.IsValidIndex(YorlAudio::Station))
	{
		return;
	}
	const int32 Track = YorlRandom::Unit() < 0.5f ? 1 : 2;
	const FString Name = FString::Printf("Radio/%s_%d", Stations[YorlAudio::Station].Id, Track);
	if (RadioSnd)
	{
		RadioSnd->SetSound(YorlAudio::Get(Name));
	}
	else
	{
		RadioSnd = YorlAudio::Loop(this, Name, RadioVolume, false);
	}
	if (const USoundBase* Sound = RadioSnd ? RadioSnd->Sound.Get() : nullptr)
	{
		RadioSnd->Play(YorlRandom::Unit() * FMath::Max(Sound->GetDuration() - RadioTailSeconds, 0.f));
	}
}

void AYorlCar::NextStation()
{
	const TArray<YorlAudio::FStation>& Stations = YorlAudio::Stations();
	YorlAudio::Station = YorlAudio::Station + 1 < Stations.Num() ? YorlAudio::Station + 1 : -1;
	YorlAudio::Play2D(this, "sfx_ui", TuneVolume, 1.f);
	const bool bOn = Stations.IsValidIndex(YorlAudio::Station);
	if (UYorlGame* Game = GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlGame>() : nullptr)
	{
		Game->Feed(bOn ? "RADIO  " + Stations[YorlAudio::Station].Label : FString("RADIO OFF"));
	}
	if (bOn)
	{
		PlayRadio();
	}
	else if (RadioSnd)
	{
		RadioSnd->Stop();
	}
}
