/*
 * Stores a light component's colour; the second argument is not used.
 */
#include "LightComponentBase.h"

YORL_CLASS(ULightComponentBase, USceneComponent, "/Script/Engine", "LightComponentBase");

void ULightComponentBase::SetLightColor(const FLinearColor& NewLightColor, bool)
{
	LightColor = NewLightColor;
}
