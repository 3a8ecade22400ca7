#pragma once

#include "SceneComponent.h"
#include "WeakObjectPtr.h"

class USoundAttenuation;
class USoundBase;

// A sound played by an actor, heard from the component's place as it moves.
//
// Play starts the sound on the sound device (FAudioDevice::Get()); playing again restarts it. It plays until Stop
// or, for a non-looping sound, until its remaining duration has played on the engine clock; unregistering or
// destroying the component (or its actor) stops it. With bAutoActivate the component plays as soon as it begins
// play; without, only when asked.
class UAudioComponent : public USceneComponent
{
public:
	// What Play starts. Sound, spatialisation and attenuation are read when a play starts.
	TWeakObjectPtr<USoundBase> Sound;
	bool bAutoActivate = true;
	// Heard from the component's place, faded by AttenuationSettings when set; otherwise heard in 2-D.
	bool bAllowSpatialization = true;
	TWeakObjectPtr<USoundAttenuation> AttenuationSettings;

	// Stops what plays and takes NewSound for the next Play.
	void SetSound(USoundBase* NewSound);
	// Starts the sound StartTime seconds into it. Nothing plays without a sound or while unregistered.
	void Play(float StartTime = 0.f);
	void Stop();
	bool IsPlaying() const;

	// Through these setters a sound that plays follows at once; the fields alone apply from the next Play.
	void SetVolumeMultiplier(float NewVolumeMultiplier);
	void SetPitchMultiplier(float NewPitchMultiplier);
	float VolumeMultiplier = 1.f;
	float PitchMultiplier = 1.f;

protected:
	void BeginPlay() override;
	void OnUnregister() override;
	void OnTransformChanged() override;

private:
	// The device's voice of the current play; 0 when none.
	uint64 Voice = 0;
};
