/*
 * Turns a short sound name into a loaded asset and plays it in 2-D, at a place in the world, or
 * through a component handed to the caller. Get does the lookup for the three playing functions,
 * and a null from it ends the call with nothing played. The attenuation object, the sound cache
 * and the tuned station are shared by the whole process.
 */
#include "YorlAudio.h"

#include "Actor.h"
#include "AssetLoader.h"
#include "AudioComponent.h"
#include "GameplayStatics.h"
#include "SoundAttenuation.h"
#include "SoundBase.h"
#include "WeakObjectPtr.h"

namespace
{
constexpr const char* AudioFolder = "/Game/Audio/";
// Radio tracks live in this folder below AudioFolder; their object name leaves it out.
constexpr const char* RadioPrefix = "Radio/";

// Placed sounds play at full volume within this radius, then fade to silence over the falloff distance (cm).
constexpr double StreetInnerRadius = 400.0;
constexpr float StreetFalloffDistance = 7000.f;

// "/Game/Audio/<Name>.<Object>", where Object is Name without the radio folder.
FString ObjectPathOf(const FString& Name)
{
	// "sfx_ui" becomes "/Game/Audio/sfx_ui.sfx_ui", while "Radio/neon_wake_1" becomes
	// "/Game/Audio/Radio/neon_wake_1.neon_wake_1": the folder stays in the package path and is cut
	// from the object name only.
	const int32 PrefixLength = FString(RadioPrefix).Len();
	const FString ObjectName = Name.StartsWith(RadioPrefix) ? Name.RightChop(PrefixLength) : Name;
	return AudioFolder + Name + "." + ObjectName;
}

// Made on first use and kept for the run.
USoundAttenuation* StreetAttenuation()
{
	static USoundAttenuation* const Street = []
	{
		USoundAttenuation* Made = NewObject<USoundAttenuation>();
		FSoundAttenuationSettings& Settings = Made->Attenuation;
		Settings.bAttenuate = true;
		Settings.bSpatialize = true;
		Settings.AttenuationShape = EAttenuationShape::Sphere;
		Settings.AttenuationShapeExtents = FVector(StreetInnerRadius, StreetInnerRadius, StreetInnerRadius);
		Settings.FalloffDistance = StreetFalloffDistance;
		return Made;
	}();
	return Street;
}
} // namespace

int32 YorlAudio::Station = 0;

const TArray<YorlAudio::FStation>& YorlAudio::Stations()
{
	static const TArray<FStation> Table = {
	    {"lantern_fm", "LANTERN FM"}, {"harbor_soul", "HARBOR SOUL"}, {"neon_wake", "NEON WAKE"},
	    {"tidewater", "TIDEWATER"},   {"yard_radio", "YARD RADIO"},   {"wildwood", "WILDWOOD"},
	    {"ghoul_666", "GHOUL 666"},
	};
	return Table;
}

USoundBase* YorlAudio::Get(const FString& Name)
{
	static TMap<FString, TWeakObjectPtr<USoundBase>> Cache;
	// An entry stored as null and one whose sound has since been destroyed both fail IsValid, so
	// both go on to the load below, whose result overwrites the entry.
	if (const TWeakObjectPtr<USoundBase>* Cached = Cache.Find(Name); Cached && Cached->IsValid())
	{
		return Cached->Get();
	}
	USoundBase* Sound = LoadObject<USoundBase>(nullptr, ObjectPathOf(Name), nullptr, LOAD_NoWarn | LOAD_Quiet);
	Cache.Add(Name, Sound);
	return Sound;
}

void YorlAudio::Play2D(const UObject* WorldContext, const FString& Name, float Volume, float Pitch)
{
	if (USoundBase* Sound = Get(Name))
	{
		UGameplayStatics::PlaySound2D(WorldContext, Sound, Volume, Pitch, 0.f);
	}
}

void YorlAudio::PlayAt(const UObject* WorldContext, const FString& Name, const FVector& Location, float Volume,
                       float Pitch)
{
	if (USoundBase* Sound = Get(Name))
	{
		UGameplayStatics::PlaySoundAtLocation(WorldContext, Sound, Location, FRotator::ZeroRotator, Volume, Pitch, 0.f,
		                                      StreetAttenuation());
	}
}

UAudioComponent* YorlAudio::Loop(AActor* Owner, const FString& Name, float Volume, bool bSpatial)
{
	USoundBase* Sound = Owner ? Get(Name) : nullptr;
	if (!Sound)
	{
		return nullptr;
	}
	UAudioComponent* Component = NewObject<UAudioComponent>(Owner);
	Component->SetSound(Sound);
	// Cleared before RegisterComponent, since registering a component that activates by itself
	// could start the sound before the caller asks for it.
	Component->bAutoActivate = false;
	Component->bAllowSpatialization = bSpatial;
	if (bSpatial)
	{
		Component->AttenuationSettings = StreetAttenuation();
	}
	// An owner without a root still gets a registered component, only unattached. With the
	// relative transform kept, a new component sits exactly at the root and moves with it.
	if (USceneComponent* Root = Owner->GetRootComponent(); Root && Root != Component)
	{
		Component->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
	}
	Component->RegisterComponent();
	Component->SetVolumeMultiplier(Volume);
	return Component;
}
