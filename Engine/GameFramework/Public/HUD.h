#pragma once

#include "Actor.h"

class APlayerController;

// The player's overlay: the renderer calls DrawHUD once per drawn frame, after the 3-D view.
class AHUD : public AActor
{
public:
	virtual void DrawHUD() {}
	// The controller that spawned this HUD (its owner).
	APlayerController* GetOwningPlayerController() const;
};
