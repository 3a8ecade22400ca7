/*
 * Declares UPointLightComponent to the class system as a kind of ULightComponentBase.
 */
#include "PointLightComponent.h"

YORL_CLASS(UPointLightComponent, ULightComponentBase, "/Script/Engine", "PointLightComponent");
