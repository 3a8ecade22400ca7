/*
 * Lets level files and other property users set a light's intensity and colour by name, passing
 * each value on to the light component.
 */
#include "Light.h"

#include "EditableProperty.h"

YORL_CLASS(ALight, AActor, "/Script/Engine", "Light");
YORL_PROPERTY_SETTER(ALight, "Intensity", float,
                     [](ALight& Light, float Value)
                     {
	                     // The value lives in the component, so on a light without one the setter
	                     // does nothing.
	                     if (ULightComponentBase* Component = Light.GetLightComponent())
	                     {
		                     Component->SetIntensity(Value);
	                     }
                     });
YORL_PROPERTY_SETTER(ALight, "LightColor", FLinearColor,
                     [](ALight& Light, FLinearColor Value)
                     {
	                     if (ULightComponentBase* Component = Light.GetLightComponent())
	                     {
		                     Component->SetLightColor(Value);
	                     }
                     });
