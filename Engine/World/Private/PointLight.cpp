/*
 * Builds the point light actor around its own component and adds a radius property that is passed
 * on to it.
 */
#include "PointLight.h"

#include "EditableProperty.h"

YORL_CLASS(APointLight, ALight, "/Script/Engine", "PointLight");
YORL_PROPERTY_SETTER(APointLight, "AttenuationRadius", float,
                     [](APointLight& Light, float Radius) { Light.GetLightComponent()->SetAttenuationRadius(Radius); });

APointLight::APointLight()
{
	PointLightComponent = CreateLightComponent<UPointLightComponent>();
}
