#pragma once

#include "Light.h"
#include "SkyLightComponent.h"

// The sky as a light: ambient light for the whole level.
class ASkyLight : public ALight
{
public:
	ASkyLight();

	USkyLightComponent* GetLightComponent() const { return SkyLightComponent; }

private:
	USkyLightComponent* SkyLightComponent = nullptr;
};
