#pragma once

#include "SceneComponent.h"

// A point of view: the camera manager looks through the first active camera component of its view target.
class UCameraComponent : public USceneComponent
{
public:
	void SetFieldOfView(float NewFieldOfView) { FieldOfView = NewFieldOfView; }
	void SetActive(bool bNewActive) { bIsActive = bNewActive; }
	bool IsActive() const { return bIsActive; }

	// Horizontal, in degrees.
	float FieldOfView = 90.f;
	// The view takes the controller's control rotation instead of the component's own.
	bool bUsePawnControlRotation = false;
	// Letterbox the view to AspectRatio; off shows the whole viewport.
	bool bConstrainAspectRatio = false;
	float AspectRatio = 16.f / 9.f;

private:
	bool bIsActive = true;
};
