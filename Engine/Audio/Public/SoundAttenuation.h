#pragma once

#include "Object.h"
#include "Vector.h"

enum class EAttenuationShape
{
	Sphere,
};

// How a positional sound fades with the listener's distance: full volume within the inner radius (the sphere's
// extent X), then falling linearly to silence over FalloffDistance beyond it.
struct FSoundAttenuationSettings
{
	bool bAttenuate = true;
	// A spatialised sound is heard from its place; one that is not is heard as if at the listener, unattenuated.
	bool bSpatialize = true;
	EAttenuationShape AttenuationShape = EAttenuationShape::Sphere;
	FVector AttenuationShapeExtents = FVector::ZeroVector;
	float FalloffDistance = 5000.0f;

	float GetInnerRadius() const { return static_cast<float>(AttenuationShapeExtents.X); }
};

// Attenuation settings shared by the sounds that name them. Made with NewObject and kept by whoever made it.
class USoundAttenuation : public UObject
{
public:
	~USoundAttenuation() override;

	FSoundAttenuationSettings Attenuation;
};
