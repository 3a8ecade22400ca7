/*
 * Checks the signals actor against the pole plan, the terrain and the road signal rules. The
 * fixture builds the terrain and then the signals for one small mirrored city, and the tests
 * compare instance transforms with the actor's own lamp list. Lamps are drawn only from the first
 * tick on, so the tests step the world before they look at lit and unlit sets. The expected state
 * of a lamp comes from the signal function at the current platform time.
 */
#include "City/YorlSignals.h"
#include "City/YorlRoads.h"
#include "City/YorlSignalsPlan.h"
#include "City/YorlTerrain.h"
#include "HierarchicalInstancedStaticMeshComponent.h"
#include "PlatformTime.h"
#include "YorlCityWorldTest.h"
#include "YorlTileArt.h"

namespace
{
// Three colours for each of two directions; the lamp list keeps a pole's six lamps together, so
// index / 6 is the pole.
constexpr int32 LampsPerPole = 6;

// Two crossings on one road, close enough that they share poles, with different phases.
FYorlCity FixtureCity()
{
	FYorlCity City = YorlTileArt::MakeCity("signalton", {
	                                                        "sss#ssss#sss",
	                                                        "sss#ssss#sss",
	                                                        "sss#ssss#sss",
	                                                        "############",
	                                                        "sss#ssss#sss",
	                                                        "sss#ssss#sss",
	                                                        "sss#ssss#sss",
	                                                    });
	// The boxes put poles at x = 500 and 900 for the first crossing and would put them at 1500 and
	// 1900 for the second. The gap from 900 to 1500 is 6 m, so the second crossing goes without
	// its west poles and the plan has 4 + 2 = 6.
	for (const auto& [X, Phase] : {std::pair{3, 0.f}, std::pair{8, 7.f}})
	{
		FYorlCity::FJunction Junction;
		Junction.MinX = Junction.MaxX = X;
		Junction.MinY = Junction.MaxY = 3;
		Junction.Phase = Phase;
		// Add returns the junction's index, so tile (3, 3), entry 39, refers to junction 0 and
		// tile (8, 3), entry 44, to junction 1.
		City.JunctionOf[3 * City.W + X] = static_cast<int16>(City.Junctions.Add(Junction));
	}
	return City;
}

class YorlSignalsTest : public FYorlCityWorldTest
{
protected:
	void SetUp() override
	{
		FYorlCityWorldTest::SetUp();
		City = &UseCity(FixtureCity());
		Terrain = World->SpawnActor<AYorlTerrain>();
		// The terrain is built before the signals because the poles are expected to stand on its
		// surface.
		Terrain->Build("signalton", Sy, BaseHeight);
		Signals = World->SpawnActor<AYorlSignals>();
		Signals->Build("signalton", Sy);
	}

	int32 DrawnLamps() const
	{
		int32 Count = 0;
		for (const UHierarchicalInstancedStaticMeshComponent* Set : Signals->Lit)
		{
			Count += Set->GetInstanceCount();
		}
		return Count;
	}

	// Checks that every lamp is drawn, in order, in the set its state gives, and that each pole shows exactly one
	// lit lamp per direction, never green both ways.
	void ExpectLampsShowTheSignals(double Now) const
	{
		// Next counts the lamps met so far per set; that count is the instance index the next lamp
		// of the set must have.
		TArray<int32> Next;
		Next.Init(0, Signals->Lit.Num());
		TArray<int32> LitLamps;
		for (int32 Index = 0; Index < Signals->Lamps.Num(); ++Index)
		{
			const AYorlSignals::FLamp& Lamp = Signals->Lamps[Index];
			const bool bLit = YorlRoads::Signal(*City, Lamp.Junction, Lamp.bAlongX, Now) == Lamp.Colour;
			// Set 0 holds the unlit lamps, and a lit lamp goes to the set numbered one above its
			// colour.
			const int32 Set = bLit ? Lamp.Colour + 1 : 0;
			FTransform Drawn;
			ASSERT_TRUE(Signals->Lit[Set]->GetInstanceTransform(Next[Set]++, Drawn, true)) << "lamp " << Index;
			EXPECT_EQ(Drawn.GetLocation(), Lamp.Pos) << "lamp " << Index << " at " << Now;
			if (bLit)
			{
				LitLamps.Add(Index);
			}
		}
		for (int32 Set = 0; Set < Signals->Lit.Num(); ++Set)
		{
			EXPECT_EQ(Next[Set], Signals->Lit[Set]->GetInstanceCount());
		}
		// One colour in three is lit per direction, so 36 lamps give 12 lit ones, two for each of
		// 6 poles. The pairing below relies on this and on the X lamps coming before the Y lamps
		// of a pole.
		ASSERT_EQ(LitLamps.Num(), Signals->Lamps.Num() / 3);
		for (int32 Pole = 0; Pole < LitLamps.Num() / 2; ++Pole)
		{
			const AYorlSignals::FLamp& AlongX = Signals->Lamps[LitLamps[2 * Pole]];
			const AYorlSignals::FLamp& AlongY = Signals->Lamps[LitLamps[2 * Pole + 1]];
			EXPECT_EQ(LitLamps[2 * Pole] / LampsPerPole, Pole);
			EXPECT_EQ(LitLamps[2 * Pole + 1] / LampsPerPole, Pole);
			EXPECT_TRUE(AlongX.bAlongX && !AlongY.bAlongX);
			EXPECT_FALSE(AlongX.Colour == YorlRoads::Green && AlongY.Colour == YorlRoads::Green) << "at " << Now;
		}
	}

	static constexpr float Sy = -1.f;
	const FYorlCity* City = nullptr;
	AYorlTerrain* Terrain = nullptr;
	AYorlSignals* Signals = nullptr;
};

TEST_F(YorlSignalsTest, PolesStandOnTheTerrainWithSixLampsEach)
{
	const TArray<YorlSignalsPlan::FPole> Plan = YorlSignalsPlan::Poles(*City, Sy);
	TArray<UHierarchicalInstancedStaticMeshComponent*> Sets;
	Signals->GetComponents(Sets);
	ASSERT_EQ(Sets.Num(), 6);
	ASSERT_EQ(Sets[0]->GetInstanceCount(), Plan.Num());
	ASSERT_EQ(Signals->Lamps.Num(), LampsPerPole * Plan.Num());
	for (int32 Index = 0; Index < Plan.Num(); ++Index)
	{
		float Ground = 0.f;
		ASSERT_TRUE(Terrain->SurfaceZ(Plan[Index].Pos.X, Plan[Index].Pos.Y, Ground));
		FTransform Pole;
		// The last argument asks for world space, which is what the plan's positions use.
		ASSERT_TRUE(Sets[0]->GetInstanceTransform(Index, Pole, true));
		EXPECT_EQ(FVector2D(Pole.GetLocation().X, Pole.GetLocation().Y), Plan[Index].Pos);
		EXPECT_NEAR(Pole.GetLocation().Z, Ground + 210.0, 0.01);
		const AYorlSignals::FLamp& Red = Signals->Lamps[LampsPerPole * Index];
		EXPECT_EQ(Red.Junction, Plan[Index].Junction);
		EXPECT_NEAR(Red.Pos.Z, Ground + 428.0, 0.01);
	}
	EXPECT_TRUE(Sets[0]->IsCollisionEnabled());
	EXPECT_FALSE(Sets[1]->IsCollisionEnabled());
}

TEST_F(YorlSignalsTest, LampsFollowTheSignalsOverACycleAndTheFirstTickDrawsThemAll)
{
	EXPECT_EQ(DrawnLamps(), 0);
	constexpr float Step = 0.2f;
	ASSERT_GT(Signals->Lamps.Num(), 0);
	for (int32 Tick = 0; Tick < 100; ++Tick)
	{
		FYorlCityWorldTest::Step(Step);
		ASSERT_EQ(DrawnLamps(), Signals->Lamps.Num()) << "tick " << Tick;
		ExpectLampsShowTheSignals(FPlatformTime::Seconds());
		// A failed ASSERT in the helper returns only from the helper, so the loop has to stop
		// itself.
		if (HasFatalFailure())
		{
			return;
		}
	}
}
} // namespace
