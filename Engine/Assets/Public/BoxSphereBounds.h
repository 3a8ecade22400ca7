#pragma once

#include "Box.h"

// Bounds as a centre, the box's half size and the radius of the sphere around the box.
struct FBoxSphereBounds
{
	FVector Origin = FVector::ZeroVector;
	FVector BoxExtent = FVector::ZeroVector;
	double SphereRadius = 0.0;

	FBoxSphereBounds() = default;
	explicit FBoxSphereBounds(const FBox& Box)
	    : Origin(Box.GetCenter()), BoxExtent(Box.GetExtent()), SphereRadius(Box.GetExtent().Size())
	{
	}

	FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
};
