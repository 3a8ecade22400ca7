#pragma once

#include "CoreMinimal.h"
#include "Vector2D.h"

#include <cmath>

// Small plane-geometry helpers of the local world, on map-unit points.
namespace YorlLocalWorldMath
{
constexpr double TileSize = 32.0;
constexpr float TwoPi = 6.28318530718f;

// The centre of tile (I, J).
inline FVector2D TileCentre(int32 I, int32 J)
{
	return FVector2D((I + 0.5) * TileSize, (J + 0.5) * TileSize);
}

// The point at angle A (radians) and distance R from Centre.
inline FVector2D Around(FVector2D Centre, float A, float R)
{
	return FVector2D(Centre.X + std::cos(A) * R, Centre.Y + std::sin(A) * R);
}
} // namespace YorlLocalWorldMath
