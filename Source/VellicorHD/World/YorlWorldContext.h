#pragma once

#include "CoreMinimal.h"
#include "Vector2D.h"

struct FYorlCity;

// What the parts of the local world (people, traffic, police) share while one operation runs: the city, the
// random draws and the id counter. FYorlLocalWorld makes one afresh for each step or call over members it owns;
// the context only refers to them, so it must not outlive that call.
//
// Random draws are U = (raw & 0xFFFFFF) / 16777215 in single precision, the raw value from RandomSource, or from
// the C library's rand() when it is unset. Where a function takes several draws, their order is documented.
struct FYorlWorldContext
{
	// A unit step on the grid.
	struct FDir
	{
		int32 X;
		int32 Y;
	};
	// (1, 0), (-1, 0), (0, 1), (0, -1), in this order.
	static const FDir Dirs[4];
	static constexpr float TwoPi = 6.28318530718f;

	const FYorlCity& City;
	const TFunction<int32()>& RandomSource;
	int64& NextId;

	// One draw U in [0, 1], and a pick of one of Count items by one draw.
	float Draw() const;
	int32 Pick(int32 Count) const;
	// Centre moved by up to Spread / 2 along each axis (two draws, x first).
	FVector2D Scatter(FVector2D Centre, float Spread) const;
	// A point RMin to RMax from Centre in a random direction (two draws: the angle, then the distance).
	FVector2D PointAround(FVector2D Centre, float RMin, float RMax) const;
	// The point at angle A (radians) and distance R from Centre.
	static FVector2D Around(FVector2D Centre, float A, float R);
	// Every person, beast and car takes the next id; ids are never reused.
	int64 TakeId() const { return NextId++; }

	// A point on a walkway between RMin and RMax from Centre, or Centre itself when 40 tries find none.
	FVector2D RandomSidewalkNear(FVector2D Centre, float RMin, float RMax) const;
	// The next walking target from P: 2 to 7 cells along the walkway, or P itself when boxed in.
	FVector2D NextAlongSidewalk(FVector2D P) const;
};
