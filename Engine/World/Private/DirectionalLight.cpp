/*
 * Builds the directional light actor around its own kind of light component.
 */
#include "DirectionalLight.h"

YORL_CLASS(ADirectionalLight, ALight, "/Script/Engine", "DirectionalLight");

ADirectionalLight::ADirectionalLight()
{
	DirectionalLightComponent = CreateLightComponent<UDirectionalLightComponent>();
}
