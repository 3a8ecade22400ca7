/*
 * Plays one sound at a time on the audio device and keeps its handle in Voice, where 0 means none.
 * Play, SetSound and unregistering stop the current voice first; changes of volume, pitch and
 * place are passed to it while it exists.
 */
#include "AudioComponent.h"

#include "AudioDevice.h"
#include "SoundAttenuation.h"
#include "SoundBase.h"

YORL_CLASS(UAudioComponent, USceneComponent, "/Script/Engine", "AudioComponent");

void UAudioComponent::SetSound(USoundBase* NewSound)
{
	Stop();
	Sound = NewSound;
}

void UAudioComponent::Play(float StartTime)
{
	Stop();
	USoundBase* Playing = Sound.Get();
	if (!Playing || !IsRegistered())
	{
		return;
	}
	FAudioDevice& Device = FAudioDevice::Get();
	// Only a spatialized voice gets a location and attenuation; the 2D one ignores where the
	// component is.
	Voice = bAllowSpatialization ? Device.PlaySoundAtLocation(Playing, GetComponentLocation(), VolumeMultiplier,
	                                                          PitchMultiplier, StartTime, AttenuationSettings.Get())
	                             : Device.PlaySound2D(Playing, VolumeMultiplier, PitchMultiplier, StartTime);
}

void UAudioComponent::Stop()
{
	if (Voice)
	{
		FAudioDevice::Get().Stop(Voice);
		Voice = 0;
	}
}

bool UAudioComponent::IsPlaying() const
{
	return Voice && FAudioDevice::Get().IsPlaying(Voice);
}

void UAudioComponent::SetVolumeMultiplier(float NewVolumeMultiplier)
{
	// Stored even without a voice, so that the next Play starts with it.
	VolumeMultiplier = NewVolumeMultiplier;
	if (Voice)
	{
		FAudioDevice::Get().SetVolume(Voice, VolumeMultiplier);
	}
}

void UAudioComponent::SetPitchMultiplier(float NewPitchMultiplier)
{
	PitchMultiplier = NewPitchMultiplier;
	if (Voice)
	{
		FAudioDevice::Get().SetPitch(Voice, PitchMultiplier);
	}
}

void UAudioComponent::BeginPlay()
{
	USceneComponent::BeginPlay();
	if (bAutoActivate)
	{
		Play();
	}
}

void UAudioComponent::OnUnregister()
{
	Stop();
	USceneComponent::OnUnregister();
}

void UAudioComponent::OnTransformChanged()
{
	// A 2D voice has no place to update.
	if (Voice && bAllowSpatialization)
	{
		FAudioDevice::Get().SetLocation(Voice, GetComponentLocation());
	}
}
