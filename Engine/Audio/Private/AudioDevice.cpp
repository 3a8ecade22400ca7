/*
 * Plays sounds through OpenAL while timing each voice on the engine clock, so a voice has a known
 * end even when nothing is heard. Start records a voice, logs it and, when a device and samples
 * exist, gives it an OpenAL source fed from a cached buffer. The other voice calls find the record
 * by its id and read or change it, its source or both. Finished voices keep their source until
 * they are stopped or the next Start clears them out. ChooseOutput has to come before the first
 * Get, which opens the device.
 */
#include "AudioDevice.h"

#include "Logging.h"
#include "PlatformTime.h"
#include "SoundAttenuation.h"
#include "SoundWave.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

DEFINE_LOG_CATEGORY_STATIC(LogAudio)

// The OpenAL device and its one context.
struct FAudioDevice::FOpenAL
{
	ALCdevice* Device = nullptr;
	ALCcontext* Context = nullptr;

	// The context is released before it is destroyed, and the device is closed last. Either may be
	// null, because an object whose MakeContext failed is destroyed here too.
	~FOpenAL()
	{
		alcMakeContextCurrent(nullptr);
		if (Context)
		{
			alcDestroyContext(Context);
		}
		if (Device)
		{
			alcCloseDevice(Device);
		}
	}

	// Makes a context on the opened Device; false when there is no device or no context can be made.
	bool MakeContext(const ALCint* Attributes)
	{
		Context = Device ? alcCreateContext(Device, Attributes) : nullptr;
		if (!Context || !alcMakeContextCurrent(Context))
		{
			return false;
		}
		// Gain 1 up to the reference distance (the inner radius), then linearly down to 0 at the maximum distance.
		alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
		return true;
	}
};

struct FAudioDevice::FVoice
{
	uint64 Id = 0;
	TWeakObjectPtr<USoundBase> Sound;
	// 0 when the voice is timed but not heard.
	ALuint Source = 0;
	// Heard from a place in the world (else from the listener).
	bool bPlaced = false;
	bool bLooping = false;
	float Duration = 0.0f;
	float Pitch = 1.0f;
	// Seconds of the sound played up to PositionClock, on the engine clock.
	double Position = 0.0;
	double PositionClock = 0.0;
};

// A wave's samples as uploaded to OpenAL, kept until the device object is destroyed. A stereo wave
// can have two entries, a mono one for placed voices and a stereo one for the rest.
struct FAudioDevice::FWaveBuffer
{
	TWeakObjectPtr<USoundWave> Wave;
	bool bMono = false;
	ALuint Buffer = 0;
};

namespace
{
// OpenAL is right-handed; the engine's world (X forward, Y right, Z up) is left-handed, so Y changes sign.
void ToOpenAL(const FVector& V, ALfloat Out[3])
{
	Out[0] = static_cast<ALfloat>(V.X);
	Out[1] = static_cast<ALfloat>(-V.Y);
	Out[2] = static_cast<ALfloat>(V.Z);
}

const char* OutputName(EAudioOutput Output)
{
	switch (Output)
	{
	case EAudioOutput::System:
		return "the system's default output";
	case EAudioOutput::Loopback:
		return "a loopback device (nothing is heard)";
	case EAudioOutput::Silent:
		break;
	}
	return "no device (sounds are timed and logged only)";
}
} // namespace

FAudioDevice::FAudioDevice(EAudioOutput Requested) : OpenAL(std::make_unique<FOpenAL>())
{
	if (Requested == EAudioOutput::System)
	{
		OpenAL->Device = alcOpenDevice(nullptr);
		// Without a usable default output the next block tries a loopback device, and Silent is
		// what remains when that fails too.
		Output = OpenAL->MakeContext(nullptr) ? EAudioOutput::System : EAudioOutput::Loopback;
	}
	else
	{
		Output = Requested;
	}
	if (Output == EAudioOutput::Loopback)
	{
		// Replacing the old object runs its destructor, which clears the current context, so this
		// has to happen before the new context is made current.
		OpenAL = std::make_unique<FOpenAL>();
		OpenAL->Device = alcLoopbackOpenDeviceSOFT(nullptr);
		// Key and value pairs ended by 0. Stereo floats here mean that RenderSamples writes two
		// floats per frame.
		const ALCint Attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
		                             ALC_STEREO_SOFT,
		                             ALC_FORMAT_TYPE_SOFT,
		                             ALC_FLOAT_SOFT,
		                             ALC_FREQUENCY,
		                             LoopbackSampleRate,
		                             ALC_HRTF_SOFT,
		                             ALC_FALSE,
		                             0};
		if (!OpenAL->MakeContext(Attributes))
		{
			Output = EAudioOutput::Silent;
		}
	}
	if (Output == EAudioOutput::Silent)
	{
		// A null OpenAL stands for silence in the checks made by Start, SetListener and the
		// destructor.
		OpenAL.reset();
	}
	// OpenAL's own default listener looks along what is the engine's -Z.
	SetListener(FVector::ZeroVector, FQuat::Identity);
	UE_LOG(LogAudio, Display, "Sound plays through %s", OutputName(Output));
}

FAudioDevice::~FAudioDevice()
{
	if (!OpenAL)
	{
		return;
	}
	// Sources go before buffers, since OpenAL refuses to delete a buffer that a source still uses.
	// The context goes afterwards, when the OpenAL member is destroyed.
	alcMakeContextCurrent(OpenAL->Context);
	for (const FVoice& Voice : Voices)
	{
		if (Voice.Source)
		{
			alDeleteSources(1, &Voice.Source);
		}
	}
	for (const FWaveBuffer& Entry : Buffers)
	{
		alDeleteBuffers(1, &Entry.Buffer);
	}
}

EAudioOutput FAudioDevice::ChosenOutput = EAudioOutput::Loopback;
bool FAudioDevice::bOpened = false;

FAudioDevice& FAudioDevice::Get()
{
	// Built on the first call, with the output chosen by then.
	static FAudioDevice Device(ChosenOutput);
	bOpened = true;
	return Device;
}

void FAudioDevice::ChooseOutput(EAudioOutput Output)
{
	if (bOpened)
	{
		UE_LOG(LogAudio, Warning, "The sound output is chosen before the first sound; %s is ignored",
		       OutputName(Output));
		return;
	}
	ChosenOutput = Output;
}

uint64 FAudioDevice::PlaySound2D(USoundBase* Sound, float Volume, float Pitch, float StartTime)
{
	return Start(Sound, false, FVector::ZeroVector, Volume, Pitch, StartTime, nullptr);
}

uint64 FAudioDevice::PlaySoundAtLocation(USoundBase* Sound, const FVector& Location, float Volume, float Pitch,
                                         float StartTime, const USoundAttenuation* Attenuation)
{
	return Start(Sound, true, Location, Volume, Pitch, StartTime, Attenuation);
}

// Returns 0 for an invalid Sound. A voice that gets no source still receives an id and runs to its
// end on the clock.
uint64 FAudioDevice::Start(USoundBase* Sound, bool bPositional, const FVector& Location, float Volume, float Pitch,
                           float StartTime, const USoundAttenuation* Attenuation)
{
	if (!IsValid(Sound))
	{
		return 0;
	}
	// Ended voices give their sources back before a new one is asked for.
	ReleaseFinishedVoices();
	Volume = FMath::Max(Volume, 0.0f);
	Pitch = FMath::Clamp(Pitch, MinPitch, MaxPitch);
	const float Duration = Sound->GetDuration();
	// A start beyond the end is pulled back to it: 5 in a 3 second sound becomes 3, and a voice
	// that does not loop then counts as finished at once.
	StartTime = FMath::Clamp(StartTime, 0.0f, Duration);

	FVoice Voice;
	Voice.Id = ++LastVoiceId;
	Voice.Sound = Sound;
	Voice.bLooping = Sound->IsLooping();
	Voice.Duration = Duration;
	Voice.Pitch = Pitch;
	Voice.Position = StartTime;
	Voice.PositionClock = FPlatformTime::Seconds();
	Log(*Sound, bPositional, Location, Volume, Pitch);

	const USoundWave* Wave = Cast<USoundWave>(Sound);
	const FSoundAttenuationSettings* Settings = Attenuation ? &Attenuation->Attenuation : nullptr;
	// A positional sound whose settings switch bSpatialize off is played at the listener without
	// distance falloff, though it is still logged with its location.
	const bool bPlaced = bPositional && (!Settings || Settings->bSpatialize);
	Voice.bPlaced = bPlaced;
	// Sounds that are not waves are timed only. Placed voices ask for mono because OpenAL does not
	// position stereo buffers.
	const ALuint Buffer = OpenAL && Wave ? GetBuffer(*Wave, bPlaced) : 0;
	if (Buffer)
	{
		// Clears any older error, so that the check below reflects alGenSources alone.
		alGetError();
		alGenSources(1, &Voice.Source);
		if (alGetError() != AL_NO_ERROR)
		{
			Voice.Source = 0;
			if (!bWarnedNoSource)
			{
				UE_LOG(LogAudio, Warning, "No sound source left: %s plays unheard", *Sound->GetName());
				bWarnedNoSource = true;
			}
		}
	}
	if (Voice.Source)
	{
		ALfloat Position[3] = {0.0f, 0.0f, 0.0f};
		ToOpenAL(bPlaced ? Location : FVector::ZeroVector, Position);
		// A relative source at the origin sits on the listener and moves with it.
		alSourcei(Voice.Source, AL_SOURCE_RELATIVE, bPlaced ? AL_FALSE : AL_TRUE);
		alSourcefv(Voice.Source, AL_POSITION, Position);
		const bool bAttenuate = bPlaced && Settings && Settings->bAttenuate;
		// With an inner radius of 200 and a falloff of 800, the gain is full up to 200, half at
		// 600 and zero from 1000 on. Without attenuation the rolloff of 0 keeps it full at any
		// distance.
		const float Inner = bAttenuate ? FMath::Max(Settings->GetInnerRadius(), 0.0f) : 1.0f;
		alSourcef(Voice.Source, AL_REFERENCE_DISTANCE, Inner);
		alSourcef(Voice.Source, AL_MAX_DISTANCE,
		          bAttenuate ? Inner + FMath::Max(Settings->FalloffDistance, 0.0f) : Inner);
		alSourcef(Voice.Source, AL_ROLLOFF_FACTOR, bAttenuate ? 1.0f : 0.0f);
		alSourcef(Voice.Source, AL_GAIN, Volume);
		alSourcef(Voice.Source, AL_PITCH, Pitch);
		alSourcei(Voice.Source, AL_LOOPING, Voice.bLooping ? AL_TRUE : AL_FALSE);
		alSourcei(Voice.Source, AL_BUFFER, static_cast<ALint>(Buffer));
		alSourcef(Voice.Source, AL_SEC_OFFSET, StartTime);
		alSourcePlay(Voice.Source);
	}
	Voices.Add(Voice);
	return Voice.Id;
}

void FAudioDevice::Log(const USoundBase& Sound, bool bPositional, const FVector& Location, float Volume, float Pitch)
{
	if (EventLog.Num() >= MaxLoggedEvents)
	{
		// Drops the oldest events to leave room for one more: with a limit of 100 and 100 events
		// held, 100 - 100 + 1 = 1 goes.
		EventLog.RemoveAt(0, EventLog.Num() - MaxLoggedEvents + 1);
	}
	EventLog.Add(FAudioEvent{Sound.GetName(), bPositional, bPositional ? Location : FVector::ZeroVector, Volume, Pitch,
	                         FPlatformTime::Seconds()});
}

bool FAudioDevice::IsPlaying(uint64 VoiceId) const
{
	const FVoice* Voice = FindVoice(VoiceId);
	// Asks the clock rather than the source, which may not exist and which on a loopback device
	// advances only as samples are rendered.
	return Voice && !HasFinished(*Voice, FPlatformTime::Seconds());
}

void FAudioDevice::Stop(uint64 VoiceId)
{
	const int32 Index = Voices.IndexOfByPredicate([VoiceId](const FVoice& Voice) { return Voice.Id == VoiceId; });
	if (Index != INDEX_NONE)
	{
		ReleaseVoice(Index);
	}
}

void FAudioDevice::SetVolume(uint64 VoiceId, float Volume)
{
	const FVoice* Voice = FindVoice(VoiceId);
	if (Voice && Voice->Source)
	{
		alSourcef(Voice->Source, AL_GAIN, FMath::Max(Volume, 0.0f));
	}
}

void FAudioDevice::SetPitch(uint64 VoiceId, float Pitch)
{
	FVoice* Voice = FindVoice(VoiceId);
	if (!Voice)
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	// The time so far is counted at the old pitch before the new one applies. After 2 seconds at
	// pitch 1 and 3 more at pitch 2 the voice is at 2 + 3 * 2 = 8; without this step it would read
	// 5 * 2 = 10.
	Voice->Position += (Now - Voice->PositionClock) * Voice->Pitch;
	Voice->PositionClock = Now;
	Voice->Pitch = FMath::Clamp(Pitch, MinPitch, MaxPitch);
	if (Voice->Source)
	{
		alSourcef(Voice->Source, AL_PITCH, Voice->Pitch);
	}
}

void FAudioDevice::SetLocation(uint64 VoiceId, const FVector& Location)
{
	const FVoice* Voice = FindVoice(VoiceId);
	// Voices that are not placed are relative to the listener, so a world location would act as an
	// offset from it.
	if (Voice && Voice->Source && Voice->bPlaced)
	{
		ALfloat Position[3];
		ToOpenAL(Location, Position);
		alSourcefv(Voice->Source, AL_POSITION, Position);
	}
}

void FAudioDevice::SetListener(const FVector& Location, const FQuat& Rotation)
{
	if (!OpenAL)
	{
		return;
	}
	ALfloat Position[3];
	ALfloat Orientation[6];
	ToOpenAL(Location, Position);
	ToOpenAL(Rotation.GetForwardVector(), Orientation);
	ToOpenAL(Rotation.GetUpVector(), Orientation + 3);
	alListenerfv(AL_POSITION, Position);
	alListenerfv(AL_ORIENTATION, Orientation);
}

// Out needs room for 2 * Frames floats; it stays untouched when the result is false.
bool FAudioDevice::RenderSamples(float* Out, int32 Frames)
{
	if (Output != EAudioOutput::Loopback || Frames <= 0)
	{
		return false;
	}
	alcRenderSamplesSOFT(OpenAL->Device, Out, Frames);
	return true;
}

// The pointer leads into Voices, so it must not be kept across an addition or removal.
FAudioDevice::FVoice* FAudioDevice::FindVoice(uint64 VoiceId)
{
	return Voices.FindByPredicate([VoiceId](const FVoice& Voice) { return Voice.Id == VoiceId; });
}

const FAudioDevice::FVoice* FAudioDevice::FindVoice(uint64 VoiceId) const
{
	return Voices.FindByPredicate([VoiceId](const FVoice& Voice) { return Voice.Id == VoiceId; });
}

bool FAudioDevice::HasFinished(const FVoice& Voice, double Now) const
{
	if (!Voice.Sound.IsValid())
	{
		return true;
	}
	// A 3 second sound at pitch 1.5 is over after 2 seconds. A looping voice ends only by Stop or
	// when its sound is destroyed.
	return !Voice.bLooping && Voice.Position + (Now - Voice.PositionClock) * Voice.Pitch >= Voice.Duration;
}

void FAudioDevice::ReleaseFinishedVoices()
{
	const double Now = FPlatformTime::Seconds();
	// Runs backwards because ReleaseVoice removes the entry and shifts those after it.
	for (int32 Index = Voices.Num() - 1; Index >= 0; --Index)
	{
		if (HasFinished(Voices[Index], Now))
		{
			ReleaseVoice(Index);
		}
	}
}

void FAudioDevice::ReleaseVoice(int32 Index)
{
	if (const ALuint Source = Voices[Index].Source)
	{
		alSourceStop(Source);
		alDeleteSources(1, &Source);
	}
	Voices.RemoveAt(Index);
}

uint32 FAudioDevice::GetBuffer(const USoundWave& Wave, bool bMono)
{
	const int32 Channels = Wave.GetNumChannels();
	// OpenAL plays mono and stereo; other layouts are mixed down to mono.
	bMono = bMono || Channels != 2;
	// bMono is settled before this lookup, so a mono wave shares one entry between placed and
	// other voices.
	const FWaveBuffer* Known = Buffers.FindByPredicate([&Wave, bMono](const FWaveBuffer& Entry)
	                                                   { return Entry.Wave.Get() == &Wave && Entry.bMono == bMono; });
	if (Known)
	{
		return Known->Buffer;
	}
	const TArray<int16>& Samples = Wave.GetSamples();
	if (Samples.IsEmpty())
	{
		return 0;
	}
	TArray<int16> Mono;
	if (bMono && Channels > 1)
	{
		Mono.SetNum(Samples.Num() / Channels);
		for (int32 Frame = 0; Frame < Mono.Num(); ++Frame)
		{
			// Samples are interleaved, and a frame's channels are averaged: 1000 and 3000 give
			// 2000. The sum is 32 bits wide because several 16-bit samples can exceed 16 bits.
			int32 Sum = 0;
			for (int32 Channel = 0; Channel < Channels; ++Channel)
			{
				Sum += Samples[Frame * Channels + Channel];
			}
			Mono[Frame] = static_cast<int16>(Sum / Channels);
		}
	}
	// Mono stays empty when the wave already has the wanted layout. OpenAL copies the data, so the
	// local array may go away afterwards.
	const TArray<int16>& Data = Mono.IsEmpty() ? Samples : Mono;
	ALuint Buffer = 0;
	alGetError();
	alGenBuffers(1, &Buffer);
	alBufferData(Buffer, bMono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, Data.GetData(),
	             static_cast<ALsizei>(Data.Num() * sizeof(int16)), Wave.GetSampleRate());
	// A failed upload is not cached, so the next Start of this wave tries again.
	if (alGetError() != AL_NO_ERROR)
	{
		alDeleteBuffers(1, &Buffer);
		UE_LOG(LogAudio, Warning, "Sound %s cannot be played", *Wave.GetName());
		return 0;
	}
	Buffers.Add(FWaveBuffer{&Wave, bMono, Buffer});
	return Buffer;
}
