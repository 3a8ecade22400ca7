#pragma once

#include "PrimitiveComponent.h"

// An upright capsule that collides as itself: a radius and a half height (centre to tip, the caps included),
// before the component's scale. The half height is never less than the radius.
class UCapsuleComponent : public UPrimitiveComponent
{
public:
	// Sets the size without telling anyone; meant for constructors.
	void InitCapsuleSize(float InRadius, float InHalfHeight);
	void SetCapsuleSize(float NewRadius, float NewHalfHeight, bool bUpdateOverlaps = true);
	float GetUnscaledCapsuleRadius() const { return Radius; }
	float GetUnscaledCapsuleHalfHeight() const { return HalfHeight; }
	// The radius scales with the smaller of the X and Y scales, the half height with Z.
	float GetScaledCapsuleRadius() const;
	float GetScaledCapsuleHalfHeight() const;

private:
	float Radius = 22.f;
	float HalfHeight = 44.f;
};
