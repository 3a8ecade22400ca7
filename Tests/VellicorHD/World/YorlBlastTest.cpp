/*
 * Checks how a blast plans its fire and smoke puffs and how they move, swell, colour and vanish as
 * it ages. The fixture gives each test a fresh playing world; SpawnBlast seeds the C random
 * generator and spawns a blast, and TickTo then advances the world to a chosen age, at which the
 * tests read the puffs' components and materials. Ages must be visited in rising order, since a
 * tick only moves forward. Two tests need no blast: they call PlanPuff with scripted draws to pin
 * down single results.
 */
#include "World/YorlBlast.h"

#include "../../Engine/Core/TemporaryProject.h"
#include "MaterialInstanceDynamic.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using FPuff = AYorlBlast::FPuff;

// A playing world over the shipped content (the sphere and the city material).
class YorlBlastTest : public testing::Test
{
protected:
	void SetUp() override
	{
		World = NewObject<UWorld>();
		World->BeginPlay();
	}

	void TearDown() override
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}

	// A blast of Scale whose draws follow from Seed, spawned as a spawner sets Scale: before it begins play.
	AYorlBlast* SpawnBlast(unsigned Seed, float Scale = 1.f)
	{
		// Seeding right before the spawn gives two blasts of one seed the same draws, whatever was
		// drawn earlier.
		std::srand(Seed);
		const FTransform Place(FVector(500.0, 0.0, 100.0));
		AYorlBlast* Blast = World->SpawnActorDeferred<AYorlBlast>(nullptr, Place);
		Blast->Scale = Scale;
		Blast->FinishSpawning(Place);
		return Blast;
	}

	// Ticks the world until Blast's age is Age.
	void TickTo(const AYorlBlast* Blast, float Age) { World->Tick(Age - Blast->Age); }

	// A missing parameter fails the test but still returns the default colour, so the remaining
	// checks run.
	static FLinearColor ColourOf(const FPuff& Puff)
	{
		FLinearColor Colour;
		EXPECT_TRUE(Puff.Mat->GetVectorParameterValue("BaseColorFactor", Colour));
		return Colour;
	}

	static float GlowOf(const FPuff& Puff)
	{
		float Glow = 0.f;
		EXPECT_TRUE(Puff.Mat->GetScalarParameterValue("Glow", Glow));
		return Glow;
	}

	static float ScaleOf(const FPuff& Puff) { return static_cast<float>(Puff.Comp->GetRelativeScale3D().X); }

	// As a member it is built before SetUp and destroyed after TearDown, so the content is there
	// for the world's whole life.
	const FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	UWorld* World = nullptr;
};

// Draws handed out in order, then Rest for ever.
TFunction<float()> Scripted(const std::vector<float>& Script, float Rest)
{
	// The lambda owns a copy of the script, and mutable lets it use that copy up: {1, 0.5} with
	// Rest 0 yields 1, 0.5, 0, 0 and so on.
	return [Queue = std::deque<float>(Script.begin(), Script.end()), Rest]() mutable
	{
		if (Queue.empty())
		{
			return Rest;
		}
		const float U = Queue.front();
		Queue.pop_front();
		return U;
	};
}

TEST_F(YorlBlastTest, ABlastIsTwentyTwoFirePuffsThenTwentySixOfSmokeEachWithItsOwnMaterial)
{
	const AYorlBlast* Blast = SpawnBlast(1);
	ASSERT_EQ(Blast->Puffs.Num(), 48);
	TSet<const UObject*> Seen;
	for (int32 Index = 0; Index < 48; ++Index)
	{
		SCOPED_TRACE(Index);
		const FPuff& Puff = Blast->Puffs[Index];
		EXPECT_EQ(Puff.bSmoke, Index >= 22);
		ASSERT_NE(Puff.Comp, nullptr);
		ASSERT_NE(Puff.Mat, nullptr);
		EXPECT_EQ(Puff.Comp->GetStaticMesh()->GetPathName(), "/Engine/BasicShapes/Sphere.Sphere");
		EXPECT_EQ(Puff.Comp->GetAttachParent(), Blast->GetRootComponent());
		EXPECT_EQ(Puff.Comp->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
		EXPECT_EQ(Puff.Comp->CastShadow, Puff.bSmoke);
		EXPECT_EQ(Puff.Comp->GetMaterial(0), Puff.Mat);
		EXPECT_EQ(Puff.Mat->GetParent()->GetPathName(), "/Game/Look/M_YorlCity.M_YorlCity");
		EXPECT_FLOAT_EQ(ScaleOf(Puff), 0.01f);
		Seen.Add(Puff.Comp);
		Seen.Add(Puff.Mat);
	}
	// 48 components and 48 materials make 96; any object shared between two puffs would lower the
	// count.
	EXPECT_EQ(Seen.Num(), 96);
	EXPECT_EQ(Blast->GetLifeSpan(), 5.f);
}

TEST_F(YorlBlastTest, ASmallBlastShrinksPlacesSpeedsAndSizesButKeepsTimesAndColours)
{
	// Both blasts use seed 7 and differ in Scale alone, so puffs of the same index can be
	// compared.
	AYorlBlast* Full = SpawnBlast(7);
	AYorlBlast* Small = SpawnBlast(7, 0.06f);
	ASSERT_EQ(Small->Puffs.Num(), 48);
	for (int32 Index = 0; Index < 48; ++Index)
	{
		SCOPED_TRACE(Index);
		const FPuff& Big = Full->Puffs[Index];
		const FPuff& Little = Small->Puffs[Index];
		EXPECT_TRUE(Little.Pos.Equals(Big.Pos * 0.06, 1e-3));
		EXPECT_TRUE(Little.Vel.Equals(Big.Vel * 0.06, 1e-3));
		EXPECT_NEAR(Little.Size, Big.Size * 0.06f, 1e-4);
		EXPECT_EQ(Little.Delay, Big.Delay);
		EXPECT_EQ(Little.Grow, Big.Grow);
		EXPECT_EQ(Little.Life, Big.Life);
	}
	for (const float Age : {0.1f, 0.4f, 1.f, 2.5f})
	{
		// Both blasts live in the same world and were spawned without a tick between them, so
		// advancing Full ages Small equally.
		TickTo(Full, Age);
		for (int32 Index = 0; Index < 48; ++Index)
		{
			SCOPED_TRACE(testing::Message() << Index << " at " << Age);
			const FPuff& Big = Full->Puffs[Index];
			const FPuff& Little = Small->Puffs[Index];
			// Outside its life a puff is not being animated, so its place, colour and glow are not
			// compared.
			if (Age < Big.Delay || Age > Big.Delay + Big.Life)
			{
				continue;
			}
			EXPECT_TRUE(Little.Comp->GetRelativeLocation().Equals(Big.Comp->GetRelativeLocation() * 0.06, 1e-3));
			// The least scale is not shrunk with the blast: a full puff at 0.1 would give 0.006,
			// which is held at 0.01.
			EXPECT_NEAR(ScaleOf(Little), FMath::Max(ScaleOf(Big) * 0.06f, 0.01f), 1e-5);
			EXPECT_EQ(ColourOf(Little), ColourOf(Big));
			EXPECT_EQ(GlowOf(Little), GlowOf(Big));
		}
	}
}

TEST_F(YorlBlastTest, DirectionsAreDrawnInsideTheBallAwayFromItsCentreAndFlattened)
{
	struct FCase
	{
		const char* Name;
		std::vector<float> Draws;
		// The expected direction after flattening, which multiplies Z by 0.6.
		FVector Direction;
	};
	// Each draw U gives 2U - 1.
	const FCase Cases[] = {
	    {"inside at once", {1.f, 0.5f, 0.5f}, FVector(1.0, 0.0, 0.0)},
	    {"a corner outside the ball, then inside", {1.f, 1.f, 1.f, 0.5f, 1.f, 0.5f}, FVector(0.0, 1.0, 0.0)},
	    {"the centre, then straight down", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.f}, FVector(0.0, 0.0, -0.6)},
	    {"never a direction: straight up", {}, FVector(0.0, 0.0, 0.6)},
	};
	// Draws are taken in threes. In the second case 1, 1, 1 gives the corner (1, 1, 1), longer
	// than 1, so it is thrown away and 0.5, 1, 0.5 gives (0, 1, 0). The last case keeps drawing
	// the centre, so the search has to give up and point up.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// With the remaining draws 0.5: reach 65, burst 480 cm/s.
		const FPuff Puff = AYorlBlast::PlanPuff(false, 1.f, Scripted(Case.Draws, 0.5f));
		// For the first case this is (65, 0, 70), and the velocity below is (480, 0, 320): the
		// lift is added after the flattening.
		EXPECT_TRUE(Puff.Pos.Equals(Case.Direction * 65.0 + FVector(0.0, 0.0, 70.0), 1e-4));
		EXPECT_TRUE(Puff.Vel.Equals(Case.Direction * 480.0 + FVector(0.0, 0.0, 320.0), 1e-4));
	}
}

TEST_F(YorlBlastTest, TheExtremeDrawsBoundWhenAPuffIsGone)
{
	struct FCase
	{
		bool bSmoke;
		float Draw;
		float End;
	};
	const FCase Cases[] = {{false, 0.f, 0.55f}, {false, 1.f, 1.22f}, {true, 0.f, 1.95f}, {true, 1.f, 3.9f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << (Case.bSmoke ? "smoke " : "fire ") << Case.Draw);
		// The three scripted draws settle the direction at the first try, leaving the extreme draw
		// for the values that follow.
		const FPuff Puff = AYorlBlast::PlanPuff(Case.bSmoke, 1.f, Scripted({1.f, 0.5f, 0.5f}, Case.Draw));
		EXPECT_NEAR(Puff.Delay + Puff.Life, Case.End, 1e-5);
	}
}

TEST_F(YorlBlastTest, APuffGrowsFromTheLeastScaleAndFadesBackToItBeforeItIsHidden)
{
	struct FCase
	{
		int32 Index;
		// The share of its full size a puff has half way through its life.
		double HalfLifeShare;
	};
	const FCase Cases[] = {{0, 1.0}, {22, 0.95}}; // fire; smoke, swelling from 0.7 to 1.2 of it
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Index);
		// A new blast is needed for each case, because the previous one has already aged past its
		// puff's life.
		AYorlBlast* Blast = SpawnBlast(3);
		const FPuff& Puff = Blast->Puffs[Case.Index];
		TickTo(Blast, Puff.Delay);
		EXPECT_FLOAT_EQ(ScaleOf(Puff), 0.01f);
		TickTo(Blast, Puff.Delay + 0.5f * Puff.Life);
		// The basic sphere has a radius of 50 cm, so Size is a radius in centimetres: a fire puff
		// of Size 100 has scale 2 half way through its life.
		EXPECT_NEAR(ScaleOf(Puff), Puff.Size * Case.HalfLifeShare / 50.0, 1e-4);
		TickTo(Blast, Puff.Delay + 0.9999f * Puff.Life);
		EXPECT_FLOAT_EQ(ScaleOf(Puff), 0.01f);
		EXPECT_FALSE(Puff.Comp->bHiddenInGame);
		TickTo(Blast, Puff.Delay + 1.01f * Puff.Life);
		EXPECT_TRUE(Puff.Comp->bHiddenInGame);
		Blast->Destroy();
	}
}

TEST_F(YorlBlastTest, AfterItsLifeEveryPuffIsHiddenAndTheBlastGoes)
{
	AYorlBlast* Blast = SpawnBlast(11);
	const TWeakObjectPtr<AYorlBlast> Alive(Blast);
	// 40 ticks of 0.1 reach 4 s, past the latest puff end of 3.9 s but short of the 5 s life span.
	for (int32 Frame = 0; Frame < 40; ++Frame)
	{
		World->Tick(0.1f);
	}
	for (const FPuff& Puff : Blast->Puffs)
	{
		EXPECT_TRUE(Puff.Comp->bHiddenInGame);
	}
	EXPECT_TRUE(Alive.IsValid());
	// This brings the age to 5.01 s; the extra hundredth covers rounding in the summed ticks. From
	// here on just the weak pointer may be used.
	World->Tick(1.01f);
	EXPECT_FALSE(Alive.IsValid());
}

TEST_F(YorlBlastTest, TheFireColourRunsOnUnbrokenAtAQuarterOfItsLife)
{
	AYorlBlast* Blast = SpawnBlast(5);
	const FPuff& Puff = Blast->Puffs[0];
	const FLinearColor AtQuarter(1.f, 0.36f, 0.04f, 1.f);
	// The two shares lie just either side of the quarter, so a jump between the colour stretches
	// that meet there would miss the expected values on one side.
	for (const float Share : {0.2499f, 0.2501f})
	{
		SCOPED_TRACE(Share);
		TickTo(Blast, Puff.Delay + Share * Puff.Life);
		const FLinearColor Colour = ColourOf(Puff);
		EXPECT_NEAR(Colour.R, AtQuarter.R, 1e-3f);
		EXPECT_NEAR(Colour.G, AtQuarter.G, 1e-3f);
		EXPECT_NEAR(Colour.B, AtQuarter.B, 1e-3f);
		EXPECT_EQ(Colour.A, 1.f);
		EXPECT_NEAR(GlowOf(Puff), 2.8f, 1e-3f);
	}
}
} // namespace
