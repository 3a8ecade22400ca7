#pragma once

#include "Vector.h"

// The answer of a query. Without a blocking hit it is the default record (bBlockingHit false, Time 1).
//   Time        0..1 along the query from Start to End; Distance = Time x the query's length.
//   Location    a line trace's hit point; a sweep's shape centre where it stops.
//   ImpactPoint the point of contact on the shape that was hit.
//   ImpactNormal, Normal  the surface normal there, facing the query (equal for every query of this scene).
//   bStartPenetrating     the query started inside (a line trace) or overlapping (a sweep) a blocking shape:
//               Time 0, Location = Start, Normal = the direction that leads out, PenetrationDepth = how far.
struct FCollisionHit
{
	bool bBlockingHit = false;
	bool bStartPenetrating = false;
	double Time = 1.0;
	double Distance = 0.0;
	double PenetrationDepth = 0.0;
	FVector Location = FVector::ZeroVector;
	FVector ImpactPoint = FVector::ZeroVector;
	FVector ImpactNormal = FVector::ZeroVector;
	FVector Normal = FVector::ZeroVector;
	uint64 OwnerKey = 0;
	uint64 ComponentKey = 0;
};
