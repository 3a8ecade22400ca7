#pragma once

#include "LightComponentBase.h"

// A light shining from a point in every direction, fading to nothing at its attenuation radius.
class UPointLightComponent : public ULightComponentBase
{
public:
	void SetAttenuationRadius(float NewRadius) { AttenuationRadius = NewRadius; }
	void SetVolumetricScatteringIntensity(float NewIntensity) { VolumetricScatteringIntensity = NewIntensity; }

	// Centimetres.
	float AttenuationRadius = 1000.f;
	float VolumetricScatteringIntensity = 1.f;
};
