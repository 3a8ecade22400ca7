#pragma once

#include "Actor.h"
#include "CameraComponent.h"

// A camera placed in the world; a player controller can make it its view target.
class ACameraActor : public AActor
{
public:
	ACameraActor();

	UCameraComponent* GetCameraComponent() const { return CameraComponent; }

private:
	UCameraComponent* CameraComponent = nullptr;
};
