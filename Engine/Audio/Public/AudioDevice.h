#pragma once

#include "Array.h"
#include "Quat.h"
#include "UnrealString.h"
#include "Vector.h"
#include "WeakObjectPtr.h"

#include <memory>

class USoundAttenuation;
class USoundBase;
class USoundWave;

// Which output a device opened.
enum class EAudioOutput
{
	// The system's default output: the speakers.
	System,
	// A device that mixes only when asked (RenderSamples) and plays nothing: where no output opens, and in tests.
	Loopback,
	// No OpenAL device at all: plays are still timed and logged.
	Silent,
};

// One play of a sound, as the event log records it.
struct FAudioEvent
{
	FString SoundName;
	bool bPositional = false;
	// World centimetres; zero for a 2-D sound.
	FVector Location = FVector::ZeroVector;
	float Volume = 1.0f;
	float Pitch = 1.0f;
	// The engine clock (FPlatformTime) when the play began.
	double Time = 0.0;
};

// The sound output: plays sounds in 2-D or at a place, keeps the listener, and logs every play.
//
// Lifecycle: Get() opens the process's device on first use, with the output ChooseOutput asked for: a loopback
// device unless the game's main asks for the system's output (a run without -headless), so that tests and
// headless runs are never heard. Where the system's output does not open (no sound card, CI) a loopback device
// takes its place, so the same code runs; the log says once which. Tests may make their own device; one device at
// a time (OpenAL has one current context). Game thread only; OpenAL mixes on its own thread.
//
// Timing: every play is a voice with an id. Whether a voice is still playing is judged from the engine clock
// (FPlatformTime, virtual in tests), never from the mixer: a non-looping voice plays its remaining duration
// (the sound's duration less its start time, at its pitch) and then has finished; a looping voice plays until it
// is stopped. Finished voices give their OpenAL sources back when the next sound starts.
//
// Costs and limits: a sound's samples are copied into an OpenAL buffer the first time it plays, and kept until
// the device closes. Only mono sounds can be placed, so a positional play of a stereo sound, and any play of a
// sound with more than two channels, gets a mono mix. When OpenAL has no source left, a voice is still timed
// and logged but not heard. The event log keeps the latest MaxLoggedEvents plays.
class FAudioDevice
{
public:
	static constexpr int32 MaxLoggedEvents = 1024;
	// Pitch multipliers are kept within these bounds.
	static constexpr float MinPitch = 0.1f;
	static constexpr float MaxPitch = 4.0f;

	explicit FAudioDevice(EAudioOutput Requested);
	~FAudioDevice();
	FAudioDevice(const FAudioDevice&) = delete;
	FAudioDevice& operator=(const FAudioDevice&) = delete;

	// The process's device, opened on first use.
	static FAudioDevice& Get();
	// The output Get() opens; Loopback until chosen. Only before first use: once the device is open a choice is
	// ignored with a warning.
	static void ChooseOutput(EAudioOutput Output);

	// The output actually opened (a System request may end as Loopback or Silent).
	EAudioOutput GetOutput() const { return Output; }

	// Starts Sound without position at Volume and Pitch (multipliers), StartTime seconds into it. Returns the
	// voice id, or 0 (nothing played or logged) when Sound is null.
	uint64 PlaySound2D(USoundBase* Sound, float Volume = 1.0f, float Pitch = 1.0f, float StartTime = 0.0f);
	// As PlaySound2D, heard from Location (world centimetres), faded by Attenuation; without attenuation settings
	// the sound is heard from its place at full volume.
	uint64 PlaySoundAtLocation(USoundBase* Sound, const FVector& Location, float Volume = 1.0f, float Pitch = 1.0f,
	                           float StartTime = 0.0f, const USoundAttenuation* Attenuation = nullptr);

	// True from the play until Stop or, for a non-looping sound, until its remaining duration has played.
	bool IsPlaying(uint64 VoiceId) const;
	void Stop(uint64 VoiceId);
	void SetVolume(uint64 VoiceId, float Volume);
	// Changes the speed from now on; the part already played stays played.
	void SetPitch(uint64 VoiceId, float Pitch);
	// Moves a positional voice (a sound attached to something that moves).
	void SetLocation(uint64 VoiceId, const FVector& Location);

	// Where the sounds are heard from: a place and a facing (X forward, Z up); at first the origin, facing +X.
	void SetListener(const FVector& Location, const FQuat& Rotation);

	// The latest plays, oldest first.
	const TArray<FAudioEvent>& GetEventLog() const { return EventLog; }
	void ClearEventLog() { EventLog.Reset(); }

	// A loopback device mixes Frames frames of interleaved stereo float samples into Out (2 * Frames values);
	// false, with Out untouched, on any other output.
	bool RenderSamples(float* Out, int32 Frames);
	// The rate RenderSamples mixes at.
	static constexpr int32 LoopbackSampleRate = 44100;

private:
	struct FVoice;
	struct FWaveBuffer;
	struct FOpenAL;

	uint64 Start(USoundBase* Sound, bool bPositional, const FVector& Location, float Volume, float Pitch,
	             float StartTime, const USoundAttenuation* Attenuation);
	void Log(const USoundBase& Sound, bool bPositional, const FVector& Location, float Volume, float Pitch);
	FVoice* FindVoice(uint64 VoiceId);
	const FVoice* FindVoice(uint64 VoiceId) const;
	bool HasFinished(const FVoice& Voice, double Now) const;
	void ReleaseFinishedVoices();
	void ReleaseVoice(int32 Index);
	// The OpenAL buffer holding Wave's samples (mixed to mono when bMono); 0 when none could be made.
	uint32 GetBuffer(const USoundWave& Wave, bool bMono);

	EAudioOutput Output = EAudioOutput::Silent;
	std::unique_ptr<FOpenAL> OpenAL;
	TArray<FVoice> Voices;
	TArray<FWaveBuffer> Buffers;
	TArray<FAudioEvent> EventLog;
	uint64 LastVoiceId = 0;
	bool bWarnedNoSource = false;

	static EAudioOutput ChosenOutput;
	static bool bOpened;
};
