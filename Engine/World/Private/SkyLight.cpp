/*
 * Defines the sky light actor, whose constructor makes its light component.
 */
#include "SkyLight.h"

YORL_CLASS(ASkyLight, ALight, "/Script/Engine", "SkyLight");

ASkyLight::ASkyLight()
{
	SkyLightComponent = CreateLightComponent<USkyLightComponent>();
}
