#pragma once

#include "Transform.h"
#include "Vector.h"

// An axis-aligned box. A default box is empty (not valid) and grows to hold the points added to it.
struct FBox
{
	FVector Min = FVector::ZeroVector;
	FVector Max = FVector::ZeroVector;
	bool IsValid = false;

	FBox() = default;
	FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(true) {}

	FBox& operator+=(const FVector& Point);
	FBox& operator+=(const FBox& Other);

	FVector GetCenter() const { return (Min + Max) * 0.5; }
	FVector GetExtent() const { return (Max - Min) * 0.5; }
	FVector GetSize() const { return Max - Min; }
	bool IsInside(const FVector& P) const
	{
		return IsValid && P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y && P.Z > Min.Z && P.Z < Max.Z;
	}
	FBox ExpandBy(double Amount) const { return FBox(Min - FVector(Amount), Max + FVector(Amount)); }
	// The axis-aligned box around this box's eight corners moved by T.
	FBox TransformBy(const FTransform& T) const;
};
