#include "Paths.h"
#include "YorlWorldFixture.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>

namespace
{
// Ten minutes of traffic in every shipped city at 20 frames a second, the player standing at the start.
constexpr float TrafficFrame = 1.f / 20.f;
constexpr int32 TrafficFrames = 20 * 60 * 10;
// The longest a car waits at a junction of its own accord: the amber and the red of one cycle, and a frame to
// start, seconds.
constexpr float LongestWait = 12.f + 2.f * TrafficFrame;

// A car's body as a box: cars drive along the axes.
struct FBody
{
	FVector2D Middle;
	FVector2D Half;
};

FBody BodyOf(const FYorlLocalWorld::FCar& Car)
{
	const double HalfLength = FYorlTraffic::CarLength / 2.0;
	const double HalfWidth = FYorlTraffic::CarWidth / 2.0;
	return FBody{Car.Place(), Car.DirX != 0 ? FVector2D(HalfLength, HalfWidth) : FVector2D(HalfWidth, HalfLength)};
}

// How far two bodies reach into each other along the axis where they reach the least; 0 or less when apart.
double Overlap(const FBody& A, const FBody& B)
{
	const double AlongX = A.Half.X + B.Half.X - std::abs(A.Middle.X - B.Middle.X);
	const double AlongY = A.Half.Y + B.Half.Y - std::abs(A.Middle.Y - B.Middle.Y);
	return std::min(AlongX, AlongY);
}

// The nearest car whose body reaches into the road ahead of Car, up to a few lengths ahead, or null.
const FYorlLocalWorld::FCar* CarAhead(const TArray<FYorlLocalWorld::FCar>& Cars, const FYorlLocalWorld::FCar& Car)
{
	const double Reach = 3.0 * FYorlTraffic::CarLength;
	const FBody Body = BodyOf(Car);
	const FVector2D Heading = Car.Heading();
	// The road ahead: from the front of the body to Reach beyond, as wide as the body.
	const FVector2D AheadMiddle = Body.Middle + Heading * (FYorlTraffic::CarLength / 2.0 + Reach / 2.0);
	const FBody Road{AheadMiddle,
	                 Car.DirX != 0 ? FVector2D(Reach / 2.0, Body.Half.Y) : FVector2D(Body.Half.X, Reach / 2.0)};
	const FYorlLocalWorld::FCar* Nearest = nullptr;
	double NearestAhead = 0.0;
	for (const FYorlLocalWorld::FCar& Other : Cars)
	{
		const double Ahead = FVector2D::DotProduct(Other.Place() - Car.Place(), Heading);
		if (&Other != &Car && Overlap(Road, BodyOf(Other)) > 0.0 && (!Nearest || Ahead < NearestAhead))
		{
			Nearest = &Other;
			NearestAhead = Ahead;
		}
	}
	return Nearest;
}
} // namespace

using FTrafficCitiesTest = FLocalWorldTest;

// In every shipped city the traffic flows: no two bodies overlap, no car waits longer than the amber and red of a
// light unless the car ahead of it waits too, and most of the time most cars move.
TEST_F(FTrafficCitiesTest, TrafficFlowsInEveryShippedCity)
{
	const char* SourceDir = std::getenv("YORL_SOURCE_DIR");
	FPaths::SetProjectDir(SourceDir ? SourceDir : ".");
	if (!FPaths::FileExists(FPaths::Combine(FPaths::ProjectContentDir(), "Data", "cities.json")))
	{
		GTEST_SKIP() << "no shipped cities.json yet";
	}
	Game->LoadData();
	FPaths::SetProjectDir("");
	ASSERT_EQ(Game->Cities.Num(), 18);
	for (const TPair<FString, FYorlCity>& Entry : Game->Cities)
	{
		SCOPED_TRACE(*Entry.Key);
		UseCity(Entry.Value, Entry.Value.Spawn, true);
		std::map<int64, float> Waiting;
		int32 Samples = 0;
		int32 Stopped = 0;
		for (int32 Frame20 = 0; Frame20 < TrafficFrames; ++Frame20)
		{
			Step(TrafficFrame);
			const TArray<FYorlLocalWorld::FCar>& Cars = World.Traffic.Cars;
			std::map<int64, float> Now;
			for (const FYorlLocalWorld::FCar& Car : Cars)
			{
				const float Waited = Car.Speed == 0.f ? Waiting[Car.Id] + TrafficFrame : 0.f;
				Now[Car.Id] = Waited;
				++Samples;
				Stopped += Car.Speed == 0.f ? 1 : 0;
				if (Waited > LongestWait)
				{
					const FYorlLocalWorld::FCar* Ahead = CarAhead(Cars, Car);
					ASSERT_TRUE(Ahead && Ahead->Speed == 0.f)
					    << "car " << Car.Id << " has waited " << Waited << " s at " << Car.X << ", " << Car.Y
					    << " heading " << Car.DirX << ", " << Car.DirY << " with no waiting car ahead"
					    << (Ahead ? FString::Printf(" (car %lld ahead at %.1f, %.1f moves)", Ahead->Id, Ahead->X,
					                                Ahead->Y)
					              : FString())
					           .ToStdString();
				}
				for (const FYorlLocalWorld::FCar& Other : Cars)
				{
					if (Car.Id < Other.Id)
					{
						ASSERT_LE(Overlap(BodyOf(Car), BodyOf(Other)), 0.0)
						    << "cars " << Car.Id << " at " << Car.Place().X << ", " << Car.Place().Y << " and "
						    << Other.Id << " at " << Other.Place().X << ", " << Other.Place().Y << " overlap";
					}
				}
			}
			Waiting = std::move(Now);
		}
		ASSERT_GT(Samples, TrafficFrames);
		EXPECT_LT(Stopped, Samples / 2) << Stopped << " of " << Samples << " car samples stopped";
		std::cout << *Entry.Key << ": " << (100 * Stopped / Samples) << " % of " << Samples << " car samples stopped\n";
	}
}
