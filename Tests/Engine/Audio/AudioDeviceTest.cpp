/*
 * Plays sounds on a loopback audio device and checks voice timing, the event log and the mixed
 * output. Timing tests move a virtual clock and ask whether a voice is still playing, so they need
 * no real waiting and no rendering. Mix tests leave the clock alone and instead render samples,
 * comparing loudness per channel. A play returns a voice number that later calls use, with 0 for a
 * null sound.
 */
#include "AudioDevice.h"

#include "../Core/LogCapture.h"
#include "LoopbackLoudness.h"
#include "PlatformTime.h"
#include "SoundAttenuation.h"
#include "TestSounds.h"
#include "UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
constexpr double StartSeconds = 100.0;

// A loopback device on the virtual clock, with sounds made in a temporary folder.
class AudioDeviceTest : public testing::Test
{
protected:
	AudioDeviceTest() { FPlatformTime::UseVirtualClock(StartSeconds); }
	~AudioDeviceTest() override { FPlatformTime::UseRealClock(); }

	// Sets the time counted from the test's start, not a step forward: At(1.0) then At(1.49) moves
	// the clock by 0.49 s.
	static void At(double Seconds) { FPlatformTime::SetVirtualSeconds(StartSeconds + Seconds); }

	FTemporaryFolder Folder;
	FAudioDevice Device{EAudioOutput::Loopback};
};

struct FTimingCase
{
	float Duration;
	float StartTime;
	float Pitch;
	// Seconds after the play when the sound has finished.
	double End;
};

class AudioDeviceTiming : public AudioDeviceTest, public testing::WithParamInterface<FTimingCase>
{
};

TEST_P(AudioDeviceTiming, PlaysUntilItsRemainingDurationHasPlayed)
{
	const FTimingCase& Case = GetParam();
	USoundWave* Sound = TestSounds::MakeSound(Folder, "tone", Case.Duration);
	ASSERT_NE(Sound, nullptr);

	const uint64 Voice = Device.PlaySound2D(Sound, 1.0f, Case.Pitch, Case.StartTime);

	EXPECT_EQ(Device.IsPlaying(Voice), Case.End > 0.0);
	if (Case.End > 0.0)
	{
		At(Case.End - 0.01);
		EXPECT_TRUE(Device.IsPlaying(Voice));
	}
	// The end itself already counts as finished.
	At(Case.End);
	EXPECT_FALSE(Device.IsPlaying(Voice));
}

// End is (Duration - StartTime) / Pitch: 1.5 s left at pitch 0.5 takes 3 s. A start time past the
// end, 5 s into a 2 s sound, leaves nothing to play.
INSTANTIATE_TEST_SUITE_P(Voices, AudioDeviceTiming,
                         testing::Values(FTimingCase{2.0f, 0.0f, 1.0f, 2.0}, FTimingCase{2.0f, 0.5f, 1.0f, 1.5},
                                         FTimingCase{2.0f, 0.0f, 2.0f, 1.0}, FTimingCase{2.0f, 0.5f, 0.5f, 3.0},
                                         FTimingCase{2.0f, 5.0f, 1.0f, 0.0}));

TEST_F(AudioDeviceTest, PitchChangedMidwayKeepsWhatHasPlayed)
{
	USoundWave* Sound = TestSounds::MakeSound(Folder, "tone", 2.0);
	const uint64 Voice = Device.PlaySound2D(Sound);
	At(1.0);
	// One second of sound is left at this point and takes 0.5 s at pitch 2, so the end is 1.5.
	// Applying the new pitch to the whole sound would end it at 1.0.
	Device.SetPitch(Voice, 2.0f);
	At(1.49);
	EXPECT_TRUE(Device.IsPlaying(Voice));
	At(1.5);
	EXPECT_FALSE(Device.IsPlaying(Voice));
}

TEST_F(AudioDeviceTest, LoopingSoundPlaysUntilStopped)
{
	USoundWave* Sound = TestSounds::MakeSound(Folder, "loop", 0.5, /*bLooping*/ true);
	const uint64 Voice = Device.PlaySoundAtLocation(Sound, FVector(100, 0, 0));
	At(1000.0);
	EXPECT_TRUE(Device.IsPlaying(Voice));
	Device.Stop(Voice);
	EXPECT_FALSE(Device.IsPlaying(Voice));
	Device.Stop(Voice);
	EXPECT_FALSE(Device.IsPlaying(0));
}

TEST_F(AudioDeviceTest, NullSoundPlaysNothing)
{
	EXPECT_EQ(Device.PlaySound2D(nullptr), 0u);
	EXPECT_EQ(Device.PlaySoundAtLocation(nullptr, FVector::ZeroVector), 0u);
	EXPECT_TRUE(Device.GetEventLog().IsEmpty());
}

TEST_F(AudioDeviceTest, EventLogRecordsEveryPlay)
{
	USoundWave* Cash = TestSounds::MakeSound(Folder, "sfx_cash", 0.25);
	USoundWave* Shot = TestSounds::MakeSound(Folder, "sfx_pistol", 0.25);
	Device.PlaySound2D(Cash, 0.8f, 1.2f);
	At(2.5);
	Device.PlaySoundAtLocation(Shot, FVector(10, 20, 30), 0.5f, 0.9f);

	const TArray<FAudioEvent>& Log = Device.GetEventLog();
	ASSERT_EQ(Log.Num(), 2);
	EXPECT_EQ(Log[0].SoundName, "sfx_cash");
	EXPECT_FALSE(Log[0].bPositional);
	EXPECT_EQ(Log[0].Location, FVector::ZeroVector);
	EXPECT_FLOAT_EQ(Log[0].Volume, 0.8f);
	EXPECT_FLOAT_EQ(Log[0].Pitch, 1.2f);
	EXPECT_DOUBLE_EQ(Log[0].Time, StartSeconds);
	EXPECT_EQ(Log[1].SoundName, "sfx_pistol");
	EXPECT_TRUE(Log[1].bPositional);
	EXPECT_EQ(Log[1].Location, FVector(10, 20, 30));
	EXPECT_FLOAT_EQ(Log[1].Volume, 0.5f);
	EXPECT_FLOAT_EQ(Log[1].Pitch, 0.9f);
	EXPECT_DOUBLE_EQ(Log[1].Time, StartSeconds + 2.5);

	Device.ClearEventLog();
	EXPECT_TRUE(Device.GetEventLog().IsEmpty());
}

TEST_F(AudioDeviceTest, ManyPlaysKeepTheirTimingAndTheLatestEvents)
{
	USoundWave* Sound = TestSounds::MakeSound(Folder, "step", 1.0);
	FLogCapture Quiet;
	// Each play has its own pitch, so the log shows which events were kept. Five more than it can
	// hold drop plays 0 to 4, leaving play 5 with pitch 1.005 as the oldest.
	const int32 Plays = FAudioDevice::MaxLoggedEvents + 5;
	TArray<uint64> Voices;
	for (int32 Play = 0; Play < Plays; ++Play)
	{
		Voices.Add(Device.PlaySound2D(Sound, 1.0f, 1.0f + Play * 0.001f));
	}
	// More voices than OpenAL has sources: the last are timed all the same.
	EXPECT_TRUE(Device.IsPlaying(Voices.Last()));
	ASSERT_EQ(Device.GetEventLog().Num(), FAudioDevice::MaxLoggedEvents);
	EXPECT_FLOAT_EQ(Device.GetEventLog()[0].Pitch, 1.005f);
	At(2.0);
	EXPECT_FALSE(Device.IsPlaying(Voices.Last()));
}

class AudioDeviceMix : public AudioDeviceTest
{
protected:
	FLoudness PlayAt(const FVector& Location)
	{
		// The voice is stopped after measuring so that the next call hears its own sound alone.
		const uint64 Voice = Device.PlaySoundAtLocation(Tone, Location, 1.0f, 1.0f, 0.0f, Street);
		const FLoudness Loudness = Measure(Device);
		Device.Stop(Voice);
		return Loudness;
	}

	// Folder belongs to the base class and so exists when these initialisers run.
	USoundWave* Tone = TestSounds::MakeSound(Folder, "tone", 1.0, false, FAudioDevice::LoopbackSampleRate);
	USoundAttenuation* Street = []
	{
		USoundAttenuation* Made = NewObject<USoundAttenuation>();
		// Full volume reaches 400 cm from the source, and the fade over the next 7000 cm ends in
		// silence at 7400 cm.
		Made->Attenuation.AttenuationShapeExtents = FVector(400, 400, 400);
		Made->Attenuation.FalloffDistance = 7000.0f;
		return Made;
	}();
};

TEST_F(AudioDeviceMix, PositionalSoundFadesFromInnerRadiusToFalloff)
{
	struct FCase
	{
		double Distance;
		double Gain;
	};
	const FLoudness Near = PlayAt(FVector(100, 0, 0));
	ASSERT_GT(Near.Total(), 0.05);
	// Gain falls in a straight line, 1 - (Distance - 400) / 7000: at 5650 cm that is 1 - 0.75 =
	// 0.25.
	for (const FCase& Case :
	     {FCase{400, 1.0}, FCase{3900, 0.5}, FCase{5650, 0.25}, FCase{7400, 0.0}, FCase{20000, 0.0}})
	{
		EXPECT_NEAR(PlayAt(FVector(Case.Distance, 0, 0)).Total() / Near.Total(), Case.Gain, 0.03)
		    << "at " << Case.Distance << " cm";
	}
}

TEST_F(AudioDeviceMix, ListenerPlaceAndFacingDecideTheSide)
{
	// With +X forward, +Y is to the right; a half turn about the vertical swaps the sides.
	const FVector RightOfOrigin(0, 1000, 0);
	Device.SetListener(FVector::ZeroVector, FQuat::Identity);
	const FLoudness Facing = PlayAt(RightOfOrigin);
	EXPECT_GT(Facing.Right, 2.0 * Facing.Left);

	Device.SetListener(FVector::ZeroVector, FQuat(FVector::UpVector, M_PI));
	const FLoudness TurnedAround = PlayAt(RightOfOrigin);
	EXPECT_GT(TurnedAround.Left, 2.0 * TurnedAround.Right);

	Device.SetListener(FVector(0, 8000, 0), FQuat::Identity);
	// The source is 8000 cm from the origin, beyond the fade, so it is heard only if the
	// listener's move took effect.
	EXPECT_GT(PlayAt(FVector(0, 8000, 0)).Total(), 0.5 * Facing.Total());
}

TEST_F(AudioDeviceMix, StereoSoundIsHeardWherePlacedAndIn2D)
{
	// OpenAL does not place stereo buffers in space, so the device must handle a placed stereo
	// sound differently from a 2D one.
	USoundWave* Stereo = USoundWave::LoadFromFile(TestSounds::OggFixture(), "stereo");
	ASSERT_NE(Stereo, nullptr);
	// The listener is where the device starts it: at the origin, facing +X.
	const uint64 Placed = Device.PlaySoundAtLocation(Stereo, FVector(0, 1000, 0), 1.0f, 1.0f, 0.0f, Street);
	const FLoudness Right = Measure(Device);
	Device.Stop(Placed);
	EXPECT_GT(Right.Right, 2.0 * Right.Left);
	Device.PlaySound2D(Stereo);
	const FLoudness Flat = Measure(Device);
	EXPECT_GT(Flat.Total(), 0.05);
	EXPECT_NEAR(Flat.Left, Flat.Right, 0.01);
}

TEST_F(AudioDeviceMix, TwoDimensionalSoundIgnoresTheListener)
{
	const uint64 Voice = Device.PlaySound2D(Tone);
	const FLoudness Here = Measure(Device);
	// Left playing, this voice would add to the second measurement.
	Device.Stop(Voice);
	Device.SetListener(FVector(50000, 0, 0), FQuat(FVector::UpVector, 1.0));
	Device.PlaySound2D(Tone);
	const FLoudness Away = Measure(Device);
	ASSERT_GT(Here.Total(), 0.05);
	EXPECT_NEAR(Away.Total(), Here.Total(), 0.01);
	EXPECT_NEAR(Here.Left, Here.Right, 0.01);
}
} // namespace
