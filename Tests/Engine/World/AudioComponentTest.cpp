/*
 * Checks when a sound component plays, by the engine's clock, and what the sound device puts out.
 * The fixture sets the clock by hand through At, so a test can ask IsPlaying just before and at
 * the expected end without waiting. Loudness comes from Measure on the loopback device, which
 * shows whether the device agrees with the component. Clock and device belong to the process, not
 * the fixture, so SetUp puts both in a known state and TearDown gives the real clock back.
 */
#include "AudioComponent.h"

#include "../Audio/LoopbackLoudness.h"
#include "../Audio/TestSounds.h"
#include "PlatformTime.h"
#include "RecordingActor.h"
#include "SoundAttenuation.h"

#include <gtest/gtest.h>

namespace
{
constexpr double StartSeconds = 100.0;

// A playing world on the virtual clock with one actor at the origin, and the process's sound device (a loopback
// device in tests) listening from the origin.
class AudioComponentTest : public WorldTest
{
protected:
	void SetUp() override
	{
		WorldTest::SetUp();
		FPlatformTime::UseVirtualClock(StartSeconds);
		// A failed assertion here keeps the test body from running, so no loudness is measured on
		// another output.
		ASSERT_EQ(Device.GetOutput(), EAudioOutput::Loopback);
		Device.SetListener(FVector::ZeroVector, FQuat::Identity);
		Device.ClearEventLog();
		// Play begins before the tests make components, so an auto-activating one starts as soon
		// as it is registered.
		World->BeginPlay();
		Owner = World->SpawnActor<AActor>();
		USceneComponent* Root = NewObject<USceneComponent>(Owner, nullptr, "Root");
		Root->RegisterComponent();
		// Full volume up to 400 cm, then falling over 7000, so silent from 7400 on.
		Street->Attenuation.AttenuationShapeExtents = FVector(400, 400, 400);
		Street->Attenuation.FalloffDistance = 7000.f;
	}
	void TearDown() override
	{
		WorldTest::TearDown();
		FPlatformTime::UseRealClock();
	}

	static void At(double Seconds) { FPlatformTime::SetVirtualSeconds(StartSeconds + Seconds); }

	// A component on Owner, attached to its root, for Sound; registered unless bRegister is false.
	UAudioComponent* MakeComponent(USoundWave* Sound, bool bAutoActivate = false, bool bRegister = true)
	{
		UAudioComponent* Component = NewObject<UAudioComponent>(Owner);
		Component->AttachToComponent(Owner->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
		Component->SetSound(Sound);
		Component->bAutoActivate = bAutoActivate;
		Component->AttenuationSettings = Street;
		if (bRegister)
		{
			// Registering may start the sound at once, so sound, auto-activation and attenuation
			// are set before it.
			Component->RegisterComponent();
		}
		return Component;
	}

	FAudioDevice& Device = FAudioDevice::Get();
	// Declared ahead of Tone and Loop: members are initialised in this order, and both sounds are
	// made with this folder.
	FTemporaryFolder Folder;
	AActor* Owner = nullptr;
	USoundAttenuation* Street = NewObject<USoundAttenuation>();
	// Loud enough to measure: at the loopback device's own rate.
	USoundWave* Tone = TestSounds::MakeSound(Folder, "tone", 2.0, false, FAudioDevice::LoopbackSampleRate);
	USoundWave* Loop = TestSounds::MakeSound(Folder, "loop", 0.5, true, FAudioDevice::LoopbackSampleRate);
};

TEST_F(AudioComponentTest, PlaysUntilTheRemainingDurationHasPlayedOnTheEngineClock)
{
	struct FCase
	{
		const char* Name;
		float StartTime;
		float Pitch;
		// Seconds after the play when the 2 s sound has finished.
		double End;
	};
	// The end is what is left of the 2 s: 2 - 0.5 = 1.5 from a start time, 2 / 2 = 1 at double
	// pitch. The end itself already counts as finished.
	const FCase Cases[] = {
	    {"from the start", 0.f, 1.f, 2.0},
	    {"from a start time", 0.5f, 1.f, 1.5},
	    {"at double pitch", 0.f, 2.f, 1.0},
	};
	UAudioComponent* Component = MakeComponent(Tone);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		At(0.0);
		Component->SetPitchMultiplier(Case.Pitch);
		Component->Play(Case.StartTime);
		EXPECT_TRUE(Component->IsPlaying());
		At(Case.End - 0.01);
		EXPECT_TRUE(Component->IsPlaying());
		At(Case.End);
		EXPECT_FALSE(Component->IsPlaying());
	}
}

TEST_F(AudioComponentTest, PlayingAgainRestartsTheSound)
{
	UAudioComponent* Component = MakeComponent(Tone);
	Component->Play();
	At(1.5);
	Component->Play();
	// The second play at 1.5 starts the 2 s again, so the end moves from 2.0 to 3.5.
	At(3.49);
	EXPECT_TRUE(Component->IsPlaying());
	At(3.5);
	EXPECT_FALSE(Component->IsPlaying());
}

TEST_F(AudioComponentTest, LoopingSoundPlaysUntilStoppedUnregisteredOrDestroyed)
{
	struct FCase
	{
		const char* Name;
		void (*End)(UAudioComponent&);
	};
	const FCase Cases[] = {
	    {"stopped", [](UAudioComponent& Component) { Component.Stop(); }},
	    {"unregistered", [](UAudioComponent& Component) { Component.UnregisterComponent(); }},
	    {"destroyed", [](UAudioComponent& Component) { Component.DestroyComponent(); }},
	    {"owner destroyed", [](UAudioComponent& Component) { Component.GetOwner()->Destroy(); }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		At(0.0);
		UAudioComponent* Component = MakeComponent(Loop);
		Component->bAllowSpatialization = false;
		Component->Play();
		At(1000.0);
		EXPECT_TRUE(Component->IsPlaying());
		EXPECT_GT(Measure(Device).Total(), 0.1);

		Case.End(*Component);

		EXPECT_FALSE(Component->IsPlaying());
		EXPECT_LT(Measure(Device).Total(), 1e-4) << "the device's voice is stopped too";
		// The last case takes the owner along. MakeComponent needs an owner with a root, so a new
		// pair keeps the loop working whatever the order of the cases.
		if (!IsValid(Owner))
		{
			Owner = World->SpawnActor<AActor>();
			NewObject<USceneComponent>(Owner, nullptr, "Root")->RegisterComponent();
		}
	}
}

TEST_F(AudioComponentTest, AutoActivatedComponentPlaysWhenItBeginsPlayOthersOnlyWhenAsked)
{
	UAudioComponent* Automatic = MakeComponent(Loop, /*bAutoActivate*/ true);
	UAudioComponent* OnRequest = MakeComponent(Loop, /*bAutoActivate*/ false);
	UAudioComponent* Unregistered = MakeComponent(Loop, /*bAutoActivate*/ true, /*bRegister*/ false);
	EXPECT_TRUE(Automatic->IsPlaying());
	EXPECT_FALSE(OnRequest->IsPlaying());
	Unregistered->Play();
	EXPECT_FALSE(Unregistered->IsPlaying()) << "an unregistered component plays nothing";
	OnRequest->Play();
	EXPECT_TRUE(OnRequest->IsPlaying());
	// Taking the sound away also stops what is playing.
	Automatic->SetSound(nullptr);
	EXPECT_FALSE(Automatic->IsPlaying());
	Automatic->Play();
	EXPECT_FALSE(Automatic->IsPlaying()) << "no sound, nothing plays";
}

TEST_F(AudioComponentTest, PlacedSoundFollowsItsOwner)
{
	Owner->SetActorLocation(FVector(20000, 0, 0));
	UAudioComponent* Component = MakeComponent(Loop);
	Component->SetRelativeLocation(FVector(0, 50, 0));
	Component->Play();
	EXPECT_LT(Measure(Device).Total(), 1e-4) << "beyond the falloff";

	// There is no new play here: the sound already running has to take over the new place.
	Owner->SetActorLocation(FVector(100, 0, 0));

	EXPECT_GT(Measure(Device).Total(), 0.1);
	const TArray<FAudioEvent>& Log = Device.GetEventLog();
	// The play was logged although it was silent at that distance. The move adds no event, so the
	// one entry keeps the place where play began.
	ASSERT_EQ(Log.Num(), 1);
	EXPECT_TRUE(Log[0].bPositional);
	EXPECT_EQ(Log[0].Location, FVector(20000, 50, 0));
}

TEST_F(AudioComponentTest, AttenuationAndVolumeApplyToWhatPlays)
{
	struct FCase
	{
		const char* Name;
		double Distance;
		bool bSpatial;
		// Set while the sound plays.
		float Volume;
		// Loudness relative to the sound at full volume next to the listener.
		double Gain;
	};
	// The falloff is linear: 3900 is (3900 - 400) / 7000 = 0.5 of the way, so half the loudness is
	// left. Without spatialization the distance has no effect.
	const FCase Cases[] = {
	    {"inside the inner radius", 400, true, 1.f, 1.0}, {"half way through the falloff", 3900, true, 1.f, 0.5},
	    {"beyond the falloff", 7400, true, 1.f, 0.0},     {"in 2-D, however far", 20000, false, 1.f, 1.0},
	    {"at half volume", 100, true, 0.5f, 0.5},
	};
	Owner->SetActorLocation(FVector(100, 0, 0));
	UAudioComponent* Component = MakeComponent(Loop);
	Component->Play();
	const FLoudness Near = Measure(Device);
	ASSERT_GT(Near.Total(), 0.1);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Owner->SetActorLocation(FVector(Case.Distance, 0, 0));
		// Undoes the volume of the case before, so each play starts at full volume and Case.Volume
		// reaches a sound that is already running.
		Component->SetVolumeMultiplier(1.f);
		Component->bAllowSpatialization = Case.bSpatial;
		Component->Play();
		Component->SetVolumeMultiplier(Case.Volume);
		// Dividing by the near loudness leaves the gain alone, whatever the level of the sound
		// itself.
		EXPECT_NEAR(Measure(Device).Total() / Near.Total(), Case.Gain, 0.03);
	}
}
} // namespace
