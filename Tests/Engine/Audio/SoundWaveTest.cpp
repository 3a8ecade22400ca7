/*
 * Writes sound files into a temporary folder, decodes them with USoundWave::LoadFromFile and
 * checks format, duration, looping and warnings. A settings file with the sound's base name may
 * sit beside it and decides looping; if it is malformed the sound still loads, without looping and
 * with a warning. Audio that cannot be decoded gives null and a warning naming the file.
 */
#include "../Core/LogCapture.h"
#include "TestSounds.h"

#include <gtest/gtest.h>

namespace
{
struct FSoundFileCase
{
	const char* Label;
	std::string Audio;
	// Empty: no settings file beside the sound.
	std::string Sidecar;
	bool bLoads;
	float Duration;
	bool bLooping;
	// Part of a warning the load must give; empty when it gives none.
	const char* Warning;
};

class SoundWaveFile : public testing::TestWithParam<FSoundFileCase>
{
};

TEST_P(SoundWaveFile, DecodesDurationAndLoopingOrIsMissing)
{
	const FSoundFileCase& Case = GetParam();
	FTemporaryFolder Folder;
	const FString File = Folder.Write("s.wav", Case.Audio);
	if (!Case.Sidecar.empty())
	{
		Folder.Write("s.sound.json", Case.Sidecar);
	}
	FLogCapture Log;

	USoundWave* Wave = USoundWave::LoadFromFile(File, "s");

	ASSERT_EQ(Wave != nullptr, Case.bLoads);
	if (Wave)
	{
		EXPECT_EQ(Wave->GetName(), "s");
		EXPECT_NEAR(Wave->GetDuration(), Case.Duration, 1e-3);
		EXPECT_EQ(Wave->IsLooping(), Case.bLooping);
		EXPECT_EQ(Wave->GetNumChannels(), 1);
		// Mono, so one sample per frame: 1.5 s at 8000 Hz is 12000 samples.
		EXPECT_EQ(Wave->GetSamples().Num(), static_cast<int32>(Case.Duration * TestSounds::SampleRate));
	}
	// True when the text is not empty. A row without a warning demands a log with no lines at all,
	// so harmless extra logging fails it too.
	if (*Case.Warning)
	{
		EXPECT_TRUE(Log.AnyLineContains(Case.Warning)) << Case.Label;
	}
	else
	{
		EXPECT_TRUE(Log.Lines.IsEmpty()) << Case.Label;
	}
}

// The truncated row keeps 30 bytes, less than the 44 the header needs; the row with no samples has
// a whole header and zero frames.
INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundWaveFile,
    testing::Values(
        FSoundFileCase{"plain", TestSounds::SineWav(1.5), "", true, 1.5f, false, ""},
        FSoundFileCase{"looping", TestSounds::SineWav(0.25), R"({"looping": true})", true, 0.25f, true, ""},
        FSoundFileCase{"not looping", TestSounds::SineWav(0.25), R"({"looping": false})", true, 0.25f, false, ""},
        FSoundFileCase{"bad settings", TestSounds::SineWav(0.25), "{looping", true, 0.25f, false, "s.sound.json"},
        FSoundFileCase{"settings of a wrong type", TestSounds::SineWav(0.25), R"({"looping": "yes"})", true, 0.25f,
                       false, "s.sound.json"},
        FSoundFileCase{"not audio", "this is not a sound", "", false, 0.0f, false, "s.wav"},
        FSoundFileCase{"truncated header", TestSounds::SineWav(0.25).substr(0, 30), "", false, 0.0f, false, "s.wav"},
        FSoundFileCase{"no samples", TestSounds::SineWav(0.0), "", false, 0.0f, false, "s.wav"}),
    [](const testing::TestParamInfo<FSoundFileCase>& Info)
    {
	    // GoogleTest allows only letters, digits and underscores in these names, so "bad settings"
	    // becomes "bad_settings"; labels must stay distinct after this.
	    std::string Name = Info.param.Label;
	    for (char& C : Name)
	    {
		    C = std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
	    }
	    return Name;
    });

TEST(SoundWave, OggVorbisDecodes)
{
	USoundWave* Wave = USoundWave::LoadFromFile(TestSounds::OggFixture(), "tone");
	ASSERT_NE(Wave, nullptr);
	// Unlike the WAV rows, the fixture has two channels, which are kept on decoding.
	EXPECT_EQ(Wave->GetNumChannels(), 2);
	EXPECT_EQ(Wave->GetSampleRate(), 8000);
	EXPECT_NEAR(Wave->GetDuration(), 0.5, 1e-3);
	EXPECT_FALSE(Wave->IsLooping());
}

TEST(SoundWave, MissingFileIsNull)
{
	FLogCapture Log;
	EXPECT_EQ(USoundWave::LoadFromFile("/nonexistent/folder/s.wav", "s"), nullptr);
	EXPECT_TRUE(Log.AnyLineContains("/nonexistent/folder/s.wav"));
}
} // namespace
