#pragma once

#include "Actor.h"
#include "PostProcessSettings.h"

// A volume whose post-process settings apply inside it, or everywhere when bUnbound. Editable properties:
// "Settings" and "bUnbound".
class APostProcessVolume : public AActor
{
public:
	APostProcessVolume();

	FPostProcessSettings Settings;
	bool bUnbound = false;
	// How much of the settings apply, 0 to 1.
	float BlendWeight = 1.f;
};
