#pragma once

#include "DirectionalLightComponent.h"
#include "Light.h"

// The sun: light along the actor's forward vector.
class ADirectionalLight : public ALight
{
public:
	ADirectionalLight();

	UDirectionalLightComponent* GetLightComponent() const { return DirectionalLightComponent; }

private:
	UDirectionalLightComponent* DirectionalLightComponent = nullptr;
};
