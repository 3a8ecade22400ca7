#pragma once

#include "Actor.h"

class APlayerController;
class UCanvas;

// The player's overlay: the engine calls DrawHUD once per drawn frame, after the 3-D view and before the screens.
class AHUD : public AActor
{
public:
	virtual void DrawHUD() {}
	// Where World lands on the canvas: X and Y in canvas pixels, Z the depth along the view (negative behind the
	// camera; 0 for a point behind it when bClampToZeroPlane). All zero when no canvas is valid.
	FVector Project(const FVector& World, bool bClampToZeroPlane = false) const;
	// Valid only while DrawHUD runs.
	UCanvas* Canvas = nullptr;
	// The controller that spawned this HUD (its owner).
	APlayerController* GetOwningPlayerController() const;
};
