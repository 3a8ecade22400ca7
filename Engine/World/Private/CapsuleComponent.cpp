/*
 * Keeps a capsule's size valid and gives it scaled by the component.
 */
#include "CapsuleComponent.h"

#include "UnrealMathUtility.h"

YORL_CLASS(UCapsuleComponent, UPrimitiveComponent, "/Script/Engine", "CapsuleComponent");

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
	// The half height includes the round cap, so it is never below the radius: (50, 30) becomes
	// (50, 50).
	Radius = FMath::Max(0.f, InRadius);
	HalfHeight = FMath::Max(Radius, InHalfHeight);
}

void UCapsuleComponent::SetCapsuleSize(float NewRadius, float NewHalfHeight, bool)
{
	InitCapsuleSize(NewRadius, NewHalfHeight);
	NotifyChanged(EPrimitiveChange::Geometry);
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
	const FVector Scale = GetComponentScale();
	// The smaller horizontal scale counts: radius 40 at scale (2, -1, 1) stays 40.
	return Radius * static_cast<float>(FMath::Min(FMath::Abs(Scale.X), FMath::Abs(Scale.Y)));
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
	return HalfHeight * static_cast<float>(FMath::Abs(GetComponentScale().Z));
}
