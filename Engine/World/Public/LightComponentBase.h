#pragma once

#include "SceneComponent.h"

// What every light has: an intensity, a linear colour and whether it casts shadows. Stored for the renderer.
class ULightComponentBase : public USceneComponent
{
public:
	void SetIntensity(float NewIntensity) { Intensity = NewIntensity; }
	// The colour is kept linear as given; bSRGB only says how a renderer with 8-bit colours should encode it.
	void SetLightColor(const FLinearColor& NewLightColor, bool bSRGB = true);
	FLinearColor GetLightColor() const { return LightColor; }
	void SetCastShadows(bool bNewCastShadows) { CastShadows = bNewCastShadows; }

	float Intensity = 1.f;
	FLinearColor LightColor = FLinearColor::White;
	bool CastShadows = true;
};
