#pragma once

#include "CoreMinimal.h"

class AActor;
class UAudioComponent;
class UObject;
class USoundBase;

// The game's sounds: named sound assets under "/Game/Audio/", played in 2-D, at a place, or looped on an actor,
// with one street attenuation shared by every placed sound (full volume within 400 cm, silent 7000 cm beyond).
// A name that finds no sound plays nothing. Game thread only.
namespace YorlAudio
{
// One radio station of the car's radio.
struct FStation
{
	// The id in the station's track names ("Radio/<Id>_<n>").
	FString Id;
	// Shown when the station is tuned in.
	FString Label;
};

// The radio's stations, in tuning order.
const TArray<FStation>& Stations();
// The station the radio is tuned to, an index into Stations(), or -1 while the radio is off; 0 at the start of the
// run. One value for the whole run, so every vehicle the player gets into plays the station last chosen.
extern int32 Station;

// The sound called Name ("sfx_cash", or "Radio/<station>_<n>" for a radio track), loaded on first use; null when it
// does not exist. Found sounds are remembered only while they live; a missing one is looked for again each time.
USoundBase* Get(const FString& Name);

// Plays the named sound without a place, as a user-interface sound, from its start.
void Play2D(const UObject* WorldContext, const FString& Name, float Volume, float Pitch);
// Plays the named sound at Location (world centimetres) with the street attenuation, from its start.
void PlayAt(const UObject* WorldContext, const FString& Name, const FVector& Location, float Volume, float Pitch);
// A new audio component on Owner for the named sound, attached to Owner's root and registered, with Volume as its
// volume multiplier, heard from Owner's place with the street attenuation when bSpatial, else in 2-D. It does not
// start by itself: the caller plays, stops and keeps it. Null when Owner is null or the sound does not exist.
UAudioComponent* Loop(AActor* Owner, const FString& Name, float Volume, bool bSpatial);
} // namespace YorlAudio
