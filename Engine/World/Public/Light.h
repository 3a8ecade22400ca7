#pragma once

#include "Actor.h"
#include "LightComponentBase.h"

// A placed light: an actor around one light component, its root. Editable properties: "Intensity" and
// "LightColor" ([r, g, b] linear).
class ALight : public AActor
{
public:
	ULightComponentBase* GetLightComponent() const { return LightComponent; }

protected:
	// Makes the light component of class T as the root; called by each light's constructor.
	template <typename T>
	T* CreateLightComponent()
	{
		T* Component = CreateDefaultSubobject<T>("LightComponent");
		LightComponent = Component;
		SetRootComponent(Component);
		return Component;
	}

private:
	ULightComponentBase* LightComponent = nullptr;
};
