/*
 * Turns raw random integers into fractions, indices, ring points and walking targets on the city
 * grid. The randomness enters through Draw alone, so the number and order of draws in a method
 * decide what later calls get from the same source. The two sidewalk searches ask the city which
 * cells are walkway and fall back to the point they were given.
 */
#include "YorlWorldContext.h"

#include "City/YorlCity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int32 SidewalkTries = 40;
// A walking run is 2 to 7 cells.
constexpr int32 ShortestRun = 2;
constexpr int32 RunChoices = 6;
// Map units a walking target may lie off its cell's centre along each axis.
constexpr float TargetJitter = 8.f;
} // namespace

const FYorlWorldContext::FDir FYorlWorldContext::Dirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

float FYorlWorldContext::Draw() const
{
	const int32 Raw = RandomSource ? RandomSource() : std::rand();
	// The mask keeps 24 bits, so a negative raw value still gives 0 or more, and 0xFFFFFF gives
	// exactly 1.
	return static_cast<float>(Raw & 0xFFFFFF) / 16777215.f;
}

int32 FYorlWorldContext::Pick(int32 Count) const
{
	// A draw of exactly 1 would give Count, hence the cap. Count must be at least 1; 0 would yield
	// -1.
	return std::min(static_cast<int32>(Draw() * static_cast<float>(Count)), Count - 1);
}

FVector2D FYorlWorldContext::Scatter(FVector2D Centre, float Spread) const
{
	// Separate statements fix the draw order, which constructor arguments would leave open.
	const float OffsetX = Spread * Draw() - Spread / 2.f;
	const float OffsetY = Spread * Draw() - Spread / 2.f;
	return FVector2D(Centre.X + OffsetX, Centre.Y + OffsetY);
}

FVector2D FYorlWorldContext::PointAround(FVector2D Centre, float RMin, float RMax) const
{
	const float Angle = TwoPi * Draw();
	const float Radius = RMin + (RMax - RMin) * Draw();
	return Around(Centre, Angle, Radius);
}

FVector2D FYorlWorldContext::Around(FVector2D Centre, float A, float R)
{
	return FVector2D(Centre.X + std::cos(A) * R, Centre.Y + std::sin(A) * R);
}

FVector2D FYorlWorldContext::RandomSidewalkNear(FVector2D Centre, float RMin, float RMax) const
{
	for (int32 Try = 0; Try < SidewalkTries; ++Try)
	{
		const FVector2D Point = PointAround(Centre, RMin, RMax);
		int32 I = 0;
		int32 J = 0;
		if (City.CellOf(Point, I, J) && City.IsWalkwayAt(I, J))
		{
			return Point;
		}
	}
	return Centre;
}

FVector2D FYorlWorldContext::NextAlongSidewalk(FVector2D P) const
{
	// Both draws are taken before the grid test, so a P off the grid uses them up too.
	const int32 FirstDir = std::min(static_cast<int32>(4.f * Draw()), 3);
	const int32 Run = std::min(static_cast<int32>(RunChoices * Draw()), RunChoices - 1) + ShortestRun;
	// The run may start outside the grid and lead into it.
	int32 I = 0;
	int32 J = 0;
	if (!FYorlCity::CellAt(P, I, J))
	{
		return P;
	}
	for (int32 Turn = 0; Turn < 4; ++Turn)
	{
		// Wraps round: a FirstDir of 2 tries 2, 3, 0, 1. The first direction with one free cell
		// wins, even over a longer run later.
		const FDir Dir = Dirs[(FirstDir + Turn) % 4];
		int32 Steps = 0;
		while (Steps < Run && City.IsWalkwayAt(I + (Steps + 1) * Dir.X, J + (Steps + 1) * Dir.Y))
		{
			++Steps;
		}
		if (Steps >= 1)
		{
			const float JitterX = 2.f * TargetJitter * Draw() - TargetJitter;
			const float JitterY = 2.f * TargetJitter * Draw() - TargetJitter;
			// With I = 10 and 3 steps along +X, the centre is 13.5 * 32 = 432, so X lies from 424
			// to 440.
			const float X = (static_cast<float>(I + Steps * Dir.X) + 0.5f) * 32.f + JitterX;
			const float Y = (static_cast<float>(J + Steps * Dir.Y) + 0.5f) * 32.f + JitterY;
			return FVector2D(X, Y);
		}
	}
	return P;
}
