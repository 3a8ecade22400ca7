/*
 * Registers the sky light component class as a ULightComponentBase.
 */
#include "SkyLightComponent.h"

YORL_CLASS(USkyLightComponent, ULightComponentBase, "/Script/Engine", "SkyLightComponent");
