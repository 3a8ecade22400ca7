#pragma once

#include "../Core/TemporaryFolder.h"

#include "SoundWave.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

// Test sounds: 16-bit mono WAV files of a sine tone, written into a temporary folder and decoded.
namespace TestSounds
{
constexpr int32 SampleRate = 8000;

inline void PutLittleEndian(std::string& Out, uint32_t Value, int Bytes)
{
	for (int Byte = 0; Byte < Bytes; ++Byte)
	{
		Out.push_back(static_cast<char>((Value >> (8 * Byte)) & 0xFF));
	}
}

// The bytes of a WAV file holding Seconds of a 440 Hz sine of the given amplitude (0 to 1).
inline std::string SineWav(double Seconds, double Amplitude = 0.5, int32 Rate = SampleRate)
{
	const uint32_t Frames = static_cast<uint32_t>(Seconds * Rate);
	std::string Out = "RIFF";
	PutLittleEndian(Out, 36 + Frames * 2, 4);
	Out += "WAVEfmt ";
	PutLittleEndian(Out, 16, 4);
	PutLittleEndian(Out, 1, 2); // PCM
	PutLittleEndian(Out, 1, 2); // mono
	PutLittleEndian(Out, static_cast<uint32_t>(Rate), 4);
	PutLittleEndian(Out, static_cast<uint32_t>(Rate) * 2, 4);
	PutLittleEndian(Out, 2, 2);
	PutLittleEndian(Out, 16, 2);
	Out += "data";
	PutLittleEndian(Out, Frames * 2, 4);
	for (uint32_t Frame = 0; Frame < Frames; ++Frame)
	{
		const double Value = Amplitude * std::sin(2.0 * M_PI * 440.0 * Frame / Rate);
		PutLittleEndian(Out, static_cast<uint16_t>(static_cast<int16_t>(Value * 32767.0)), 2);
	}
	return Out;
}

// The committed Ogg Vorbis fixture: half a second of a stereo tone.
inline FString OggFixture()
{
	const char* Source = std::getenv("YORL_SOURCE_DIR");
	return FString(std::string(Source ? Source : ".") + "/Tests/Engine/Audio/Fixtures/tone.ogg");
}

// A decoded sound named Name lasting Seconds; looping when bLooping (through its settings file).
inline USoundWave* MakeSound(const FTemporaryFolder& Folder, const std::string& Name, double Seconds,
                             bool bLooping = false, int32 Rate = SampleRate)
{
	const FString File = Folder.Write(Name + ".wav", SineWav(Seconds, 0.5, Rate));
	if (bLooping)
	{
		Folder.Write(Name + ".sound.json", R"({"looping": true})");
	}
	return USoundWave::LoadFromFile(File, FString(Name));
}
} // namespace TestSounds
