#pragma once

#include "Light.h"
#include "PointLightComponent.h"

// A light at a point. Editable property "AttenuationRadius" besides those of every light.
class APointLight : public ALight
{
public:
	APointLight();

	UPointLightComponent* GetLightComponent() const { return PointLightComponent; }

private:
	UPointLightComponent* PointLightComponent = nullptr;
};
