#pragma once

#include "CoreMinimal.h"
#include "Vector2D.h"

struct FYorlCity;

// Where a city's traffic lights stand: a pole on the sidewalk or plaza cell at each outer corner of every
// junction, unless a pole already placed for another junction stands within 9 m; a junction's own corners
// each get their pole.
namespace YorlSignalsPlan
{
struct FPole
{
	// The corner cell's centre, world cm, the Y sign applied.
	FVector2D Pos;
	// The junction's index in the city's junctions, and the corner: 0 at the junction box's smaller x and y,
	// 1 at the greater x, 2 at the greater y, 3 at both greater.
	int32 Junction = 0;
	int32 Corner = 0;

	// The horizontal offset, cm, of the lamps of one direction of travel from the pole: toward the junction
	// along x for the lamps of traffic along x (bAlongX) or along y for the others.
	FVector2D LampOffset(bool bAlongX, float Sy) const;
};

// The poles of City, junction by junction and corner by corner.
TArray<FPole> Poles(const FYorlCity& City, float Sy);
} // namespace YorlSignalsPlan
