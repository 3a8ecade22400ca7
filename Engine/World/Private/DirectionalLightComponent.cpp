/*
 * Declares UDirectionalLightComponent to the class system as a kind of ULightComponentBase.
 */
#include "DirectionalLightComponent.h"

YORL_CLASS(UDirectionalLightComponent, ULightComponentBase, "/Script/Engine", "DirectionalLightComponent");
