#pragma once

#include "JsonValue.h"
#include "Vector4.h"

// The post-process values the game sets on a volume. Each value counts only while its bOverride_ flag is set;
// the renderer may use exposure, saturation and vignette.
struct FPostProcessSettings
{
	bool bOverride_AutoExposureBias = false;
	bool bOverride_LensFlareIntensity = false;
	bool bOverride_BloomIntensity = false;
	bool bOverride_BloomThreshold = false;
	bool bOverride_VignetteIntensity = false;
	bool bOverride_ColorSaturation = false;
	bool bOverride_ColorGainShadows = false;

	// Exposure compensation in stops.
	float AutoExposureBias = 0.f;
	float LensFlareIntensity = 1.f;
	float BloomIntensity = 0.675f;
	float BloomThreshold = -1.f;
	float VignetteIntensity = 0.4f;
	FVector4 ColorSaturation = FVector4(1.0, 1.0, 1.0, 1.0);
	FVector4 ColorGainShadows = FVector4(1.0, 1.0, 1.0, 1.0);
};

// A level file's "Settings": an object of values by member name, each setting its override flag. A colour value
// is [r, g, b] or [r, g, b, w] (w 1 when left out) or one number for all four. False for an unknown name or a
// value of the wrong shape.
bool ReadPropertyValue(const FJsonValue& Json, FPostProcessSettings& Out);
