#include "YorlCarFixture.h"

#include "AudioComponent.h"
#include "Game/YorlAudio.h"
#include "SoundBase.h"

namespace
{
// The shipped radio tracks last 32 s, so a track started at a random point short of its last 30 s ends 30 to 32 s
// after it starts.
constexpr double TrackEndsAfterAtLeast = 30.0;
constexpr double TrackEndsAfterAtMost = 32.0;

// A vehicle with its engine running, as possession leaves it. The radio's station is one value for the run: each
// test starts on the first and leaves it there.
class YorlCarSoundTest : public FYorlCarFixture
{
protected:
	void SetUp() override
	{
		FYorlCarFixture::SetUp();
		YorlAudio::Station = 0;
	}

	void TearDown() override
	{
		YorlAudio::Station = 0;
		FYorlCarFixture::TearDown();
	}

	AYorlCar* Running(int32 Kind = 0)
	{
		AYorlCar* Car = SpawnVehicle(FVector(0.0, 0.0, SlabTop + 200.0), Kind);
		Car->EngineSnd = YorlAudio::Loop(Car, Kind == 0 ? "sfx_engine" : "sfx_rotor", 0.45f, false);
		Car->EngineSnd->Play();
		return Car;
	}

	// The name of the radio's current track; empty when none plays.
	static FString PlayingTrack(const AYorlCar* Car)
	{
		const bool bPlaying = Car->RadioSnd && Car->RadioSnd->IsPlaying() && Car->RadioSnd->Sound.IsValid();
		return bPlaying ? Car->RadioSnd->Sound->GetName() : FString();
	}

	FString LastFeedLine() const { return Game->FeedLines.IsEmpty() ? FString() : Game->FeedLines.Last().Value; }
};

TEST_F(YorlCarSoundTest, TheEnginePitchAndVolumeFollowTheSpeed)
{
	struct FCase
	{
		int32 Kind;
		// Of the top speed, 2750 cm/s.
		float SpeedShare;
		double Throttle;
		float Pitch;
		float Volume;
	};
	// A car at rest and at top speed, with and without throttle; at the top of first gear and just after the
	// change; reversing; beyond the 1.2 times the top speed that counts. Then a helicopter and a plane.
	const FCase Cases[] = {
	    {0, 0.f, 0.0, 0.55f, 0.3f},     {0, 0.f, 1.0, 0.63f, 0.3f},     {0, 1.f, 0.0, 1.15f, 0.65f},
	    {0, 1.f, 1.0, 1.23f, 0.65f},    {0, 0.24f, 0.0, 1.03f, 0.384f}, {0, 0.26f, 0.0, 0.72f, 0.391f},
	    {0, -0.5f, 0.0, 0.85f, 0.475f}, {0, 1.5f, 0.0, 1.55f, 0.72f},   {1, 0.5f, 1.0, 1.05f, 0.475f},
	    {2, 1.f, 0.0, 1.3f, 0.65f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Kind << " " << Case.SpeedShare << " " << Case.Throttle);
		AYorlCar* Car = Running(Case.Kind);
		Car->Speed = Case.SpeedShare * 440.f * 6.25f;
		Car->DriveInput = FVector2D(0.0, Case.Throttle);
		Car->TickSound();
		EXPECT_NEAR(Car->EngineSnd->PitchMultiplier, Case.Pitch, 1e-4);
		EXPECT_NEAR(Car->EngineSnd->VolumeMultiplier, Case.Volume, 1e-4);

		// A stopped engine is left alone.
		Car->EngineSnd->Stop();
		Car->Speed = 0.f;
		Car->TickSound();
		EXPECT_NEAR(Car->EngineSnd->PitchMultiplier, Case.Pitch, 1e-4);
		Car->Destroy();
	}
}

TEST_F(YorlCarSoundTest, TheRadioStepsThroughTheStationsAndOff)
{
	AYorlCar* Car = Running();
	YorlAudio::Station = 5;
	Car->NextStation();
	EXPECT_EQ(YorlAudio::Station, 6);
	EXPECT_EQ(LastFeedLine(), "RADIO  GHOUL 666");
	EXPECT_TRUE(PlayingTrack(Car).StartsWith("ghoul_666_")) << *PlayingTrack(Car);

	Car->NextStation();
	EXPECT_EQ(YorlAudio::Station, -1);
	EXPECT_EQ(LastFeedLine(), "RADIO OFF");
	EXPECT_EQ(PlayingTrack(Car), "");

	Car->NextStation();
	EXPECT_EQ(YorlAudio::Station, 0);
	EXPECT_EQ(LastFeedLine(), "RADIO  LANTERN FM");
	EXPECT_TRUE(PlayingTrack(Car).StartsWith("lantern_fm_")) << *PlayingTrack(Car);

	// The next vehicle plays the station last chosen.
	AYorlCar* Next = Running();
	Next->PlayRadio();
	EXPECT_TRUE(PlayingTrack(Next).StartsWith("lantern_fm_")) << *PlayingTrack(Next);
}

TEST_F(YorlCarSoundTest, ATrackThatEndsIsFollowedByAnotherFromARandomPoint)
{
	YorlAudio::Station = 2;
	AYorlCar* Car = Running();
	Car->PlayRadio();
	for (int32 Track = 0; Track < 4; ++Track)
	{
		SCOPED_TRACE(Track);
		FPlatformTime::AdvanceVirtualClock(TrackEndsAfterAtLeast - 0.1);
		Car->TickSound();
		const FString Playing = PlayingTrack(Car);
		EXPECT_TRUE(Playing.StartsWith("neon_wake_")) << *Playing;
		FPlatformTime::AdvanceVirtualClock(TrackEndsAfterAtMost - TrackEndsAfterAtLeast + 0.2);
		EXPECT_EQ(PlayingTrack(Car), "");
		Car->TickSound();
		EXPECT_TRUE(PlayingTrack(Car).StartsWith("neon_wake_")) << *PlayingTrack(Car);
	}

	// A parked vehicle, its engine off, does not start another.
	Car->EngineSnd->Stop();
	FPlatformTime::AdvanceVirtualClock(TrackEndsAfterAtMost + 0.1);
	Car->TickSound();
	EXPECT_EQ(PlayingTrack(Car), "");
}
} // namespace
