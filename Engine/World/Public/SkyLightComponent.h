#pragma once

#include "LightComponentBase.h"

// Light from the whole sky, which the renderer uses as ambient light.
class USkyLightComponent : public ULightComponentBase
{
};
