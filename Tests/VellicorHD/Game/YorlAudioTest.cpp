/*
 * Plays generated tones through YorlAudio and checks them in two ways: by the device's event log,
 * which tells what was started and with which settings, and by measured loudness, which tells what
 * a listener at the origin would hear. The fixture supplies the project folder, world, owner actor
 * and virtual clock, and each test writes its sound files before it expects them to be found. The
 * station list needs none of this and is tested without the fixture.
 */
#include "Game/YorlAudio.h"
#include "../../Engine/Audio/LoopbackLoudness.h"
#include "../../Engine/Audio/TestSounds.h"
#include "../../Engine/Core/LogCapture.h"
#include "Actor.h"
#include "AudioComponent.h"
#include "Paths.h"
#include "PlatformTime.h"
#include "SceneComponent.h"
#include "SoundAttenuation.h"
#include "World.h"

#include <gtest/gtest.h>

namespace
{
// A project of its own whose sounds the tests write under Content/Audio, a playing world with one actor at the
// origin, and the process's sound device (a loopback device in tests) listening from the origin, on the virtual
// clock. The sound caches live for the run, so each test uses sound names of its own.
class YorlAudioTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FPaths::SetProjectDir(FString(Project.Path()));
		// Later than every sound of the tests before has ended, so the device lets those go at the next play.
		static double TestStart = 0.0;
		// The static keeps growing over the run: the first test starts at 1000 s, the second at
		// 2000 s.
		TestStart += 1000.0;
		FPlatformTime::UseVirtualClock(TestStart);
		ASSERT_EQ(Device.GetOutput(), EAudioOutput::Loopback);
		Device.SetListener(FVector::ZeroVector, FQuat::Identity);
		// The device is shared by the whole process, so events of earlier tests would otherwise be
		// counted in this one.
		Device.ClearEventLog();
		World = NewObject<UWorld>();
		World->BeginPlay();
		Owner = World->SpawnActor<AActor>();
		// Gives the owner a root component, which Loop attaches its component to and which carries
		// the actor's location.
		NewObject<USceneComponent>(Owner, nullptr, "Root")->RegisterComponent();
	}
	void TearDown() override
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
		// The clock and project directory are global, so both are put back for tests outside this
		// fixture.
		FPlatformTime::UseRealClock();
		FPaths::SetProjectDir(FString());
	}

	// Writes Content/Audio/<Name>.wav: a tone of Seconds at the loopback device's rate.
	void WriteSound(const std::string& Name, double Seconds = 1.0, bool bLooping = false) const
	{
		Project.Write("Content/Audio/" + Name + ".wav",
		              TestSounds::SineWav(Seconds, 0.5, FAudioDevice::LoopbackSampleRate));
		if (bLooping)
		{
			// Looping is set by a settings file beside the wav, not by the wav itself.
			Project.Write("Content/Audio/" + Name + ".sound.json", R"({"looping": true})");
		}
	}

	FTemporaryFolder Project;
	FAudioDevice& Device = FAudioDevice::Get();
	UWorld* World = nullptr;
	AActor* Owner = nullptr;
};

TEST(YorlAudio, StationsInTuningOrder)
{
	const char* const Expected[][2] = {
	    {"lantern_fm", "LANTERN FM"}, {"harbor_soul", "HARBOR SOUL"}, {"neon_wake", "NEON WAKE"},
	    {"tidewater", "TIDEWATER"},   {"yard_radio", "YARD RADIO"},   {"wildwood", "WILDWOOD"},
	    {"ghoul_666", "GHOUL 666"},
	};
	const TArray<YorlAudio::FStation>& Stations = YorlAudio::Stations();
	ASSERT_EQ(Stations.Num(), 7);
	for (int32 Index = 0; Index < Stations.Num(); ++Index)
	{
		EXPECT_STREQ(*Stations[Index].Id, Expected[Index][0]);
		EXPECT_STREQ(*Stations[Index].Label, Expected[Index][1]);
	}
	// Comparing addresses shows that each call returns the same array, not a new copy.
	EXPECT_EQ(&YorlAudio::Stations(), &Stations);
}

TEST_F(YorlAudioTest, GetFindsSoundsAndRadioTracksByName)
{
	struct FCase
	{
		const char* Name;
		// The file under Content/Audio, without extension.
		const char* File;
		const char* ObjectName;
	};
	// The object takes the last part of the name, without its folder.
	const FCase Cases[] = {
	    {"sfx_get", "sfx_get", "sfx_get"},
	    {"Radio/get_fm_1", "Radio/get_fm_1", "get_fm_1"},
	    {"radio/get_fm_2", "radio/get_fm_2", "get_fm_2"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		WriteSound(Case.File);
		USoundBase* Sound = YorlAudio::Get(Case.Name);
		ASSERT_NE(Sound, nullptr);
		EXPECT_EQ(Sound->GetName(), Case.ObjectName);
		EXPECT_EQ(YorlAudio::Get(FString(Case.Name).ToUpper()), Sound) << "names ignore case";
	}
}

TEST_F(YorlAudioTest, MissingSoundIsNullQuietlyAndLookedForAgain)
{
	FLogCapture Log;
	EXPECT_EQ(YorlAudio::Get("sfx_late"), nullptr);
	EXPECT_EQ(YorlAudio::Get("sfx_late"), nullptr);
	EXPECT_TRUE(Log.Lines.IsEmpty());
	YorlAudio::Play2D(Owner, "sfx_late", 1.f, 1.f);
	YorlAudio::PlayAt(Owner, "sfx_late", FVector::ZeroVector, 1.f, 1.f);
	EXPECT_EQ(YorlAudio::Loop(Owner, "sfx_late", 1.f, true), nullptr);
	EXPECT_TRUE(Device.GetEventLog().IsEmpty());

	WriteSound("sfx_late");

	// Unlike a miss in YorlAssets::Load, a missing sound isn't remembered, so a file written later
	// is found.
	EXPECT_NE(YorlAudio::Get("sfx_late"), nullptr);
}

TEST_F(YorlAudioTest, CollectedSoundIsLoadedAfresh)
{
	WriteSound("sfx_collected");
	USoundBase* First = YorlAudio::Get("sfx_collected");
	ASSERT_NE(First, nullptr);
	// Collects the sound behind the cache's back. The next Get must notice that its object is gone
	// and not hand out a stale pointer.
	First->MarkAsGarbage();
	CollectGarbage();

	USoundBase* Second = YorlAudio::Get("sfx_collected");

	ASSERT_NE(Second, nullptr);
	EXPECT_TRUE(IsValid(Second));
}

TEST_F(YorlAudioTest, Play2DAndPlayAtPlayFromTheStart)
{
	WriteSound("sfx_plays", 0.5);
	YorlAudio::Play2D(Owner, "sfx_plays", 0.8f, 1.2f);
	YorlAudio::PlayAt(Owner, "sfx_plays", FVector(10, 20, 30), 0.5f, 0.9f);
	YorlAudio::Play2D(nullptr, "sfx_plays", 1.f, 1.f);

	const TArray<FAudioEvent>& Log = Device.GetEventLog();
	ASSERT_EQ(Log.Num(), 2) << "nothing plays without a world";
	EXPECT_FALSE(Log[0].bPositional);
	EXPECT_FLOAT_EQ(Log[0].Volume, 0.8f);
	EXPECT_FLOAT_EQ(Log[0].Pitch, 1.2f);
	EXPECT_TRUE(Log[1].bPositional);
	EXPECT_EQ(Log[1].Location, FVector(10, 20, 30));
	EXPECT_FLOAT_EQ(Log[1].Volume, 0.5f);
	EXPECT_FLOAT_EQ(Log[1].Pitch, 0.9f);
}

TEST_F(YorlAudioTest, PlayAtFadesWithTheStreetAttenuation)
{
	WriteSound("sfx_street", 1.0);
	struct FCase
	{
		double Distance;
		double Gain;
	};
	double Near = 0.0;
	// The gains fit full volume up to 400 and a straight fall to silence at 7400: at 3900, (7400 -
	// 3900) / 7000 = 0.5.
	for (const FCase& Case : {FCase{100, 1.0}, FCase{400, 1.0}, FCase{3900, 0.5}, FCase{7400, 0.0}})
	{
		SCOPED_TRACE(Case.Distance);
		// The sound before has finished, so it is let go when this one starts.
		FPlatformTime::AdvanceVirtualClock(2.0);
		YorlAudio::PlayAt(Owner, "sfx_street", FVector(Case.Distance, 0, 0), 1.f, 1.f);
		const double Loudness = Measure(Device).Total();
		// Keeps the loudness of the first case as the reference, so the nearest distance has to
		// come first.
		Near = Near > 0.0 ? Near : Loudness;
		ASSERT_GT(Near, 0.1);
		EXPECT_NEAR(Loudness / Near, Case.Gain, 0.03);
	}
}

TEST_F(YorlAudioTest, LoopMakesAStoppedComponentOnTheOwner)
{
	WriteSound("sfx_hum", 0.5, /*bLooping*/ true);
	EXPECT_EQ(YorlAudio::Loop(nullptr, "sfx_hum", 1.f, true), nullptr);

	struct FCase
	{
		bool bSpatial;
		// Loudness with the owner 3900 cm away, relative to next to the listener.
		double FarGain;
	};
	for (const FCase& Case : {FCase{true, 0.5}, FCase{false, 1.0}})
	{
		SCOPED_TRACE(Case.bSpatial ? "spatial" : "not spatial");
		// The case before left the owner at 3900, so it is brought close again before the
		// reference is measured.
		Owner->SetActorLocation(FVector(100, 0, 0));
		UAudioComponent* Hum = YorlAudio::Loop(Owner, "sfx_hum", 0.5f, Case.bSpatial);

		ASSERT_NE(Hum, nullptr);
		EXPECT_EQ(Hum->GetOwner(), Owner);
		EXPECT_EQ(Hum->GetAttachParent(), Owner->GetRootComponent());
		EXPECT_TRUE(Hum->IsRegistered());
		EXPECT_FALSE(Hum->bAutoActivate);
		EXPECT_FALSE(Hum->IsPlaying());
		EXPECT_EQ(Hum->AttenuationSettings.IsValid(), Case.bSpatial);

		Hum->Play();
		const double Near = Measure(Device).Total();
		ASSERT_GT(Near, 0.05);
		// Moves the owner, not the component: the sound has to follow through its attachment.
		Owner->SetActorLocation(FVector(3900, 0, 0));
		EXPECT_NEAR(Measure(Device).Total() / Near, Case.FarGain, 0.03);
		Hum->SetVolumeMultiplier(1.f);
		// Going from volume 0.5 to 1 doubles the loudness, so the spatial case is back at 2.0 *
		// 0.5 = 1.0 and the other reaches 2.0. The tolerance doubles too.
		EXPECT_NEAR(Measure(Device).Total() / Near, 2.0 * Case.FarGain, 0.06) << "it was made at volume 0.5";
		// Otherwise this loop would still be playing when the next case is measured.
		Hum->DestroyComponent();
	}
}
} // namespace
