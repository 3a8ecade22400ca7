#pragma once

#include "SoundBase.h"

// A sound decoded from a WAV or Ogg Vorbis file into 16-bit samples held in memory.
//
// The asset "/Game/Audio/N.N" is the file Content/Audio/N.wav (or .ogg) with an optional sidecar N.sound.json,
// {"looping": true}, next to it; without one the sound does not loop. The duration comes from the file.
class USoundWave : public USoundBase
{
public:
	// Decodes File into a new sound named ObjectName. A file that cannot be decoded is a missing sound: null, with
	// a warning naming the file. A sidecar that cannot be read leaves the sound not looping, with a warning.
	static USoundWave* LoadFromFile(const FString& File, const FString& ObjectName);

	int32 GetNumChannels() const { return NumChannels; }
	int32 GetSampleRate() const { return SampleRate; }
	// Interleaved samples, NumChannels per frame.
	const TArray<int16>& GetSamples() const { return Samples; }

private:
	static bool ReadLoopingFlag(const FString& AudioFile);

	int32 NumChannels = 0;
	int32 SampleRate = 0;
	TArray<int16> Samples;
};
