#pragma once

#include "LightComponentBase.h"

// Light from far away along the component's forward vector (the sun).
class UDirectionalLightComponent : public ULightComponentBase
{
public:
	FVector GetDirection() const { return GetForwardVector(); }
};
