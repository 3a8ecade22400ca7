/*
 * Runs camera fades from a table: a fresh camera manager per case starts a fade, is sampled
 * between updates of 0.25 s, and must give exactly the expected series.
 */
#include "PlayerCameraManager.h"

#include "TestProject.h"
#include "World.h"

#include <gtest/gtest.h>

namespace
{
using PlayerCameraManagerTest = TestProject;

TEST_F(PlayerCameraManagerTest, FadeRunsLinearlyOverWorldTimeAndHoldsOrEnds)
{
	struct FCase
	{
		const char* Name;
		float From, To, Duration;
		// Whether the last value stays once the duration is over; otherwise the amount drops back
		// to 0.
		bool bHold;
		// The alpha after each update of 0.25 s, the first one before any update.
		TArray<float> Alphas;
	};
	// In the third case 0.25 s is half of 0.5 s, giving 0.25; the next update reaches 0.5, and the
	// one after it ends the fade at 0. These values are exact in binary, so plain equality works.
	const FCase Cases[] = {
	    {"fade out and hold", 0.f, 1.f, 1.f, true, {0.f, 0.25f, 0.5f, 0.75f, 1.f, 1.f, 1.f}},
	    {"fade in, then gone", 1.f, 0.f, 0.5f, false, {1.f, 0.5f, 0.f, 0.f}},
	    {"to half without holding ends", 0.f, 0.5f, 0.5f, false, {0.f, 0.25f, 0.5f, 0.f, 0.f}},
	    {"no duration jumps", 0.f, 1.f, 0.f, true, {1.f, 1.f}},
	};
	UWorld* World = Engine->LoadMap("Empty");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		APlayerCameraManager* Camera = World->SpawnActor<APlayerCameraManager>(StaticClass<APlayerCameraManager>());
		EXPECT_EQ(Camera->GetFadeAmount(), 0.f) << "no fade before one starts";
		Camera->StartCameraFade(Case.From, Case.To, Case.Duration, FLinearColor::Red, false, Case.bHold);
		TArray<float> Seen;
		for (int32 Update = 0; Update < Case.Alphas.Num(); ++Update)
		{
			Seen.Add(Camera->GetFadeAmount());
			Camera->UpdateCamera(0.25f);
		}
		EXPECT_EQ(Seen, Case.Alphas);
		EXPECT_EQ(Camera->GetFadeColor(), FLinearColor::Red);
	}
}
} // namespace
